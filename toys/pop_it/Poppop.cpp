#include "toys/pop_it/Poppop.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/pop_it/PoppopController.h"

namespace Game_2 {

using namespace fb;

void Poppop::Start() {
    _col = GetComponent<BoxCollider>();
    if (!BindCell()) {
        Log::Warning("Poppop '" + name() + "' has no mesh holder; it will not change shape.");
        return;
    }
    effect_.MirrorTargets(
        {.axis = 2, .plane = numberMin, .pick = MirrorRule::Pick::AtOrAbove, .threshold = numberCheck});
    // The dome is what flips: the vertices the mirror moves, in either shape.
    const auto& rest = effect_.originalVertices();
    const auto& pushed = effect_.targetVertices();
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == pushed[i]) continue;
        if (!hasDome_) {
            restDome_ = {rest[i], Vector3::zero()};
            pushedDome_ = {pushed[i], Vector3::zero()};
            hasDome_ = true;
        }
        restDome_.Encapsulate(rest[i]);
        pushedDome_.Encapsulate(pushed[i]);
    }
    PlaceCollider();
}

void Poppop::PlaceCollider() {
    if (!_col || !hasDome_) return;
    const Bounds& face = IsInteractive ? pushedDome_ : restDome_;
    _col->SetCenter(face.center);
    _col->SetSize(face.size());
}

void Poppop::OnEnter(std::function<void()> callBack) {
    PoppopController* controller = PoppopController::Instance();
    if (!controller || !controller->_mainCamera) {
        Log::Warning("Poppop '" + name() + "' was touched without a PoppopController camera; ignored.");
        return;
    }
    // Rest cells change only seen from their dome side (local +z), pushed ones from the other.
    if (!MayChange(Vector3::forward(), controller->_mainCamera->transform().position())) return;

    // The collider stays on (it moves to the pushed face): only the side test and isChange keep
    // the cell from changing again.
    Toggle();
    PlaceCollider();
    if (Feedback::SoundOn()) controller->PlayAudio();
    Feedback::Buzz();
    EffectMesh(std::move(callBack));
}

void Poppop::EffectMesh(std::function<void()> callBack) { PlayToggle(0.25f, std::move(callBack)); }

void Poppop::OnReset() {
    IsInteractive = false;
    PlaceCollider();
    effect_.Show(effect_.originalVertices());
}

}  // namespace Game_2
