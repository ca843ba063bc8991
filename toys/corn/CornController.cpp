#include "toys/corn/CornController.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "toys/corn/Corn.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_19 {

void CornController::Start() {
    if (_trans_Leaf) {
        _localPos_Leaf = _trans_Leaf->localPosition();
        leafAngles_ = _trans_Leaf->localEulerAngles();
    }
    found_->reserve(_corns.size() + 8);
    OnReset();
}

void CornController::OnReset() {
    // A reset called while another is on its way replaces it, so the ear fills up once.
    if (restart_) StopRoutine(restart_);
    if (intro_) StopRoutine(intro_);
    restart_ = {};
    isStart = false;
    numberTotal = static_cast<int>(_corns.size());
    for (Corn* corn : _corns)
        if (corn) corn->OnReset();
    intro_ = StartRoutine(Intro());
}

Routine CornController::Intro() {
    isStart = false;
    if (_trans_Leaf) {
        _trans_Leaf->SetLocalPosition(_localPos_Leaf);
        _trans_Leaf->SetLocalEulerAngles(leafAngles_);
    }
    Transform& ear = transform();
    ear.SetPosition(_starPos);
    // The ear slides in over a second.
    for (float t = 0.0f; t < 1.0f; t += Time::deltaTime()) {
        ear.SetPosition(_starPos + (_defaultPos - _starPos) * Mathf::Clamp01(t));
        co_await NextFrame{};
    }
    // Then the leaf flies back to where the ear came from in half a second, tumbling away.
    if (_trans_Leaf) {
        if (_clipLeaf && _audioSource && Feedback::SoundOn()) _audioSource->PlayOneShot(_clipLeaf);
        const Vector3 from = _trans_Leaf->position();
        for (float t = 0.0f; t < 1.0f; t += 2.0f * Time::deltaTime()) {
            const float k = Mathf::Clamp01(t);
            _trans_Leaf->SetPosition(from + (_starPos - from) * k);
            _trans_Leaf->SetLocalEulerAngles(leafAngles_ + Vector3{-55.0f, 0.0f, 35.0f} * (k * k));
            co_await NextFrame{};
        }
    }
    isStart = true;
    intro_ = {};
}

Routine CornController::RestartLater() {
    co_await WaitForSeconds{kRestartDelay};
    restart_ = {};
    OnReset();
}

void CornController::Update() {
    if (isStart && Input::GetMouseButton(0)) UserInput();
}

void CornController::UserInput() {
    if (!_mainCamera) return;
    const Ray ray = _mainCamera->ScreenPointToRay(Input::mousePosition());
    if (!Physics::Raycast(ray, _raycasthit, _rangeCheck, Physics::AllLayers)) return;
    Physics::OverlapBox(_raycasthit.point, _halfBox, found_.value, Quaternion::identity(), _layerCheck);
    int popped = 0;
    for (Collider* c : found_.value) {
        GameObject& go = c->gameObject();
        // Only kernels count: anything else on the kernels' layers is a mistake of the scene
        // (the missing receiver is logged) and must not bring the restart early.
        const bool kernel = go.GetComponent<Corn>() != nullptr;
        go.SendMessage("OnHit", {}, true);
        if (!kernel) continue;
        ++popped;
        if (Feedback::SoundOn()) PlayPop();
        Feedback::Buzz();
    }
    if (popped == 0) return;
    numberTotal -= popped;
    if (numberTotal <= 0) {
        isStart = false;
        restart_ = StartRoutine(RestartLater());
    }
}

void CornController::PlayPop() {
    if (!_audioSource) {
        if (!warnedNoSource_) {
            warnedNoSource_ = true;
            Log::Warning("Corn has no audio source; kernels pop silently.");
        }
        return;
    }
    if (!_popClips.empty()) _audioSource->clip = _popClips[Random::Range(0, static_cast<int>(_popClips.size()))];
    if (_audioSource->clip) _audioSource->PlayOneShot(_audioSource->clip);
}

}  // namespace fb::Game_19
