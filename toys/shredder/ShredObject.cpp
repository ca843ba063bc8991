#include "toys/shredder/ShredObject.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "toys/breakable/ShatterTool.h"
#include "toys/kit/Feedback.h"
#include "toys/shredder/ShredChips.h"
#include "toys/shredder/ShreddingController.h"

using namespace fb;

namespace Game_12 {

void ShredObject::OnTriggerStay(Collider& other) {
    if (other.CompareTag("Player")) isMiddle = true;
}

void ShredObject::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) isMiddle = false;
}

void ShredObject::OnTriggerEnter(Collider& other) {
    // Broken already: a second blade met in the same physics step must not split it again.
    if (!other.CompareTag("Tool") || !isMiddle.value || gameObject().IsDestroying()) return;
    // Its ShatterTool takes it (no receiver is required); the blade's point is where it bites.
    const Vector3 point = other.transform().position();
    const auto* tool = GetComponent<Breakable::ShatterTool>();
    // Chips fly only where something breaks: not off a piece of the last generation.
    if (ShredChips* chips = ShredChips::Instance(); chips && tool && !tool->IsLastGeneration())
        chips->Burst(point, gameObject(), tool->IsFirstGeneration());
    gameObject().SendMessage("Shatter", point);
    ShreddingController* controller = ShreddingController::Instance();
    if (!controller) return;
    if (!controller->IsReset.value) {
        controller->IsReset = true;
        // The first bite of a round is the one the hand feels.
        Feedback::Buzz();
        controller->StartRoutine(controller->ResetRoutine(kResetDelay));
    }
}

}  // namespace Game_12
