#pragma once
// What colliders, bodies and the Physics queries ask of the Bullet world (PhysicsWorld.cpp).
// Every call is a no-op (or returns false) while no physics system is installed. Internal.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fb {
class Collider;
class FixedJoint;
class Rigidbody;
}  // namespace fb

namespace fb::physics_detail {

struct WorldShape;

bool HasWorld();
/// Back to the defaults (gravity, back faces); the physics system calls it when it goes.
void ResetSettings();

void ColliderEnabled(Collider& c);
void ColliderDisabled(Collider& c);
/// Removes without any callback (the collider is being freed).
void ColliderDestroyed(Collider& c);
void ColliderChanged(Collider& c, bool structural);

void BodyEnabled(Rigidbody& rb);
void BodyDisabled(Rigidbody& rb);
void BodyDestroyed(Rigidbody& rb);
/// Mass, drag, gravity, constraints or detection mode changed.
void BodyParamsChanged(Rigidbody& rb);
void BodyKinematicChanged(Rigidbody& rb);

void JointEnabled(FixedJoint& j);
void JointDisabled(FixedJoint& j);
void JointDestroyed(FixedJoint& j);
/// Break impulse or collision flag changed: the constraint is made again with them.
void JointChanged(FixedJoint& j);
bool JointHolding(const FixedJoint& j);

/// Live state of a simulated body; false when the body is not in the world.
bool GetBodyVelocity(const Rigidbody& rb, Vector3& linear, Vector3& angular);
bool SetBodyVelocity(Rigidbody& rb, const Vector3* linear, const Vector3* angular);
bool GetBodyCenterOfMass(const Rigidbody& rb, Vector3& com);
bool SetBodySleeping(Rigidbody& rb, bool sleep);
bool GetBodySleeping(const Rigidbody& rb, bool& sleeping);

void ApplyGravity(Vector3 g);
/// Syncs the world with the Transforms and refreshes the query structures.
void SyncForQuery();
/// Colliders whose broad-phase box the segment or box touches (unfiltered, stable order).
void RayCandidates(Vector3 from, Vector3 to, std::vector<Collider*>& out);
void BoxCandidates(Vector3 min, Vector3 max, std::vector<Collider*>& out);
/// A finite ray length that reaches past everything in the world from origin.
float RayReach(Vector3 origin);
/// Exact overlap of a convex capsule, convex mesh or non-convex mesh shape with an oriented box.
bool CapsuleOrMeshOverlapsBox(const WorldShape& s, Vector3 c, Quaternion q, Vector3 h);

}  // namespace fb::physics_detail
