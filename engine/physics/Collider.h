#pragma once
#include <string>
#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace fb {

class Rigidbody;
namespace physics_detail {
struct Access;
struct ColliderProxy;
struct WorldShape;
}  // namespace physics_detail

/// A shape on its object that bodies collide with, triggers report and queries hit.
///
/// It follows its object's world pose and lossy scale every physics step (tweens, parents and
/// scripts alike). A collider moves with the nearest enabled Rigidbody on its object or above it
/// (several such colliders form one compound body); without one it is static. Disabling the
/// component or deactivating the object takes it out of the world at once: its trigger contacts end
/// with OnTriggerExit sent to the receivers that are still active (never to the departing object).
/// Property changes take effect at the next physics step or query.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider&) = default;
    ~Collider() override;

    /// A trigger reports OnTriggerEnter/Stay/Exit against every collider it overlaps and pushes nothing.
    /// Ray and overlap queries hit triggers too.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    /// The body this collider moves with, or null.
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    /// World-space box around the shape; an empty box at the origin while disabled or inactive.
    Bounds bounds() const;
    /// The point of the shape nearest to position; position itself when it lies inside a solid shape.
    Vector3 ClosestPoint(Vector3 position) const;
    /// Casts the ray against this collider alone (false while disabled or inactive).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    /// The shape in world units at the transform's current pose (engine-internal use).
    void GetWorldShape(physics_detail::WorldShape& out) const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    virtual void FillWorldShape(physics_detail::WorldShape& out) const = 0;
    /// Tells the physics world a property changed; structural when the shape must be rebuilt.
    void ShapeChanged(bool structural);

private:
    friend struct physics_detail::Access;
    bool isTrigger_ = false;
    Transient<physics_detail::ColliderProxy*> proxy_;
};

}  // namespace fb
