#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {

namespace physics_detail {
struct Access;
struct BodyProxy;
}  // namespace physics_detail

/// How AddForce and AddTorque change the motion.
enum class ForceMode {
    /// A force (N) acting over the next physics step: the velocity changes by force / mass × step.
    Force,
    /// An acceleration (m/s²) over the next physics step, whatever the mass.
    Acceleration,
    /// An instant impulse (N·s) at the next physics step: the velocity changes by impulse / mass.
    Impulse,
    /// An instant change of velocity (m/s) at the next physics step, whatever the mass.
    VelocityChange,
};

enum class CollisionDetectionMode { Discrete, Continuous };

/// Degrees of freedom a body may not use (world axes), combined as bit flags.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

/// Puts its object under physics. A dynamic body is moved by gravity, forces and contacts and writes
/// its pose to the Transform after every step; moving the Transform of a dynamic body teleports it.
/// A kinematic body follows its Transform (tweens, scripts) and pushes dynamic bodies it meets.
/// Colliders on the object and its children (down to the next Rigidbody) form the body's shape; the
/// centre of mass is their volume-weighted centre. A disabled Rigidbody counts as absent.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override;

    /// kg, > 0.
    float mass() const { return mass_; }
    void SetMass(float kg);
    bool isKinematic() const { return isKinematic_; }
    /// Takes effect at once; a body turned dynamic starts at rest.
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Linear damping, >= 0: the velocity shrinks by 1 / (1 + drag × dt) per step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular damping, >= 0, as drag.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// RigidbodyConstraints flags.
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);
    /// Continuous detection keeps small fast bodies from passing through thin ones.
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// m/s, world space. Setting it on a kinematic body does nothing; reading gives its motion.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    /// rad/s about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    /// Velocity of the body at a world point (linear plus rotational part).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 worldCenterOfMass() const;
    /// The object's world pose (as the Transform).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Moves the Transform; a kinematic body sweeps there over the next step, pushing what it meets.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    /// Ignored on kinematic bodies and for non-finite values.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// A force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// Torque about world axes (N·m; with Acceleration and VelocityChange in rad/s² and rad/s).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    /// A sleeping body is not simulated until something touches it, a force or velocity wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend struct physics_detail::Access;
    bool Reject(Vector3 v);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    int constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    // Motion while the body is outside the simulation (not yet built, inactive); clones start at rest.
    Transient<Vector3> velocity_;
    Transient<Vector3> angularVelocity_;
    // What the next step applies, then clears.
    Transient<Vector3> pendingForce_;
    Transient<Vector3> pendingDeltaV_;
    Transient<Vector3> pendingTorque_;
    Transient<Vector3> pendingTorqueImpulse_;
    Transient<Vector3> pendingDeltaW_;
    Transient<bool> warned_;
    Transient<physics_detail::BodyProxy*> proxy_;
};

}  // namespace fb
