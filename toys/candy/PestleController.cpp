#include "toys/candy/PestleController.h"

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

void PestleController::Awake() { TakeTransforms(); }

void PestleController::TakeTransforms() {
    if (!thisTrans) thisTrans = &transform();
    if (!_pestle && transform().childCount() > 0) _pestle = &transform().GetChild(0);
}

void PestleController::OnMove(Vector3 direction) {
    if (!thisTrans) return;
    thisTrans->SetPosition(ToolMoved(thisTrans->position(), direction, -20.0f, 2.0f));
}

void PestleController::OnSetUp() {
    isPlay = true;
    TakeTransforms();
    gameObject().SetActive(true);
    // A stroke still running from an earlier turn would start a second loop beside the new one.
    TweenEngine::KillTarget(&gameObject());
    Stroke();
}

void PestleController::OnExit() {
    isPlay = false;
    gameObject().SetActive(false);
}

void PestleController::OnDisable() { isPlay = false; }

void PestleController::Stroke() {
    if (!_pestle) return;
    isInteractive = true;
    Ref<PestleController> self(this);
    Tweens::LocalMoveY(*_pestle, yEnd, kDownTime).SetTarget(&gameObject()).OnComplete([self] {
        if (self) self->Landed();
    });
}

void PestleController::Landed() {
    if (Feedback::SoundOn())
        if (CrushingController* controller = CrushingController::Instance()) controller->PlaySoundTool();
    if (_parEffect) _parEffect->Play();
    isInteractive = false;
    Ref<PestleController> self(this);
    Tweens::LocalMoveY(*_pestle, yStart, kUpTime).SetTarget(&gameObject()).OnComplete([self] {
        if (self && self->isPlay) self->Stroke();
    });
}

void PestleController::OnTriggerEnter(Collider& other) {
    if (_pestle) ToolHit(isInteractive, isPlay, other, *_pestle);
}

}  // namespace Game_15
