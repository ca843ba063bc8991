#pragma once
#include "engine/physics/Collider.h"

namespace fb {

/// A box aligned with its object, scaled by the object's lossy scale.
class BoxCollider : public Collider {
public:
    /// Centre in the object's local space (metres before scaling).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    /// Full edge lengths in local space; negative values count as their magnitude.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

protected:
    void FillWorldShape(physics_detail::WorldShape& out) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace fb
