/*
 * Keeps a capsule in local units and derives its world radius and segment from the current scale
 * on each request. A new axis is reported as structural, the other edits are not.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsGeometry.h"
#include "engine/scene/Transform.h"

namespace fb {

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged(false);
}

void CapsuleCollider::SetRadius(float r) {
    // With 0 as the first argument, std::max also turns NaN into 0.
    radius_ = std::max(0.0f, r);
    ShapeChanged(false);
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    ShapeChanged(false);
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged(true);
}

void CapsuleCollider::FillWorldShape(physics_detail::WorldShape& out) const {
    const Transform& t = transform();
    Vector3 ls = t.lossyScale();
    int ax = direction_;
    float along = std::fabs(ls[ax]);
    float across = std::max(std::fabs(ls[(ax + 1) % 3]), std::fabs(ls[(ax + 2) % 3]));
    out.kind = physics_detail::ShapeKind::Capsule;
    out.center = t.TransformPoint(center_);
    out.rotation = t.rotation();
    out.axis = ax;
    out.radius = radius_ * across;
    // Height 2 and radius 0.5 at unit scale leave halfSegment 0.5; a height under two radii gives
    // 0, a sphere, instead of a negative length.
    float half = std::max(height_ * along * 0.5f, out.radius);
    out.halfSegment = half - out.radius;
}

}  // namespace fb
