/*
 * Finds the point of a mesh nearest to a given point, with its triangle, barycentric weights and
 * texture coordinate. The constructor copies the positions and usable triangles, and Build
 * arranges them into a tree of bounding boxes by reordering the triangles in place. Nearest walks
 * that tree with its own stack and skips boxes further away than the best point so far. All points
 * and distances are in the mesh's space.
 */
#include "kits/paint/TriangleTree.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace fb {
namespace {

constexpr uint32_t kLeafSize = 4;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Zero inside the box. This is a lower bound for the distance to whatever the box holds, which is
// what lets Nearest skip it.
float BoxDistanceSq(Vector3 p, Vector3 lo, Vector3 hi) {
    float d = 0;
    for (int k = 0; k < 3; ++k) {
        float v = p[k] < lo[k] ? lo[k] - p[k] : (p[k] > hi[k] ? p[k] - hi[k] : 0.0f);
        d += v * v;
    }
    return d;
}

// The point of triangle abc nearest to p, with its barycentric weights (Ericson, Real-Time
// Collision Detection 5.1.5): by the Voronoi region of p, so degenerate triangles come out too.
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c, Vector3& bary) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    // The comma operator stores the weights in bary first and then returns the point; the other
    // returns do the same.
    if (d1 <= 0 && d2 <= 0) return bary = {1, 0, 0}, a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return bary = {0, 1, 0}, b;
    float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab: p projects between its ends and lies on the outer side. With a =
    // (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-1,0), v is 4 / 16 and the point is (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        float v = d1 / (d1 - d3);
        return bary = {1 - v, v, 0}, a + ab * v;
    }
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return bary = {0, 0, 1}, c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float w = d2 / (d2 - d6);
        return bary = {1 - w, 0, w}, a + ac * w;
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return bary = {0, 1 - w, w}, b + (c - b) * w;
    }
    float sum = va + vb + vc;
    // Triangles without area can get here with a zero or NaN sum; corner a is given instead of
    // dividing by it.
    if (!(std::fabs(sum) > 0)) return bary = {1, 0, 0}, a;
    // Inside the face the weights are shares of area: for the same triangle and p = (1,1,2), va,
    // vb and vc are 128, 64 and 64, which gives (1,1,0).
    float v = vb / sum, w = vc / sum;
    return bary = {1 - v - w, v, w}, a + ab * v + ac * w;
}

}  // namespace

TriangleTree::TriangleTree(const Mesh& mesh) {
    positions_ = mesh.vertices();
    const size_t n = positions_.size();
    // Coordinates that don't match the vertex count are left out, and Nearest then gives a zero
    // uv.
    if (mesh.uv().size() == n) uv_ = mesh.uv();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        uint32_t a = t[i], b = t[i + 1], c = t[i + 2];
        // Triangles with bad indices or non-finite corners are skipped, so the code below can
        // index and compare freely. The stored i / 3 still names the triangle's place in the mesh,
        // whatever is skipped or reordered.
        if (a >= n || b >= n || c >= n) continue;
        if (!Finite(positions_[a]) || !Finite(positions_[b]) || !Finite(positions_[c])) continue;
        tris_.push_back({a, b, c, static_cast<int>(i / 3), (positions_[a] + positions_[b] + positions_[c]) / 3.0f});
    }
    if (tris_.empty()) return;
    // An estimate, not a limit: leaves may hold fewer than four triangles, so nodes_ can still
    // grow.
    nodes_.reserve(2 * tris_.size() / kLeafSize + 2);
    Build(0, static_cast<uint32_t>(tris_.size()));
    size_ = (nodes_[0].hi - nodes_[0].lo).magnitude();
}

// Makes the node for tris_[begin, end) and its subtree; splits at the median of the centres on
// their longest axis, so the tree is balanced whatever the mesh.
uint32_t TriangleTree::Build(uint32_t begin, uint32_t end) {
    // The node is kept as an index because the recursive calls add to nodes_ and may move it in
    // memory.
    const uint32_t at = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    Vector3 lo = positions_[tris_[begin].a], hi = lo, clo = tris_[begin].centre, chi = clo;
    for (uint32_t i = begin; i < end; ++i) {
        for (uint32_t v : {tris_[i].a, tris_[i].b, tris_[i].c}) {
            lo = Vector3::Min(lo, positions_[v]);
            hi = Vector3::Max(hi, positions_[v]);
        }
        clo = Vector3::Min(clo, tris_[i].centre);
        chi = Vector3::Max(chi, tris_[i].centre);
    }
    nodes_[at].lo = lo;
    nodes_[at].hi = hi;
    if (end - begin <= kLeafSize) {
        nodes_[at].first = begin;
        nodes_[at].count = end - begin;
        return at;
    }
    Vector3 extent = chi - clo;
    int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const uint32_t mid = begin + (end - begin) / 2;
    // Splitting by count gives two non-empty halves even when all centres coincide, so the
    // recursion ends. Ten triangles become 5 and 5, then 2 and 3 on each side.
    std::nth_element(tris_.begin() + begin, tris_.begin() + mid, tris_.begin() + end,
                     [axis](const Tri& x, const Tri& y) { return x.centre[axis] < y.centre[axis]; });
    // The first half's node directly follows its parent, so its index need not be stored. For an
    // inner node, first holds the second child instead of a triangle.
    Build(begin, mid);
    const uint32_t second = Build(mid, end);
    nodes_[at].first = second;
    return at;
}

SurfacePoint TriangleTree::Nearest(Vector3 p, float maxDistance) const {
    SurfacePoint best;
    if (tris_.empty() || !Finite(p)) return best;
    // Larger limits would overflow a float when squared, so they become a bound close to the
    // largest float.
    float bestSq = maxDistance < 1.8e19f ? maxDistance * maxDistance : 3.4e38f;
    uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        // Tested when taken off the stack, as the best distance may have shrunk since the node was
        // pushed.
        if (BoxDistanceSq(p, node.lo, node.hi) > bestSq) continue;
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                const Tri& t = tris_[i];
                Vector3 bary;
                Vector3 q = ClosestOnTriangle(p, positions_[t.a], positions_[t.b], positions_[t.c], bary);
                float d = (q - p).sqrMagnitude();
                // Equality lets a point exactly at maxDistance count. On an edge shared by two
                // triangles, the one tested last supplies the uv.
                if (d <= bestSq) {
                    bestSq = d;
                    best.found = true;
                    best.point = q;
                    best.triangle = t.index;
                    best.barycentric = bary;
                    best.uv = uv_.empty() ? Vector2::zero()
                                          : uv_[t.a] * bary.x + uv_[t.b] * bary.y + uv_[t.c] * bary.z;
                }
            }
            continue;
        }
        // The nearer child last, so it is searched first and prunes the other. A balanced tree
        // over 2^32 triangles is 32 deep, so the stack cannot overflow.
        const uint32_t left = static_cast<uint32_t>(&node - nodes_.data()) + 1, right = node.first;
        float dl = BoxDistanceSq(p, nodes_[left].lo, nodes_[left].hi);
        float dr = BoxDistanceSq(p, nodes_[right].lo, nodes_[right].hi);
        stack[top++] = dl < dr ? right : left;
        stack[top++] = dl < dr ? left : right;
    }
    // Without a find, bestSq is still the search limit and not a distance.
    if (best.found) best.distance = std::sqrt(bestSq);
    return best;
}

}  // namespace fb
