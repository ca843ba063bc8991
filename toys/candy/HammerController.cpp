#include "toys/candy/HammerController.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/candy/CrushingController.h"
#include "toys/kit/Feedback.h"

using namespace fb;

namespace Game_15 {

namespace {
constexpr float kDownTime = 0.25f, kUpTime = 0.35f;
}

void HammerController::Awake() { TakeTransforms(); }

void HammerController::TakeTransforms() {
    if (!thisTrans) thisTrans = &transform();
    if (!hammer && transform().childCount() > 0) hammer = &transform().GetChild(0);
}

void HammerController::OnMove(Vector3 direction) {
    if (!thisTrans) return;
    thisTrans->SetPosition(ToolMoved(thisTrans->position(), direction, -28.0f, -7.0f));
}

void HammerController::OnSetUp() {
    isPlay = true;
    TakeTransforms();
    gameObject().SetActive(true);
    // A stroke still running from an earlier turn would start a second loop beside the new one.
    TweenEngine::KillTarget(&gameObject());
    thisTrans->SetRotation(Quaternion::Euler(eulerStart));
    Stroke();
}

void HammerController::OnExit() {
    isPlay = false;
    gameObject().SetActive(false);
}

void HammerController::OnDisable() { isPlay = false; }

void HammerController::Stroke() {
    if (!thisTrans) return;
    isInteractive = true;
    Ref<HammerController> self(this);
    Tweens::Rotate(*thisTrans, eulerRotate, kDownTime).SetTarget(&gameObject()).OnComplete([self] {
        if (self) self->Landed();
    });
}

void HammerController::Landed() {
    if (Feedback::SoundOn())
        if (CrushingController* controller = CrushingController::Instance()) controller->PlaySoundTool();
    if (_parEffect) _parEffect->Play();
    isInteractive = false;
    Ref<HammerController> self(this);
    Tweens::Rotate(*thisTrans, eulerStart, kUpTime).SetTarget(&gameObject()).OnComplete([self] {
        if (self && self->isPlay) self->Stroke();
    });
}

void HammerController::OnTriggerEnter(Collider& other) {
    if (hammer) ToolHit(isInteractive, isPlay, other, *hammer);
}

}  // namespace Game_15
