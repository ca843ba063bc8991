/*
 * Flips a cell between its rest shape and a mirrored one: Start prepares the mirrored vertices,
 * OnEnter checks the camera's side before it starts the effect, and the end of the effect marks
 * the cell done and runs the caller's callback.
 */
#include "toys/pop_spinner/PopCon.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/pop_spinner/FidgetPopController.h"

namespace fb::Game_6 {

void PopCon::Start() {
    if (!BindCell()) {
        Log::Warning("Pop cell '" + name() + "' has no MeshFilter; it will not animate.");
        return;
    }
    // The whole cell mirrored through z = 0: the dome comes out of the other face.
    effect_.MirrorTargets({.axis = 2, .plane = 0.0f, .pick = MirrorRule::Pick::All, .threshold = 0.0f});
}

void PopCon::OnEnter(std::function<void()> callBack) {
    auto* controller = FidgetPopController::Instance();
    if (!controller || !controller->_camPos) return;
    if (!MayChange(Vector3::forward(), controller->_camPos->position())) return;
    Toggle();
    if (Feedback::SoundOn()) controller->PlayAudio();
    Feedback::Buzz();
    EffectMesh(std::move(callBack));
}

void PopCon::EffectMesh(std::function<void()> callBack) {
    PlayToggle(kDuration, [this, callBack = std::move(callBack)] {
        // Set before the callback, because Func_AutoRotate reads this flag and would otherwise
        // count the last cell as unfinished.
        IsComplete = true;
        if (callBack) callBack();
    });
}

}  // namespace fb::Game_6
