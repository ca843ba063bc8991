#include "toys/darts/StuckDarts.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "toys/darts/Dart.h"

namespace fb::Game_3 {

void StuckDarts::LateUpdate() {
    if (!dart || !model) return;
    const float dt = Time::deltaTime();
    Transform& body = dart->transform();
    if (dart->IsGroundDetect) {
        if (!wasStuck_) {
            wasStuck_ = true;
            quiverAge_ = 0.0f;
            if (dust) {
                // Just off the face, so the puff is not hidden in the board.
                dust->transform().SetPosition(body.position() + Vector3::back() * 0.3f);
                dust->Play();
            }
        }
        quiverAge_ += dt;
        // A damped sway of the tail about the buried tip.
        const float fade = Mathf::Clamp01(1.0f - quiverAge_ / quiverTime);
        const float swing = quiverAngle * fade * fade * std::sin(quiverAge_ * quiverRate * 2.0f * Mathf::PI);
        Pose(swing);
        stuckPosition_ = body.position();
        stuckRotation_ = body.rotation() * Quaternion::Euler({0, 0, spin_});
        return;
    }
    if (wasStuck_) {
        wasStuck_ = false;
        LeaveCopy();
    }
    if (dart->isDrag) spin_ = Mathf::Repeat(spin_ + spinSpeed * dt, 360.0f);
    Pose(0.0f);
}

void StuckDarts::Pose(float swing) {
    // A resting dart keeps its pose: the model is left untouched, so nothing downstream sees a move.
    if (swing == posedSwing_ && spin_ == posedSpin_) return;
    posedSwing_ = swing;
    posedSpin_ = spin_;
    model->SetLocalRotation(Quaternion::Euler({swing, 0, spin_}));
}

void StuckDarts::LeaveCopy() {
    if (copies.empty()) return;
    const size_t slot = static_cast<size_t>(next_) % copies.size();
    next_ = static_cast<int>((slot + 1) % copies.size());
    Transform* copy = copies[slot].get();
    if (!copy) return;
    copy->SetPositionAndRotation(stuckPosition_, stuckRotation_);
    if (!copy->gameObject().activeSelf()) {
        copy->gameObject().SetActive(true);
        ++placed_;
    }
}

}  // namespace fb::Game_3
