#pragma once
// Convex pieces for breakable objects: a hull is built once from an object's mesh, then split by
// planes into smaller hulls, each of which gives a mesh with its cut faces filled and textured.
#include <memory>

#include "engine/math/Vector3.h"
#include "kits/slice/CutFaceMapping.h"
#include "kits/slice/MeshData.h"

namespace fb {

class Mesh;

/// Which hull implementation to build from a mesh. Both build the same robust hull; the choice
/// is kept so objects can state it and a future variant has its place.
enum class HullType { FastHull = 0, LegacyHull = 1 };

/// A closed convex surface with the source mesh's normals, texture coordinates, tangents and
/// colours where the source is convex, flat faces (one normal per plane) where it is not.
class Hull {
public:
    /// An empty hull.
    Hull() = default;
    /// Takes a closed surface as it is (pieces of a split).
    explicit Hull(MeshData surface, HullType type = HullType::FastHull) : surface_(std::move(surface)), type_(type) {}

    /// The convex hull of the mesh's points. A convex closed mesh is kept face for face; any
    /// other mesh is replaced by its hull, so a concave model breaks as if its hollows were
    /// filled. A mesh that spans no volume gives an empty hull (one log line).
    static std::shared_ptr<Hull> Build(const Mesh& mesh, HullType type = HullType::FastHull);

    bool IsEmpty() const { return surface_.empty(); }
    HullType type() const { return type_; }
    const MeshData& surface() const { return surface_; }
    double Volume() const { return surface_.Volume(); }
    /// A new engine mesh of the hull (nullptr-free: an empty hull gives an empty mesh).
    std::shared_ptr<Mesh> GetMesh() const;

    struct Pieces {
        /// The part on the side the plane's normal points to.
        std::shared_ptr<Hull> first;
        /// The part behind the plane.
        std::shared_ptr<Hull> second;
    };
    /// Splits this hull by the plane through `pointOnPlane` with `planeNormal` (both in the
    /// hull's space). With fillCut the cut faces are closed and get texture coordinates and
    /// tangents from `uvMapper` (a planar projection when null). Either piece may be empty; both
    /// are non-null. This hull is used up: it is empty afterwards.
    Pieces Split(Vector3 pointOnPlane, Vector3 planeNormal, bool fillCut, const CutFaceMapping* uvMapper);

private:
    MeshData surface_;
    HullType type_ = HullType::FastHull;
};

}  // namespace fb
