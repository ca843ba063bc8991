/*
 * Shakes a pad's visual about a stored rest position while isCheck is set, buzzing once per Update
 * and restoring that position on release.
 */
#include "toys/fidget_cube/Game22_FidgetVibration.h"

#include <cmath>

#include "engine/time/Time.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_22 {

void Game22_FidgetVibration::Start() {
    if (_visual) rest_ = _visual->localPosition();
}

void Game22_FidgetVibration::OnAction() {
    isCheck = true;
    if (audioSource && audioSource->clip && Feedback::SoundOn()) audioSource->Play();
}

void Game22_FidgetVibration::OnDeAction() {
    isCheck = false;
    if (audioSource) audioSource->Pause();
    if (_visual) _visual->SetLocalPosition(rest_);
}

void Game22_FidgetVibration::Update() {
    if (!isCheck) return;
    Feedback::Buzz();
    if (!_visual) return;
    // A quick wobble of two unrelated rates across the face reads as a motor shaking it.
    phase_ += Time::deltaTime();
    // 23 and 31 share no factor, so the combined pattern repeats once per unit of phase_.
    const float a = std::sin(phase_ * 2.0f * 3.14159265f * 23.0f), b = std::sin(phase_ * 2.0f * 3.14159265f * 31.0f);
    // Measured from rest_ and not from the present position, so the wobble cannot add up to a
    // drift.
    _visual->SetLocalPosition(rest_ + Vector3(a * trembleSize, b * trembleSize, -pressDepth));
}

}  // namespace fb::Game_22
