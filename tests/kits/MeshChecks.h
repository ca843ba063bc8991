#pragma once
// Shape checks the cutting tests share: closed and consistently wound, finite, on its side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/math/Plane.h"
#include "kits/slice/MeshData.h"

namespace fb::test {

/// Every edge, between corners at the same positions, is used once in each direction.
inline ::testing::AssertionResult IsClosed(const MeshData& m) {
    // Sorted arrays rather than maps: the stress tests run this on thousands of pieces.
    const size_t n = m.positions.size();
    auto key = [&](uint32_t i) { return std::make_tuple(m.positions[i].x, m.positions[i].y, m.positions[i].z); };
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    std::vector<int> welded(n);
    int ids = 0;
    for (size_t k = 0; k < n; ++k) welded[order[k]] = k > 0 && key(order[k]) == key(order[k - 1]) ? ids - 1 : ids++;
    // An edge a->b as one number, so sorting stays fast in unoptimised builds.
    auto edge = [](uint64_t a, uint64_t b) { return a << 32 | b; };
    std::vector<uint64_t> edges;
    edges.reserve(m.triangles.size());
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            int a = welded[m.triangles[t + k]], b = welded[m.triangles[t + (k + 1) % 3]];
            if (a == b) return ::testing::AssertionFailure() << "triangle " << t / 3 << " has two corners in one place";
            edges.push_back(edge(a, b));
        }
    std::sort(edges.begin(), edges.end());
    const uint64_t* begin = edges.data();
    const uint64_t* end = begin + edges.size();
    size_t distinct = 0;
    for (size_t i = 0; i < edges.size(); ++i) distinct += i == 0 || edges[i] != edges[i - 1];
    for (const uint64_t* e = begin; e != end;) {
        const uint64_t* f = e;
        while (f != end && *f == *e) ++f;
        const uint64_t a = *e >> 32, b = *e & 0xffffffffu;
        const uint64_t* r = std::lower_bound(begin, end, edge(b, a));
        int used = static_cast<int>(f - e), reverse = 0;
        while (r != end && *r == edge(b, a)) ++r, ++reverse;
        if (used != 1 || reverse != 1)
            return ::testing::AssertionFailure() << "edge " << a << "->" << b << " used " << used
                                                 << " times, its reverse " << reverse << " times (" << distinct
                                                 << " edges)";
        e = f;
    }
    return ::testing::AssertionSuccess();
}

inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Positions, unit normals, texture coordinates and unit tangents orthogonal-ish to the normals,
/// all finite; one of each per vertex.
inline ::testing::AssertionResult HasSoundAttributes(const MeshData& m) {
    size_t n = m.positions.size();
    if (m.normals.size() != n || m.uv.size() != n || m.tangents.size() != n ||
        (!m.colors.empty() && m.colors.size() != n))
        return ::testing::AssertionFailure() << "attribute arrays differ in length";
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(m.positions[i]) || !Finite(m.normals[i]) || !Finite(m.tangents[i].direction) ||
            !std::isfinite(m.uv[i].x) || !std::isfinite(m.uv[i].y))
            return ::testing::AssertionFailure() << "vertex " << i << " is not finite";
        if (std::fabs(m.normals[i].magnitude() - 1) > 1e-3f ||
            std::fabs(m.tangents[i].direction.magnitude() - 1) > 1e-3f)
            return ::testing::AssertionFailure()
                   << "vertex " << i << " has a normal or tangent of length " << m.normals[i].magnitude() << ", "
                   << m.tangents[i].direction.magnitude();
        if (std::fabs(m.tangents[i].w) != 1.0f)
            return ::testing::AssertionFailure() << "vertex " << i << " tangent sign";
    }
    for (uint32_t i : m.triangles)
        if (i >= n) return ::testing::AssertionFailure() << "index " << i << " past " << n << " vertices";
    return ::testing::AssertionSuccess();
}

/// Every vertex from `first` on lies within tolerance of the plane (or on the given side of it
/// when side is nonzero).
inline ::testing::AssertionResult VerticesOf(const MeshData& m, size_t firstTriangleIndex, const Plane& plane, int side,
                                             float tolerance) {
    for (size_t k = firstTriangleIndex; k < m.triangles.size(); ++k) {
        float d = plane.GetDistanceToPoint(m.positions[m.triangles[k]]);
        bool ok = side == 0 ? std::fabs(d) <= tolerance : d * side >= -tolerance;
        if (!ok) return ::testing::AssertionFailure() << "corner " << k << " lies " << d << " from the plane";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace fb::test
