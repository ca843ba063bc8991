#pragma once
// Fills the faces a plane cut opens: closed loops in the plane, outer ones with holes, become
// triangles by bridging each hole into its outer loop and clipping ears.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace fb {

/// True when point lies inside the triangle or on its edges or corners, all seen along normal;
/// false for a degenerate triangle (whose edge cross product is the zero vector).
bool IsPointInsideTriangle(Vector3 point, Vector3 t0, Vector3 t1, Vector3 t2, Vector3 triangleNormal);
/// The same seen along the triangle's own normal (t1 - t0) x (t2 - t0).
bool IsPointInsideTriangle(Vector3 point, Vector3 t0, Vector3 t1, Vector3 t2);

/// A 2D point in double precision (the plane's own axes).
struct CapPoint {
    double x = 0, y = 0;
};

/// The same test in a plane: inside or on an edge or corner, false for a degenerate triangle,
/// whichever way the triangle winds.
bool IsPointInsideTriangle2D(CapPoint p, CapPoint a, CapPoint b, CapPoint c);

/// Reusable buffers, so filling caps in a loop allocates only until they have grown.
struct CapTriangulator {
    /// Triangulates loops given as ranges of `points` (loop i is points[loopStart[i]] up to
    /// loopStart[i + 1]). Loops winding like the largest one are outer boundaries, the others
    /// holes of the smallest outer loop around them. Appends triangles (point indices) to out;
    /// each triangle winds like the outer loop it fills, so its edges run against the loop's
    /// edges where they meet: the fill closes any surface the loops bound. Every point is used,
    /// so no T-junction opens on the loops.
    void Triangulate(std::span<const CapPoint> points, std::span<const uint32_t> loopStart, std::vector<uint32_t>& out);

private:
    void Bridge(std::span<const CapPoint> points, std::vector<uint32_t>& polygon, uint32_t holeBegin, uint32_t holeEnd,
                double sign);
    void ClipEars(std::span<const CapPoint> points, const std::vector<uint32_t>& polygon, double sign,
                  std::vector<uint32_t>& out);

    std::vector<double> area_;
    std::vector<int32_t> owner_;
    std::vector<uint32_t> holes_;
    std::vector<uint32_t> polygon_;
    std::vector<uint32_t> spliced_;
    std::vector<int32_t> prev_, next_;
    std::vector<uint8_t> reflex_;
};

}  // namespace fb
