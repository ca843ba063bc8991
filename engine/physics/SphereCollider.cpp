/*
 * Turns a sphere given in local space into the world-space shape, and reports edits of its centre
 * or radius through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsGeometry.h"
#include "engine/scene/Transform.h"

namespace fb {

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged(false);
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    ShapeChanged(false);
}

void SphereCollider::FillWorldShape(physics_detail::WorldShape& out) const {
    const Transform& t = transform();
    Vector3 ls = t.lossyScale();
    out.kind = physics_detail::ShapeKind::Sphere;
    out.center = t.TransformPoint(center_);
    out.rotation = t.rotation();
    // The absolute values keep a mirrored axis from shrinking the sphere: radius 0.5 at scale (1,
    // -3, 2) gives 1.5.
    out.radius = radius_ * std::max({std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)});
}

}  // namespace fb
