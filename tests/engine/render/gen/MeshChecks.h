#pragma once
// Geometry checks shared by the generator tests: welding by position, closedness, orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace fb::test {

/// Welds vertices closer than tol; returns one id per vertex.
inline std::vector<int> WeldIds(const std::vector<Vector3>& v, float tol = 1e-5f) {
    const float cell = tol * 4.0f;
    auto key = [&](int x, int y, int z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0x1FFFFF) << 42) |
               (static_cast<uint64_t>(static_cast<uint32_t>(y) & 0x1FFFFF) << 21) |
               (static_cast<uint64_t>(static_cast<uint32_t>(z) & 0x1FFFFF));
    };
    std::unordered_multimap<uint64_t, int> grid;
    std::vector<int> ids(v.size());
    std::vector<Vector3> reps;
    for (size_t i = 0; i < v.size(); ++i) {
        int cx = static_cast<int>(std::floor(v[i].x / cell)), cy = static_cast<int>(std::floor(v[i].y / cell)),
            cz = static_cast<int>(std::floor(v[i].z / cell));
        int found = -1;
        for (int dx = -1; dx <= 1 && found < 0; ++dx)
            for (int dy = -1; dy <= 1 && found < 0; ++dy)
                for (int dz = -1; dz <= 1 && found < 0; ++dz) {
                    auto range = grid.equal_range(key(cx + dx, cy + dy, cz + dz));
                    for (auto it = range.first; it != range.second; ++it)
                        if ((reps[it->second] - v[i]).magnitude() <= tol) {
                            found = it->second;
                            break;
                        }
                }
        if (found < 0) {
            found = static_cast<int>(reps.size());
            reps.push_back(v[i]);
            grid.emplace(key(cx, cy, cz), found);
        }
        ids[i] = found;
    }
    return ids;
}

/// Number of distinct positions.
inline size_t UniquePositions(const std::vector<Vector3>& v) {
    std::vector<int> id = WeldIds(v);
    return id.empty() ? 0 : static_cast<size_t>(*std::max_element(id.begin(), id.end()) + 1);
}

struct Topology {
    int unmatchedEdges = 0;  ///< directed edges without a partner running the other way
    int vertices = 0, edges = 0, faces = 0;
    int euler() const { return vertices - edges + faces; }
};

/// Closed and consistently wound means every directed edge (by welded position) is matched by
/// one running the other way; pinched rings, used by four faces, still pass.
inline Topology Analyse(const Mesh& m) {
    std::vector<int> id = WeldIds(m.vertices());
    std::map<std::pair<int, int>, int> directed;
    const auto& t = m.triangles();
    Topology topo;
    std::map<int, int> used;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            int a = id[t[i + k]], b = id[t[i + (k + 1) % 3]];
            directed[{a, b}]++;
            used[a] = 1;
        }
        topo.faces++;
    }
    std::map<std::pair<int, int>, std::pair<int, int>> undirected;  // (low, high) -> (low->high, high->low)
    for (const auto& [e, n] : directed) {
        if (e.first < e.second)
            undirected[{e.first, e.second}].first += n;
        else
            undirected[{e.second, e.first}].second += n;
    }
    for (const auto& [e, counts] : undirected) topo.unmatchedEdges += std::abs(counts.first - counts.second);
    topo.edges = static_cast<int>(undirected.size());
    topo.vertices = static_cast<int>(used.size());
    return topo;
}

/// Boundary edges: directed edges with no partner at all (an open rim).
inline int BoundaryEdges(const Mesh& m) {
    std::vector<int> id = WeldIds(m.vertices());
    std::map<std::pair<int, int>, int> directed;
    const auto& t = m.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        for (int k = 0; k < 3; ++k) directed[{id[t[i + k]], id[t[i + (k + 1) % 3]]}]++;
    int open = 0;
    for (const auto& [e, n] : directed)
        if (directed.find({e.second, e.first}) == directed.end()) open += n;
    return open;
}

/// Volume by the divergence theorem; positive when faces wind outwards.
inline double SignedVolume(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    double vol = 0.0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        vol += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    return vol / 6.0;
}

inline Vector3 FaceNormal(const Mesh& m, size_t tri) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    return Vector3::Cross(v[t[tri + 1]] - v[t[tri]], v[t[tri + 2]] - v[t[tri]]);
}

/// Array sizes, index range, unit normals, UVs in 0..1 and no sliver or zero-area triangle.
inline void ExpectWellFormed(const Mesh& m, const char* what) {
    SCOPED_TRACE(what);
    size_t n = m.vertices().size();
    ASSERT_GT(n, 0u);
    ASSERT_EQ(m.normals().size(), n);
    ASSERT_EQ(m.uv().size(), n);
    ASSERT_EQ(m.triangles().size() % 3, 0u);
    ASSERT_GT(m.triangles().size(), 0u);
    int badNormals = 0, badUV = 0, slivers = 0, outOfRange = 0;
    for (uint32_t i : m.triangles())
        if (i >= n) ++outOfRange;
    ASSERT_EQ(outOfRange, 0);
    for (size_t i = 0; i < n; ++i) {
        if (std::fabs(m.normals()[i].magnitude() - 1.0f) > 1e-3f) ++badNormals;
        Vector2 uv = m.uv()[i];
        if (!(uv.x >= -1e-5f && uv.x <= 1 + 1e-5f && uv.y >= -1e-5f && uv.y <= 1 + 1e-5f)) ++badUV;
    }
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        float longest = std::max({(b - a).sqrMagnitude(), (c - b).sqrMagnitude(), (a - c).sqrMagnitude()});
        if (Vector3::Cross(b - a, c - a).magnitude() <= 1e-6f * longest) ++slivers;
    }
    EXPECT_EQ(badNormals, 0);
    EXPECT_EQ(badUV, 0);
    EXPECT_EQ(slivers, 0);
}

/// A mesh deformed vertex by vertex gets its normals recomputed by index, so they must match the
/// generated ones, and coincident vertices may only be deliberate creases (same UV, split on
/// purpose): a UV seam would shade as a visible line.
inline void ExpectReadyForDeformation(const Mesh& m, const char* what) {
    SCOPED_TRACE(what);
    Mesh copy = m;
    copy.RecalculateNormals();
    for (int i = 0; i < m.vertexCount(); ++i) EXPECT_LT((copy.normals()[i] - m.normals()[i]).magnitude(), 1e-4f);
    std::vector<int> id = WeldIds(m.vertices());
    std::map<int, int> firstOf;
    int uvSeams = 0;
    for (int i = 0; i < m.vertexCount(); ++i) {
        auto [it, fresh] = firstOf.emplace(id[i], i);
        if (!fresh && (m.uv()[it->second] - m.uv()[i]).magnitude() > 1e-5f) ++uvSeams;
    }
    EXPECT_EQ(uvSeams, 0);
}

}  // namespace fb::test
