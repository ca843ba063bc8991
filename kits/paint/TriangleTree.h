#pragma once
// A bounding-volume tree over a mesh's triangles, built once, for the painting kit's questions
// about points: which surface point is nearest to a point, and where on the texture it lies.
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {

class Mesh;

/// The surface point found for a query point, in the mesh's space.
struct SurfacePoint {
    bool found = false;
    Vector3 point;
    /// Distance from the query point.
    float distance = 0;
    int triangle = -1;
    /// Barycentric weights of point in its triangle (corners in index order).
    Vector3 barycentric;
    /// The texture coordinate there (zero when the mesh has none).
    Vector2 uv;
};

class TriangleTree {
public:
    /// Copies what it needs of the mesh; triangles with a bad index or a non-finite corner are
    /// left out.
    explicit TriangleTree(const Mesh& mesh);

    /// The surface point nearest to p, searching no farther than maxDistance.
    SurfacePoint Nearest(Vector3 p, float maxDistance = 3.4e38f) const;
    int triangleCount() const { return static_cast<int>(tris_.size()); }
    /// Size of the mesh's bounds (the diagonal).
    float size() const { return size_; }

private:
    struct Tri {
        uint32_t a, b, c;
        int index;
        Vector3 centre;
    };
    struct Node {
        Vector3 lo, hi;
        // Leaves: the first of count triangles in tris_. Inner nodes: count 0, the first child
        // right after the node, the second at `first`.
        uint32_t first = 0, count = 0;
    };
    uint32_t Build(uint32_t begin, uint32_t end);

    std::vector<Vector3> positions_;
    std::vector<Vector2> uv_;
    std::vector<Tri> tris_;
    std::vector<Node> nodes_;
    float size_ = 0;
};

}  // namespace fb
