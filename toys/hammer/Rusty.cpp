/*
 * Turns hammer blows into a nail's progress: each blow sinks it, and the third also raises the
 * controller's count, closes the nail to picking and asks for the board check. Further taps do
 * nothing until OnReset starts it over.
 */
#include "toys/hammer/Rusty.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/hammer/HammerController.h"

namespace fb::Game_4 {

void Rusty::HammerTap() {
    if (isDone) return;
    ++numberState;
    if (numberState == kBlowsToSink) {
        if (HammerController* controller = HammerController::Instance()) {
            controller->SetNumber(controller->Number() + 1);
        } else {
            Log::Warning("Rusty nail '" + name() +
                         "' was driven in with no HammerController in the scene; it is not counted.");
        }
        if (boxCollider) boxCollider->SetEnabled(false);
        isDone = true;
        // Asked after isDone is set, so a check that reads this nail's flag finds it done.
        if (HammerController* controller = HammerController::Instance()) controller->CheckComplete();
    }
    // The blow drives the nail into the board, the third one too.
    transform().Translate(Vector3(0, 0, kSinkPerBlow), Space::World);
}

void Rusty::OnReset(Vector3 pos) {
    if (boxCollider) boxCollider->SetEnabled(true);
    isDone = false;
    numberState = 0;
    transform().SetPosition(pos);
    if (_model && riseFrom > 0.0f) {
        // Only the model starts sunk; the nail itself stands at pos at once.
        _model->SetLocalPosition({0, 0, riseFrom});
        Tweens::LocalMoveZ(*_model, 0.0f, kRiseTime).SetEase(Ease::OutBack);
    }
}

}  // namespace fb::Game_4
