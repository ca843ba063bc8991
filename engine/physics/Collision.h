#pragma once
#include <span>

#include "engine/math/Vector3.h"

namespace fb {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of a contact, seen from the receiving side.
struct ContactPoint {
    /// World point midway between the two surfaces.
    Vector3 point;
    /// Unit normal pointing out of the other collider, towards the receiver.
    Vector3 normal;
    /// Signed gap in metres; negative while the shapes overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// The contact passed to OnCollisionEnter. It lives only for the duration of the call: copy what you keep.
struct Collision {
    /// The other side.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The other collider's body, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// Total impulse (N·s) the solver applied to the receiver in the step the contact began.
    Vector3 impulse;
    /// Velocity of the other body minus that of the receiver's body (m/s) just before that step.
    Vector3 relativeVelocity;
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace fb
