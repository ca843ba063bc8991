#include "toys/push_pop/BubbleController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "toys/push_pop/Bubble.h"

namespace Game_1 {

using namespace fb;

void BubbleController::Start() {
    if (mainCamera) _tranCam = &mainCamera->transform();
    if (_currentFidgetBubble) _parent = _currentFidgetBubble->transform().parent();
    if (_lookTran) posStart = _lookTran->position();
    CollectBubbles();
}

void BubbleController::CollectBubbles() {
    _bubbles.clear();
    if (!_currentFidgetBubble || _currentFidgetBubble->transform().childCount() == 0) return;
    Transform& cells = _currentFidgetBubble->transform().GetChild(0);
    for (int i = 0; i < cells.childCount(); ++i)
        if (Bubble* b = cells.GetChild(i).gameObject().GetComponent<Bubble>()) _bubbles.push_back(b);
}

void BubbleController::Update() {
    if (canInteractive) UserInput();
    if (_parent && _lookTran) _parent->LookAt(_lookTran->position(), Vector3::up());
}

void BubbleController::UserInput() {
    // Every touch, whatever its phase; the mouse is not read.
    for (int i = 0; i < Input::touchCount(); ++i) {
        Vector2 p = Input::GetTouch(i).position;
        RaycastInput({p.x, p.y, 0.0f});
    }
}

void BubbleController::RaycastInput(Vector3 pos) {
    if (!mainCamera) return;
    Picked<Bubble> picked = pick_.Pick(mainCamera->ScreenPointToRay(pos), _rangeCheck, _layerCheck);
    GameObject* target = picked.hit.gameObject;
    if (!target) return;
    std::string name = target->name;
    Log::Info("asd");
    StopAllRoutines();
    // The point under the finger, not the cell's middle, so a touch beside the sheets' middle
    // still leans them its way.
    StartRoutine(ChangePos(picked.hit.point));
    if (!picked.component) return;
    // The cell's tween may outlive this controller; a weak reference keeps the callback safe.
    Ref<BubbleController> self = this;
    picked.component->OnEnter([self, name] {
        if (self) self->OnReset(name);
    });
}

Routine BubbleController::ChangePos(Vector3 pos) {
    Log::Info("dsa");
    if (!_lookTran || !_parent) co_return;
    // Towards the touch, in the picture's plane: the target sits in front of the sheets, so
    // pulling it towards the touched side turns the faces that way and presses that side back.
    Vector3 centre = _parent->position();
    Vector3 side{pos.x - centre.x, pos.y - centre.y, 0.0f};
    float reach = Mathf::Clamp01(side.magnitude() / std::max(leanReach, 1e-3f));
    float distance = (posStart - centre).magnitude();
    Vector3 lean = side.normalized() * (distance * std::tan(leanAngle * Mathf::Deg2Rad) * reach);
    for (float held = 0.0f;; held += Time::deltaTime()) {
        if (!_lookTran) co_return;
        bool pulled = held < leanHold;
        StepLean(pulled ? lean : Vector3::zero(), Time::deltaTime());
        Vector3 off = _lookTran->position() - posStart;
        if (!pulled && off.sqrMagnitude() < 1e-8f && leanVelocity_.sqrMagnitude() < 1e-6f) {
            _lookTran->SetPosition(posStart);
            leanVelocity_ = Vector3::zero();
            co_return;
        }
        co_await NextFrame{};
    }
}

void BubbleController::StepLean(Vector3 goal, float dt) {
    const float w = 2.0f * Mathf::PI * leanFrequency;
    Vector3 off = _lookTran->position() - posStart;
    // Short sub-steps keep the spring stable through a long frame.
    int steps = std::max(1, static_cast<int>(std::ceil(dt * 120.0f)));
    float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        leanVelocity_ += (goal - off) * (w * w * h) - leanVelocity_ * (2.0f * leanDamping * w * h);
        off += leanVelocity_ * h;
    }
    _lookTran->SetPosition(posStart + off);
}

void BubbleController::OnReset(std::string /*nameCheck*/) {
    for (const Ref<Bubble>& b : _bubbles)
        if (b && !b->IsDone) return;
    for (const Ref<Bubble>& b : _bubbles)
        if (b) b->OnReset();
    canInteractive = false;
    number = -number;
    float y0 = _currentFidgetBubble ? _currentFidgetBubble->transform().localEulerAngles().y : 0.0f;
    Tweens::Float(y0, y0 + static_cast<float>(number) * 180.0f, 0.25f,
                  [this](float y) {
                      // The sheet current at this moment, should the player have switched meanwhile.
                      if (!_currentFidgetBubble) return;
                      Transform& t = _currentFidgetBubble->transform();
                      Vector3 e = t.localEulerAngles();
                      t.SetLocalEulerAngles({e.x, y, e.z});
                  })
        .SetEase(Ease::OutQuad)
        .SetTarget(this)
        .OnComplete([this] { canInteractive = true; });
}

void BubbleController::PlayAudio() {
    if (_audioSource && _audioClip) _audioSource->PlayOneShot(_audioClip);
}

void BubbleController::Button_ChangeFidget(GameObject* fidgetChange) {
    if (!fidgetChange) return;
    if (_currentFidgetBubble && _currentFidgetBubble->name == fidgetChange->name) return;
    if (_currentFidgetBubble) _currentFidgetBubble->SetActive(false);
    fidgetChange->SetActive(true);
    _currentFidgetBubble = fidgetChange;
    CollectBubbles();
}

}  // namespace Game_1
