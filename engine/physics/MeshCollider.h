#pragma once
#include <memory>

#include "engine/physics/Collider.h"

namespace fb {

class Mesh;
namespace physics_detail {
struct Access;
struct CookedMesh;
}  // namespace physics_detail

/// The triangles of a mesh, scaled by the object's lossy scale.
///
/// The mesh is copied when it is set: later edits of the Mesh do not move the collider until SetMesh
/// is called again. Rays hit front faces only (see Physics::SetQueriesHitBackfaces) and report the
/// triangle and its interpolated UV. A convex collider uses the convex hull of the vertices instead;
/// a non-convex one on a dynamic (non-kinematic) body collides as its hull as well.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    /// Null or an empty mesh leaves the collider without a shape.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    void FillWorldShape(physics_detail::WorldShape& out) const override;

private:
    friend struct physics_detail::Access;
    std::shared_ptr<Mesh> mesh_;
    // Clones share the cooked copy; it never changes once made.
    std::shared_ptr<const physics_detail::CookedMesh> cooked_;
    bool convex_ = false;
};

}  // namespace fb
