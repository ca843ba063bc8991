#pragma once
// Physics over Bullet: rigid bodies, colliders, triggers, contacts and queries.
//
// Conventions:
//  - Physics::Install() adds the physics system to the engine (once per Engine::Init); it picks up
//    every collider and body already enabled. Without it nothing moves and queries hit nothing.
//  - The world steps in Engine's fixed steps (0.02 s). Before each step it takes the pose of every
//    collider whose Transform changed (Transform::version()); after it, dynamic bodies write theirs back.
//  - Contact callbacks run inside the step: OnTriggerEnter, OnTriggerStay (every step), OnTriggerExit
//    and OnCollisionEnter, on the enabled components of each collider's object and of its body's
//    object when that is another one. Triggers report every collider they overlap, with or without a
//    Rigidbody. Solid contacts need a dynamic body on one side (static and kinematic ones never meet).
//  - Leaving: a collider that is disabled or deactivated ends its trigger contacts at once with
//    OnTriggerExit to the receivers that are still active (never to an inactive object). An object
//    marked by Destroy takes part in no more contacts: its trigger contacts end with OnTriggerExit to
//    the other side at the next step or when it is freed, whichever comes first; it receives nothing.
//  - Queries see the current Transforms (they sync first) and hit triggers too. Disabled colliders and
//    inactive objects are never hit. Layer masks: bit n = layer n.
#include <limits>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace fb {

namespace physics_detail {
class World;
}

/// The engine system that owns the Bullet world and steps it.
class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    void FixedStep(float dt) override;
    /// Steps taken since install.
    uint64_t stepCount() const;

private:
    std::unique_ptr<physics_detail::World> world_;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << LayerMask::IgnoreRaycast;
    /// Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Adds the physics system if it is not there yet and returns it.
    static PhysicsSystem& Install();
    static bool installed();

    /// m/s²; default (0, -9.81, 0). Kept until the physics system is removed (Engine::Shutdown).
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    /// Whether rays hit the back faces of non-convex mesh colliders; default false.
    static bool queriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool hit);

    /// Brings the world in line with the Transforms now (queries do this by themselves).
    static void SyncTransforms();

    /// Nearest hit along the ray within maxDistance on the layers of layerMask.
    /// A ray that starts inside a solid shape does not hit that shape.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    /// Every collider along the ray (its nearest hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
    /// Colliders whose shape overlaps the box (exact shape test), in a stable order.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = AllLayers);
    /// The same, written into results (cleared first) so a caller that queries every frame can
    /// keep one array; returns the number found.
    static int OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                          Quaternion orientation = Quaternion::identity(), int layerMask = AllLayers);
    /// The point of collider nearest to point (point itself when inside a solid shape).
    static Vector3 ClosestPoint(Vector3 point, const Collider& collider) { return collider.ClosestPoint(point); }
};

}  // namespace fb
