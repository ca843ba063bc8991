#pragma once
#include "engine/physics/Collider.h"

namespace fb {

/// A sphere; its radius scales with the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
public:
    /// Centre in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    /// Radius in local units, >= 0.
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    void FillWorldShape(physics_detail::WorldShape& out) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace fb
