#include "toys/slicing/BoxChecking.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "toys/slicing/AsmrSlicingController.h"

using namespace fb;

namespace Game_17 {

void BoxChecking::OnTriggerExit(Collider& other) {
    // A piece destroyed where it lies (replaced by the two halves of its cut, or taken away with
    // its food) reports leaving too; it has not left the board.
    if (other.IsDestroying() || !other.CompareTag("Item") || !other.transform().parent()) return;
    if (AsmrSlicingController* controller = AsmrSlicingController::Instance())
        controller->StartRoutine(controller->CallSetUp());
}

}  // namespace Game_17
