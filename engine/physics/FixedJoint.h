#pragma once
#include <limits>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace fb {

namespace physics_detail {
struct Access;
struct JointProxy;
}  // namespace physics_detail

/// Holds the Rigidbody on its object to connectedBody in the pose the two had when the joint first
/// took hold (both bodies in the world), until holding them takes more than breakImpulse in one
/// physics step. Then the joint lets go for good: broken() turns true and the object gets the
/// message "OnJointBreak" with the threshold (float) as argument. A joint without a connected body,
/// or with one that is gone, holds nothing. Bodies held together sleep and wake together.
class FixedJoint : public Component {
public:
    FixedJoint() = default;
    FixedJoint(const FixedJoint&) = default;
    ~FixedJoint() override;

    /// The other body; inside a cloned hierarchy it is remapped to the clone's body.
    Ref<Rigidbody> connectedBody;

    /// N·s the joint may apply in one physics step before it breaks, > 0; infinite never breaks.
    float breakImpulse() const { return breakImpulse_; }
    void SetBreakImpulse(float impulse);
    /// Whether the two bodies still collide with each other while held (off by default: the
    /// joint keeps them apart, and their contacts would only cost time).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    /// The joint let go; it never holds again. Clones start whole.
    bool broken() const { return broken_.value; }
    /// The joint holds its bodies together in the world now.
    bool holding() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend struct physics_detail::Access;
    float breakImpulse_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    Transient<bool> broken_;
    // The connected body's pose in this object's frame, taken when the joint first took hold.
    Transient<bool> anchored_;
    Transient<Vector3> anchorPosition_;
    Transient<Quaternion> anchorRotation_;
    Transient<physics_detail::JointProxy*> proxy_;
};

}  // namespace fb
