#pragma once
// Shape math of the physics module (no Bullet): colliders' shapes in world units and exact ray,
// closest-point, bounds and box-overlap tests. Internal to engine/physics.
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb::physics_detail {

struct CookedMesh;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

/// A collider's shape with the object's lossy scale applied. The shape frame is (center, rotation).
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    /// Box, sphere, capsule: the shape's centre; mesh: the object's origin.
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
    float radius = 0;
    /// Capsule: half the distance between the two cap centres.
    float halfSegment = 0;
    /// Capsule axis in the shape frame (0, 1, 2).
    int axis = 1;
    /// Mesh: the lossy scale (may be negative or zero).
    Vector3 scale = Vector3::one();
    const CookedMesh* mesh = nullptr;
    bool convex = false;

    Vector3 AxisDirection() const;
    Vector3 MeshPoint(Vector3 local) const { return center + rotation * Vector3::Scale(local, scale); }
};

struct ShapeHit {
    float distance = 0;
    Vector3 normal;
    int triangle = -1;
    Vector3 barycentric;
    Vector2 uv;
};

/// dir has unit length; a ray that starts inside a solid shape misses it.
bool RaycastShape(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, bool hitBackfaces,
                  ShapeHit& hit);
Vector3 ClosestPointOnShape(const WorldShape& s, Vector3 p);
Bounds ShapeBounds(const WorldShape& s);
/// Volume used to weigh colliders when placing a compound body's centre of mass.
float ShapeVolume(const WorldShape& s);
/// Whether every dimension is finite (bad input is kept out of Bullet).
bool ShapeIsFinite(const WorldShape& s);

bool RayBox(Vector3 o, Vector3 d, Vector3 c, Quaternion q, Vector3 h, float maxDist, float& t, Vector3& n);
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxDist, float& t, Vector3& n);
bool RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float maxDist, float& t, Vector3& n);
/// Möller–Trumbore; front is true when the ray meets the side that (b-a)×(c-a) points to.
bool RayTriangle(Vector3 o, Vector3 d, Vector3 a, Vector3 b, Vector3 c, float& t, float& u, float& v, bool& front);

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b);
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);
Vector3 ClosestOnBox(Vector3 p, Vector3 c, Quaternion q, Vector3 h);

bool BoxesOverlap(Vector3 c0, Quaternion q0, Vector3 h0, Vector3 c1, Quaternion q1, Vector3 h1);
bool SphereOverlapsBox(Vector3 sc, float r, Vector3 c, Quaternion q, Vector3 h);
bool TriangleOverlapsBox(Vector3 a, Vector3 b, Vector3 c, Vector3 bc, Quaternion bq, Vector3 h);

}  // namespace fb::physics_detail
