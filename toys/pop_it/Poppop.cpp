#include "toys/pop_it/Poppop.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/pop_it/PoppopController.h"

namespace Game_2 {

using namespace fb;

void Poppop::Start() {
    _meshRenderer = GetComponent<MeshRenderer>();
    meshFilter = GetComponent<MeshFilter>();
    if (!meshFilter) {
        Log::Warning("Poppop '" + name() + "' has no mesh holder; it will not change shape.");
        return;
    }
    effect_.Bind(*meshFilter);
    mesh = effect_.mesh();
    effect_.MirrorTargets(
        {.axis = 2, .plane = numberMin, .pick = MirrorRule::Pick::AtOrAbove, .threshold = numberCheck});
}

void Poppop::OnEnter(std::function<void()> callBack) {
    PoppopController* controller = PoppopController::Instance();
    if (!controller || !controller->_mainCamera) {
        Log::Warning("Poppop '" + name() + "' was touched without a PoppopController camera; ignored.");
        return;
    }
    if (isChange) return;
    // Rest cells change only seen from their dome side (local +z), pushed ones from the other.
    float a =
        PopCellEffect::SideAngle(transform(), Vector3::forward(), controller->_mainCamera->transform().position());
    if (!PopCellEffect::SideAllows(IsInteractive, a)) return;

    // The collider stays on: only the side test and isChange keep the cell from changing again.
    isChange = true;
    IsInteractive = !IsInteractive;
    if (Feedback::SoundOn()) controller->PlayAudio();
    Feedback::Buzz();
    EffectMesh(std::move(callBack));
}

void Poppop::EffectMesh(std::function<void()> callBack) {
    effect_.Play(
        *this, {.duration = 0.25f, .ease = Ease::OutQuad}, [this] { return IsInteractive; },
        [this, callBack = std::move(callBack)] {
            isChange = false;
            if (callBack) callBack();
        });
}

void Poppop::LateUpdate() { effect_.WriteMesh(isChange); }

void Poppop::OnReset() {
    IsInteractive = false;
    effect_.Show(effect_.originalVertices());
}

MeshRenderer* Poppop::Renderer() {
    if (!_meshRenderer) _meshRenderer = GetComponent<MeshRenderer>();
    return _meshRenderer.get();
}

void Poppop::OnChange(Color color) {
    if (MeshRenderer* r = Renderer()) r->material()->SetColor("_Color", color);
}

void Poppop::OnSetupMa(std::shared_ptr<Material> ma) {
    if (MeshRenderer* r = Renderer()) r->SetSharedMaterial(std::move(ma));
}

}  // namespace Game_2
