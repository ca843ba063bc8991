#include "toys/pop_it/Poppop.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/pop_it/PoppopController.h"

namespace Game_2 {

using namespace fb;

void Poppop::Start() {
    if (!BindCell()) {
        Log::Warning("Poppop '" + name() + "' has no mesh holder; it will not change shape.");
        return;
    }
    effect_.MirrorTargets(
        {.axis = 2, .plane = numberMin, .pick = MirrorRule::Pick::AtOrAbove, .threshold = numberCheck});
}

void Poppop::OnEnter(std::function<void()> callBack) {
    PoppopController* controller = PoppopController::Instance();
    if (!controller || !controller->_mainCamera) {
        Log::Warning("Poppop '" + name() + "' was touched without a PoppopController camera; ignored.");
        return;
    }
    // Rest cells change only seen from their dome side (local +z), pushed ones from the other.
    if (!MayChange(Vector3::forward(), controller->_mainCamera->transform().position())) return;

    // The collider stays on: only the side test and isChange keep the cell from changing again.
    Toggle();
    if (Feedback::SoundOn()) controller->PlayAudio();
    Feedback::Buzz();
    EffectMesh(std::move(callBack));
}

void Poppop::EffectMesh(std::function<void()> callBack) { PlayToggle(0.25f, std::move(callBack)); }

void Poppop::OnReset() {
    IsInteractive = false;
    effect_.Show(effect_.originalVertices());
}

}  // namespace Game_2
