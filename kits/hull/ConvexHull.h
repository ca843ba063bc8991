#pragma once
// Quickhull in double precision with a coplanarity tolerance scaled to the points' extent.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace fb {

/// The convex hull of a point set as a closed triangle surface.
struct ConvexHull {
    /// Three indices into the points per triangle, clockwise seen from outside: (b-a)x(c-a)
    /// points out.
    std::vector<uint32_t> triangles;
    /// Per triangle, which face it belongs to: adjacent triangles in one plane (within the
    /// tolerance) share a face.
    std::vector<uint32_t> faceOf;
    /// Unit outward normal per face.
    std::vector<Vector3> faceNormals;
    /// Points closer than this to a face's plane count as lying in it.
    double tolerance = 0;

    bool empty() const { return triangles.empty(); }
    double Volume(std::span<const Vector3> points) const;
};

/// Builds the hull of the points marked in `use` (all points when `use` is empty). Points within
/// the tolerance of a face never make new faces, so coplanar and duplicated points cost no
/// slivers. Gives an empty hull when the points span no volume (fewer than four, or all on one
/// plane or line within the tolerance).
ConvexHull BuildConvexHull(std::span<const Vector3> points, std::span<const uint8_t> use = {});

}  // namespace fb
