#include "toys/push_pop/Bubble.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/push_pop/BubbleController.h"

namespace Game_1 {

using namespace fb;

void Bubble::Start() {
    _col = GetComponent<Collider>();
    _meshRenderer = GetComponent<MeshRenderer>();
    meshFilter = GetComponent<MeshFilter>();
    if (!meshFilter) {
        Log::Warning("Bubble '" + name() + "' has no mesh holder; it will not change shape.");
        return;
    }
    effect_.Bind(*meshFilter);
    mesh = effect_.mesh();
    effect_.MirrorTargets({.axis = 1, .plane = numberMin, .pick = MirrorRule::Pick::Below, .threshold = numberMin});
}

void Bubble::OnEnter(std::function<void()> callBack) {
    BubbleController* controller = BubbleController::Instance();
    if (!controller || !controller->_tranCam) {
        Log::Warning("Bubble '" + name() + "' was touched without a BubbleController camera; ignored.");
        return;
    }
    if (isChange) return;
    // Rest cells change only seen from their dome side (local -y), pushed ones from the other.
    float a = PopCellEffect::SideAngle(transform(), Vector3::down(), controller->_tranCam->position());
    if (!PopCellEffect::SideAllows(IsInteractive, a)) return;

    if (_col) _col->SetEnabled(false);
    isChange = true;
    IsInteractive = !IsInteractive;
    if (Feedback::SoundOn()) controller->PlayAudio();
    Feedback::Buzz();
    EffectMesh(std::move(callBack));
}

void Bubble::EffectMesh(std::function<void()> callBack) {
    effect_.Play(
        *this, {.duration = 0.25f, .ease = Ease::OutQuad}, [this] { return IsInteractive; },
        [this, callBack = std::move(callBack)] {
            isChange = false;
            IsDone = true;
            // The collider stays off until the sheet resets.
            if (callBack) callBack();
        });
}

void Bubble::LateUpdate() { effect_.WriteMesh(isChange); }

void Bubble::OnReset() {
    if (_col) _col->SetEnabled(true);
    IsDone = false;
}

MeshRenderer* Bubble::Renderer() {
    if (!_meshRenderer) _meshRenderer = GetComponent<MeshRenderer>();
    return _meshRenderer.get();
}

void Bubble::OnChange(Color color) {
    if (MeshRenderer* r = Renderer()) r->material()->SetColor("_Color", color);
}

void Bubble::OnSetupMa(std::shared_ptr<Material> ma) {
    if (MeshRenderer* r = Renderer()) r->SetSharedMaterial(std::move(ma));
}

}  // namespace Game_1
