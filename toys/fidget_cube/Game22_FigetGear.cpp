#include "toys/fidget_cube/Game22_FigetGear.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_22 {

namespace {
Vector2 Pointer() {
    const Vector3 p = Input::mousePosition();
    return {p.x, p.y};
}
}  // namespace

float Game22_FigetGear::AngleFromUp(Vector2 v) {
    const double len = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y);
    if (len < 1e-15) return 0.0f;
    // Clockwise from up on the screen (y up): right is 90, down 180, left 270.
    double deg = std::atan2(static_cast<double>(v.x), static_cast<double>(v.y)) * 57.29578;
    if (deg < 0) deg += 360.0;
    // Just left of up rounds to 360 in float: that is up again.
    const float out = static_cast<float>(deg);
    return out >= 360.0f ? 0.0f : out;
}

void Game22_FigetGear::Start() { thisTran = &transform(); }

void Game22_FigetGear::OnAction() {
    isCheck = true;
    const Camera* cam = Camera::main();
    const Vector3 c = cam ? cam->WorldToScreenPoint(transform().position()) : Vector3();
    centerPoint = {c.x, c.y};
    wheelPrevAngle = AngleFromUp(Pointer() - centerPoint);
}

void Game22_FigetGear::OnDeAction() {
    isCheck = false;
    OnDrag();
}

void Game22_FigetGear::Update() {
    if (isCheck)
        OnDrag();
    else if (audioSource && audioSource->isPlaying())
        audioSource->Pause();
}

void Game22_FigetGear::OnDrag() {
    const Vector2 pointer = Pointer();
    const Vector2 v = pointer - centerPoint;
    const float a = AngleFromUp(v);
    // Near the centre a small move swings the angle wildly: the wheel waits for the finger.
    if (v.x * v.x + v.y * v.y >= kDeadRadius * kDeadRadius) {
        // The shorter way round from the last angle: a step that crosses the line through the
        // centre (straight up or down) counts the way the finger went, like every other step.
        float d = a - wheelPrevAngle;
        if (d > 180.0f) d -= 360.0f;
        if (d <= -180.0f) d += 360.0f;
        wheelAngle += d;
    }
    if (Transform* wheel = transform().parent()) {
        const Vector3 e = wheel->localEulerAngles();
        wheel->SetLocalEulerAngles({e.x, e.y, -(wheelAngle * static_cast<float>(direction))});
    }

    const bool moved = (Vector3(mousePos.x, mousePos.y, 0) - Input::mousePosition()).magnitude() > 0.0f;
    if (moved) {
        timeSound = 0.1f;
        if (Feedback::SoundOn() && audioSource && !audioSource->isPlaying()) audioSource->Play();
    } else {
        if (timeSound > 0) timeSound -= Time::deltaTime();
        if (Feedback::SoundOn() && audioSource && audioSource->isPlaying() && timeSound <= 0) audioSource->Pause();
    }
    wheelPrevAngle = a;
    mousePos = pointer;
}

}  // namespace fb::Game_22
