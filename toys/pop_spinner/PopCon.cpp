#include "toys/pop_spinner/PopCon.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/pop_spinner/FidgetPopController.h"

namespace fb::Game_6 {

void PopCon::Start() {
    _meshRenderer = GetComponent<MeshRenderer>();
    meshFilter = GetComponent<MeshFilter>();
    if (!meshFilter) {
        Log::Warning("Pop cell '" + name() + "' has no MeshFilter; it will not animate.");
        return;
    }
    effect_.Bind(*meshFilter);
    mesh = effect_.mesh();
    // The whole cell mirrored through z = 0: the dome comes out of the other face.
    effect_.MirrorTargets({.axis = 2, .plane = 0.0f, .pick = MirrorRule::Pick::All, .threshold = 0.0f});
}

void PopCon::OnEnter(std::function<void()> callBack) {
    auto* controller = FidgetPopController::Instance();
    if (!controller || !controller->_camPos) return;
    float angle = PopCellEffect::SideAngle(transform(), Vector3::forward(), controller->_camPos->position());
    if (isChange || !PopCellEffect::SideAllows(IsInteractive, angle)) return;
    isChange = true;
    IsInteractive = !IsInteractive;
    if (Feedback::SoundOn()) controller->PlayAudio();
    Feedback::Buzz();
    EffectMesh(std::move(callBack));
}

void PopCon::EffectMesh(std::function<void()> callBack) {
    effect_.Play(
        *this, {.from = 0.0f, .to = 1.0f, .duration = kDuration}, [this] { return IsInteractive; },
        [this, callBack = std::move(callBack)] {
            IsComplete = true;
            isChange = false;
            if (callBack) callBack();
        });
}

void PopCon::LateUpdate() { effect_.WriteMesh(isChange); }

void PopCon::OnChange(Color color) {
    if (!_meshRenderer) _meshRenderer = GetComponent<MeshRenderer>();
    if (_meshRenderer) _meshRenderer->material()->SetColor(color);
}

}  // namespace fb::Game_6
