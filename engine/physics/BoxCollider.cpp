/*
 * Keeps a box in local space and converts it to world units whenever a shape is requested; the
 * setters just report a non-structural change.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/PhysicsGeometry.h"
#include "engine/scene/Transform.h"

namespace fb {

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged(false);
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged(false);
}

void BoxCollider::FillWorldShape(physics_detail::WorldShape& out) const {
    const Transform& t = transform();
    Vector3 s = Vector3::Scale(size_, t.lossyScale());
    out.kind = physics_detail::ShapeKind::Box;
    out.center = t.TransformPoint(center_);
    out.rotation = t.rotation();
    // Size 2 at scale -3 gives -6 and so half extent 3: mirroring never makes an extent negative.
    out.halfExtents = Vector3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)} * 0.5f;
}

}  // namespace fb
