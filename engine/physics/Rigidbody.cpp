/*
 * Keeps a body's settings and queued pushes, and tells the physics world about changes. Setters
 * store the new value before they notify, because the notification passes only the body. Velocity
 * lives in the world while the body is simulated there, and in the stored fields otherwise. Forces
 * and torques do not reach the world here: they add up in pending fields, split into continuous
 * pushes and instant changes.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace fb {

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::~Rigidbody() {
    if (proxy_.value) physics_detail::BodyDestroyed(*this);
}

void Rigidbody::OnEnable() { physics_detail::BodyEnabled(*this); }

void Rigidbody::OnDisable() { physics_detail::BodyDisabled(*this); }

// Returns true when the caller must drop the value. The flag keeps a bad value sent every frame
// from flooding the log.
bool Rigidbody::Reject(Vector3 v) {
    if (Finite(v)) return false;
    if (!warned_.value) {
        warned_ = true;
        Log::Warning("Rigidbody on '" + name() + "' ignored a non-finite value.");
    }
    return true;
}

void Rigidbody::SetMass(float kg) {
    // NaN and infinity leave the old mass in place. Zero and negatives rise to the floor below,
    // which also keeps AddForce from dividing by zero.
    if (!std::isfinite(kg)) return;
    // Bullet treats mass 0 as static; keep a positive mass as the scene asked for a body.
    mass_ = std::max(kg, 1e-7f);
    physics_detail::BodyParamsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same mode again must not wipe queued forces or stored velocity.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Pushes queued in the old mode must not act after the switch. While kinematic, the force and
    // velocity setters return early, so these stay zero.
    pendingForce_ = Vector3::zero();
    pendingDeltaV_ = Vector3::zero();
    pendingTorque_ = Vector3::zero();
    pendingTorqueImpulse_ = Vector3::zero();
    pendingDeltaW_ = Vector3::zero();
    velocity_ = Vector3::zero();
    angularVelocity_ = Vector3::zero();
    physics_detail::BodyKinematicChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    physics_detail::BodyParamsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag)) return;
    drag_ = std::max(0.0f, drag);
    physics_detail::BodyParamsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::max(0.0f, drag);
    physics_detail::BodyParamsChanged(*this);
}

void Rigidbody::SetConstraints(int flags) {
    // Bits outside FreezeAll are dropped.
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
    physics_detail::BodyParamsChanged(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    physics_detail::BodyParamsChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    Vector3 v, w;
    // The stored velocity answers only when the world has no live state for this body.
    return physics_detail::GetBodyVelocity(*this, v, w) ? v : velocity_.value;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (isKinematic_ || Reject(v)) return;
    if (!physics_detail::SetBodyVelocity(*this, &v, nullptr)) velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    Vector3 v, w;
    return physics_detail::GetBodyVelocity(*this, v, w) ? w : angularVelocity_.value;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (isKinematic_ || Reject(w)) return;
    if (!physics_detail::SetBodyVelocity(*this, nullptr, &w)) angularVelocity_ = w;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Spin adds w x r, with r measured from the centre of mass: a spin of (0, 2, 0) at offset (1,
    // 0, 0) adds (0, 0, -2).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    Vector3 c;
    return physics_detail::GetBodyCenterOfMass(*this, c) ? c : transform().position();
}

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(Vector3 p) {
    if (!Reject(p)) transform().SetPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!Reject({q.x, q.y, q.z}) && std::isfinite(q.w)) transform().SetRotation(q);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_ || Reject(force)) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_.value += force;
            break;
        case ForceMode::Acceleration:
            // Stored as a force, so mass goes in: 3 on a mass of 2 queues 6.
            pendingForce_.value += force * mass_;
            break;
        case ForceMode::Impulse:
            // Mass is divided out at the time of the call: an impulse of 10 on a mass of 2 queues
            // a change of 5.
            pendingDeltaV_.value += force / mass_;
            break;
        case ForceMode::VelocityChange:
            pendingDeltaV_.value += force;
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    // Both inputs are checked before AddForce, so a bad position cannot leave the push half
    // queued.
    if (isKinematic_ || Reject(force) || Reject(position)) return;
    AddForce(force, mode);
    bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Torque needs a real force or impulse, so mass-independent modes are scaled by mass first.
    Vector3 f = massless ? force * mass_ : force;
    bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    Vector3 torque = Vector3::Cross(position - worldCenterOfMass(), f);
    if (instant)
        pendingTorqueImpulse_.value += torque;
    else
        pendingTorque_.value += torque;
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_ || Reject(torque)) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_.value += torque;
            break;
        case ForceMode::Acceleration:
            // Turned into a change of spin over one fixed step: 5 at a step of 0.02 queues 0.1.
            pendingDeltaW_.value += torque * Time::fixedDeltaTime();
            break;
        case ForceMode::Impulse:
            pendingTorqueImpulse_.value += torque;
            break;
        case ForceMode::VelocityChange:
            pendingDeltaW_.value += torque;
            break;
    }
}

void Rigidbody::Sleep() { physics_detail::SetBodySleeping(*this, true); }

void Rigidbody::WakeUp() { physics_detail::SetBodySleeping(*this, false); }

bool Rigidbody::IsSleeping() const {
    bool s = false;
    // A body outside the world counts as awake.
    return physics_detail::GetBodySleeping(*this, s) && s;
}

}  // namespace fb
