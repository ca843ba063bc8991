/*
 * Implements installation of the physics system, the global settings and the scene queries. A
 * query checks that a world exists and that its input is usable, syncs the world with the
 * transforms, gathers rough candidates, and then filters and tests each one against its exact
 * current shape. The settings and the candidate list are static and shared by all calls, so
 * queries must not nest or run on several threads at once.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace fb {

namespace {

struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool hitBackfaces = false;
    bool warned = false;  // queries without a world
};
// Created on first use, so it does not depend on the initialization order of statics in other
// source files.
Settings& S() {
    static Settings s;
    return s;
}

// Candidates of the current query; queries run no user code, so one list serves them all.
std::vector<Collider*>& Candidates() {
    static std::vector<Collider*> v;
    return v;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Ready(const char* query) {
    if (physics_detail::HasWorld()) return true;
    // Warns once until ResetSettings clears the flag; a query made every frame would otherwise
    // flood the log.
    if (!S().warned) {
        S().warned = true;
        Log::Warning(std::string("Physics::") + query +
                     " found no physics world and hit nothing; call Physics::Install() after Engine::Init().");
    }
    return false;
}

// The candidate search is not given the layer mask, so layers are filtered here.
bool Eligible(const Collider* c, int layerMask) {
    return c && c->isActiveAndEnabled() && LayerMask::Contains(layerMask, c->layer());
}

// Shared by Raycast and RaycastAll: the candidates along a checked ray, or false for a bad ray.
bool Prepare(const Ray& ray, float maxDistance, Vector3& dir) {
    dir = ray.direction.normalized();
    if (dir.sqrMagnitude() < 0.5f || !(maxDistance >= 0) || !Finite(ray.origin)) return false;
    // Must run before the candidates are gathered, or they would reflect old poses.
    physics_detail::SyncForQuery();
    // Cuts an infinite distance to a finite reach: a zero direction component times infinity would
    // make the end point NaN.
    float len = std::min(maxDistance, physics_detail::RayReach(ray.origin));
    Candidates().clear();
    physics_detail::RayCandidates(ray.origin, ray.origin + dir * len, Candidates());
    return true;
}

}  // namespace

namespace physics_detail {
// Restores the defaults and lets the missing-world warning appear again.
void ResetSettings() { S() = Settings{}; }
}  // namespace physics_detail

PhysicsSystem& Physics::Install() {
    // A repeated call returns the running system without registering the components a second time.
    if (auto* existing = Engine::GetSystem<PhysicsSystem>()) return *existing;
    auto& sys = static_cast<PhysicsSystem&>(Engine::AddSystem(std::make_unique<PhysicsSystem>()));
    // Bodies first, so that colliders enabled before the install find them.
    ObjectLifecycle::ForEachActive([](Component& c) {
        if (auto* rb = dynamic_cast<Rigidbody*>(&c)) physics_detail::BodyEnabled(*rb);
    });
    ObjectLifecycle::ForEachActive([](Component& c) {
        if (auto* col = dynamic_cast<Collider*>(&c)) physics_detail::ColliderEnabled(*col);
    });
    return sys;
}

bool Physics::installed() { return physics_detail::HasWorld(); }

Vector3 Physics::gravity() { return S().gravity; }

void Physics::SetGravity(Vector3 g) {
    // A NaN or infinite vector is ignored and the previous gravity stays.
    if (!Finite(g)) return;
    S().gravity = g;
    physics_detail::ApplyGravity(g);
}

bool Physics::queriesHitBackfaces() { return S().hitBackfaces; }

void Physics::SetQueriesHitBackfaces(bool hit) { S().hitBackfaces = hit; }

void Physics::SyncTransforms() { physics_detail::SyncForQuery(); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    Vector3 dir;
    if (!Ready("Raycast") || !Prepare(ray, maxDistance, dir)) return false;
    // The direction has unit length here, so distances are in world units however long the
    // caller's direction was.
    Ray r(ray.origin, dir);
    bool found = false;
    float best = maxDistance;
    RaycastHit h;
    for (Collider* c : Candidates()) {
        // best shrinks with each nearer hit: after one at distance 5, the remaining colliders are
        // searched only up to 5.
        if (!Eligible(c, layerMask) || !c->Raycast(r, h, best)) continue;
        // The strict comparison keeps the earlier candidate when two hits are equally far.
        if (!found || h.distance < hit.distance) {
            hit = h;
            best = h.distance;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!Ready("RaycastAll") || !Prepare(ray, maxDistance, dir)) return hits;
    Ray r(ray.origin, dir);
    RaycastHit h;
    for (Collider* c : Candidates())
        if (Eligible(c, layerMask) && c->Raycast(r, h, maxDistance)) hits.push_back(h);
    // A stable sort keeps candidates at equal distance in the order they were gathered.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask) {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, out, orientation, layerMask);
    return out;
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& out, Quaternion orientation,
                        int layerMask) {
    // Cleared before the checks, so a rejected call leaves no results from an earlier one.
    out.clear();
    if (!Ready("OverlapBox") || !Finite(center) || !Finite(halfExtents)) return 0;
    // Negative half extents count as their magnitude, as with BoxCollider sizes.
    Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    Quaternion q = orientation.normalized();
    physics_detail::SyncForQuery();
    physics_detail::WorldShape box;
    box.center = center;
    box.rotation = q;
    box.halfExtents = h;
    // The axis-aligned box around the rotated one only selects candidates. A unit cube turned 45
    // degrees about y gets a box about 1.41 wide in x and z, so colliders near its corners may
    // still miss the cube and need the exact test below.
    Bounds b = physics_detail::ShapeBounds(box);
    Candidates().clear();
    physics_detail::BoxCandidates(b.min(), b.max(), Candidates());
    physics_detail::WorldShape s;
    for (Collider* c : Candidates()) {
        if (!Eligible(c, layerMask)) continue;
        c->GetWorldShape(s);
        bool overlaps = false;
        switch (s.kind) {
            case physics_detail::ShapeKind::Box:
                overlaps = physics_detail::BoxesOverlap(s.center, s.rotation, s.halfExtents, center, q, h);
                break;
            case physics_detail::ShapeKind::Sphere:
                overlaps = physics_detail::SphereOverlapsBox(s.center, s.radius, center, q, h);
                break;
            default:
                // Capsules and meshes share one test that takes the whole shape, since it depends
                // on fields such as axis, scale and mesh.
                overlaps = physics_detail::CapsuleOrMeshOverlapsBox(s, center, q, h);
                break;
        }
        if (overlaps) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

}  // namespace fb
