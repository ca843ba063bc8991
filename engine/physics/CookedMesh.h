#pragma once
// A mesh collider's own copy of its triangles, checked once when the mesh is set. Internal.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {
class Mesh;
}

namespace fb::physics_detail {

struct CookedMesh {
    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle, all in range.
    std::vector<int> indices;
    /// Cooked triangle -> triangle of the source mesh (bad triangles are left out).
    std::vector<int> sourceTriangle;
    /// One UV per vertex, or empty when the mesh has none.
    std::vector<Vector2> uv;
    Bounds bounds;

    // Made on first use and shared by clones.
    mutable bool hullBuilt = false;
    mutable bool hullFlat = false;
    mutable std::vector<Vector3> hullPoints;
    /// Triangles of the hull, (b-a)×(c-a) pointing outwards.
    mutable std::vector<int> hullIndices;
    /// Bullet's triangle tree over the copy (PhysicsWorld.cpp).
    mutable std::shared_ptr<void> bvh;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

/// Null when the mesh holds no usable triangle. Logs one warning when triangles had to be left out.
std::shared_ptr<const CookedMesh> CookMesh(const Mesh& mesh, const std::string& ownerName);
/// Fills the hull fields once.
void BuildHull(const CookedMesh& mesh);
/// Nearest triangle along the segment from→to in the mesh's own (unscaled) space.
bool RaycastMeshLocal(const CookedMesh& mesh, Vector3 from, Vector3 to, bool hitBackfaces, float& fraction,
                      int& triangle, Vector3& normal);

}  // namespace fb::physics_detail
