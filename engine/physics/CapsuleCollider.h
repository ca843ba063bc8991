#pragma once
#include "engine/physics/Collider.h"

namespace fb {

/// A capsule along one local axis: a cylinder with hemispherical caps.
/// The height scales with that axis, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    /// Cap radius in local units, >= 0.
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Total length including both caps, in local units; never shorter than two radii.
    float height() const { return height_; }
    void SetHeight(float h);
    /// Axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    void FillWorldShape(physics_detail::WorldShape& out) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace fb
