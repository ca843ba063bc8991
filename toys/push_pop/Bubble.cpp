/*
 * Turns a touch on a cell into one change of shape per turn of the sheet. OnEnter checks the side,
 * switches the collider off so the same cell can't be touched again, and toggles; when the tween
 * ends, EffectMesh marks the cell done and runs the callback. The controller's callback calls
 * OnReset on the cells once all of them are done.
 */
#include "toys/push_pop/Bubble.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/push_pop/BubbleController.h"

namespace Game_1 {

using namespace fb;

void Bubble::Start() {
    _col = GetComponent<Collider>();
    if (!BindCell()) {
        Log::Warning("Bubble '" + name() + "' has no mesh holder; it will not change shape.");
        return;
    }
    effect_.MirrorTargets({.axis = 1, .plane = numberMin, .pick = MirrorRule::Pick::Below, .threshold = numberMin});
}

void Bubble::OnEnter(std::function<void()> callBack) {
    BubbleController* controller = BubbleController::Instance();
    if (!controller || !controller->_tranCam) {
        Log::Warning("Bubble '" + name() + "' was touched without a BubbleController camera; ignored.");
        return;
    }
    // Rest cells change only seen from their dome side (local -y), pushed ones from the other.
    if (!MayChange(Vector3::down(), controller->_tranCam->position())) return;

    if (_col) _col->SetEnabled(false);
    Toggle();
    if (Feedback::SoundOn()) controller->PlayAudio();
    Feedback::Buzz();
    EffectMesh(std::move(callBack));
}

void Bubble::EffectMesh(std::function<void()> callBack) {
    PlayToggle(0.25f, [this, callBack = std::move(callBack)] {
        // Set before callBack, because the controller's callback reads IsDone of its cells and
        // would otherwise find the last one unfinished.
        IsDone = true;
        // The collider stays off until the sheet resets.
        if (callBack) callBack();
    });
}

void Bubble::OnReset() {
    if (_col) _col->SetEnabled(true);
    IsDone = false;
}

}  // namespace Game_1
