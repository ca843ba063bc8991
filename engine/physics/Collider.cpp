/*
 * Connects a collider component to the physics world and answers questions about its shape alone.
 * Enabling, disabling and property changes are passed on to the world, while bounds, ClosestPoint
 * and Raycast build a new WorldShape from the current transform and so need no sync first.
 * Subclasses supply the geometry through FillWorldShape.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace fb {

Collider::~Collider() {
    if (proxy_.value) physics_detail::ColliderDestroyed(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged(true);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the object itself, so its own body wins over a parent's; a disabled body
    // is passed over and the search goes on upwards.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

int Collider::layer() const { return gameObject().layer; }

const std::string& Collider::tag() const { return gameObject().tag; }

bool Collider::CompareTag(std::string_view t) const { return gameObject().CompareTag(t); }

void Collider::GetWorldShape(physics_detail::WorldShape& out) const {
    // Subclasses set only the fields of their own kind, so the reset removes what a reused struct
    // still holds from another collider.
    out = physics_detail::WorldShape{};
    FillWorldShape(out);
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return Bounds();
    physics_detail::WorldShape s;
    GetWorldShape(s);
    return physics_detail::ShapeBounds(s);
}

// Unlike bounds and Raycast, this also answers for a disabled or inactive collider.
Vector3 Collider::ClosestPoint(Vector3 position) const {
    physics_detail::WorldShape s;
    GetWorldShape(s);
    return physics_detail::ClosestPointOnShape(s, position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // The negated comparison rejects a NaN distance as well as a negative one.
    if (!isActiveAndEnabled() || !(maxDistance >= 0)) return false;
    Vector3 dir = ray.direction.normalized();
    // A unit vector has squared length 1, so a value below 0.5 means the direction could not be
    // normalized.
    if (dir.sqrMagnitude() < 0.5f) return false;
    physics_detail::WorldShape s;
    GetWorldShape(s);
    physics_detail::ShapeHit h;
    if (!physics_detail::RaycastShape(s, ray.origin, dir, maxDistance, Physics::queriesHitBackfaces(), h)) return false;
    // The caller's hit is written only from here on; a miss leaves it as it was.
    hit = RaycastHit{};
    hit.point = ray.origin + dir * h.distance;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.barycentricCoordinate = h.barycentric;
    hit.textureCoord = h.uv;
    hit.triangleIndex = h.triangle;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = attachedRigidbody();
    hit.transform = &transform();
    hit.gameObject = &gameObject();
    return true;
}

void Collider::OnEnable() { physics_detail::ColliderEnabled(*this); }

void Collider::OnDisable() { physics_detail::ColliderDisabled(*this); }

void Collider::ShapeChanged(bool structural) {
    if (proxy_.value) physics_detail::ColliderChanged(*this, structural);
}

}  // namespace fb
