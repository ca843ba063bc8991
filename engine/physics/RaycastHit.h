#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What a ray query hit. The pointers are valid for the rest of the frame; keep a Ref<> to hold on longer.
struct RaycastHit {
    /// World point where the ray met the surface.
    Vector3 point;
    /// Unit surface normal there, on the side the ray came from.
    Vector3 normal;
    /// Metres from the ray origin to point.
    float distance = 0;
    /// Barycentric weights of point in the hit triangle (mesh colliders only).
    Vector3 barycentricCoordinate;
    /// UV interpolated at point (non-convex mesh colliders whose mesh has UVs; else zero).
    Vector2 textureCoord;
    /// Triangle of the mesh that was hit, as in Mesh::triangles() / 3 (non-convex mesh colliders; else -1).
    int triangleIndex = -1;
    Collider* collider = nullptr;
    /// The body the collider moves with, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The hit collider's own transform and object (not the body's).
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
};

}  // namespace fb
