#include "kits/hull/Hull.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "kits/hull/ConvexHull.h"
#include "kits/slice/PlaneCutter.h"

namespace fb {
namespace {

bool Less(Vector3 a, Vector3 b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The hull's own surface for a mesh that is not convex: flat faces sharing their vertices, each
// corner taking the texture coordinate and colour of the source vertex there whose normal leans
// most towards the face, so hard-edged sources keep each side's texture.
MeshData HullSurface(const MeshData& src, const ConvexHull& hull) {
    const size_t n = src.positions.size(), tris = hull.triangles.size() / 3, faces = hull.faceNormals.size();
    // Copies of one position lie next to each other in byPosition.
    std::vector<uint32_t> byPosition(n);
    for (size_t i = 0; i < n; ++i) byPosition[i] = static_cast<uint32_t>(i);
    std::sort(byPosition.begin(), byPosition.end(),
              [&](uint32_t a, uint32_t b) { return Less(src.positions[a], src.positions[b]); });
    std::vector<uint32_t> rank(n);
    for (size_t k = 0; k < n; ++k) rank[byPosition[k]] = static_cast<uint32_t>(k);
    // Triangles grouped by face (counting sort), so each face's vertices are made once.
    std::vector<uint32_t> start(faces + 1, 0), order(tris);
    for (size_t t = 0; t < tris; ++t) ++start[hull.faceOf[t] + 1];
    for (size_t f = 0; f < faces; ++f) start[f + 1] += start[f];
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t t = 0; t < tris; ++t) order[fill[hull.faceOf[t]]++] = static_cast<uint32_t>(t);
    }
    const bool hasColors = !src.colors.empty();
    MeshData m;
    m.triangles.reserve(tris * 3);
    std::vector<int32_t> madeIn(n, -1), madeAs(n, 0);
    for (size_t f = 0; f < faces; ++f) {
        const Vector3 normal = hull.faceNormals[f];
        for (uint32_t k = start[f]; k < start[f + 1]; ++k) {
            const uint32_t t = order[k];
            for (int c = 0; c < 3; ++c) {
                uint32_t v = hull.triangles[t * 3 + c];
                if (madeIn[v] != static_cast<int32_t>(f)) {
                    uint32_t best = v;
                    float bestDot = -2.0f;
                    size_t r = rank[v];
                    while (r > 0 && Same(src.positions[byPosition[r - 1]], src.positions[v])) --r;
                    for (; r < n && Same(src.positions[byPosition[r]], src.positions[v]); ++r) {
                        float d = Vector3::Dot(src.normals[byPosition[r]], normal);
                        if (d > bestDot) bestDot = d, best = byPosition[r];
                    }
                    madeIn[v] = static_cast<int32_t>(f);
                    madeAs[v] = static_cast<int32_t>(m.positions.size());
                    m.positions.push_back(src.positions[v]);
                    m.normals.push_back(normal);
                    m.uv.push_back(src.uv[best]);
                    if (hasColors) m.colors.push_back(src.colors[best]);
                }
                m.triangles.push_back(static_cast<uint32_t>(madeAs[v]));
            }
        }
    }
    ComputeTangents(m);
    return m;
}

// Whether the mesh already is its own hull: closed, every pair of triangles on an edge folding
// outwards (the far corner of one on or below the other's plane, within the tolerance), and all
// of it one piece. Cheaper than a quickhull, and it keeps a convex model's own triangles.
bool IsClosedConvex(const MeshData& m, float tolerance) {
    const size_t corners = m.triangles.size();
    if (corners < 12) return false;
    std::vector<uint32_t> twin, id;
    if (!FindTwinEdges(m, twin, &id)) return false;
    std::vector<uint32_t> parent(m.positions.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<uint32_t>(i);
    auto root = [&](uint32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    auto next = [](size_t k) { return k - k % 3 + (k % 3 + 1) % 3; };
    for (size_t k = 0; k < corners; ++k) {
        const size_t t = k - k % 3;
        Vector3 pa = m.positions[m.triangles[t]], pb = m.positions[m.triangles[t + 1]],
                pc = m.positions[m.triangles[t + 2]];
        Vector3 f = Vector3::Cross(pb - pa, pc - pa);
        double len = std::sqrt(double(f.x) * f.x + double(f.y) * f.y + double(f.z) * f.z);
        // The corner of the other triangle that is not on the shared edge.
        Vector3 d = m.positions[m.triangles[next(next(twin[k]))]];
        if (len > 0 && Vector3::Dot(f, d - pa) > tolerance * len) return false;
        parent[root(id[m.triangles[k]])] = root(id[m.triangles[next(k)]]);
    }
    uint32_t one = root(id[m.triangles[0]]);
    for (uint32_t i : m.triangles)
        if (root(id[i]) != one) return false;
    return true;
}

PlaneCutter& Cutter() {
    thread_local PlaneCutter cutter;
    return cutter;
}

}  // namespace

std::shared_ptr<Hull> Hull::Build(const Mesh& mesh, HullType type) {
    int dropped = 0;
    MeshData src = MeshData::FromMesh(mesh, &dropped);
    if (dropped > 0)
        Log::Warning("Hull of mesh '" + mesh.name + "': " + std::to_string(dropped) +
                     " triangles with bad indices or positions were left out");
    // A closed convex source is its own hull and keeps its smooth normals and seams.
    const Bounds bounds = src.ComputeBounds();
    const float size = bounds.size().magnitude();
    if (IsClosedConvex(src, 1e-5f * size) && src.Volume() > 1e-9 * double(size) * size * size)
        return std::make_shared<Hull>(std::move(src), type);
    std::vector<uint8_t> used(src.positions.size(), 0);
    for (uint32_t i : src.triangles) used[i] = 1;
    ConvexHull hull = BuildConvexHull(src.positions, used);
    if (hull.empty()) {
        Log::Warning("Hull of mesh '" + mesh.name + "' is empty: its points span no volume");
        return std::make_shared<Hull>(MeshData{}, type);
    }
    return std::make_shared<Hull>(HullSurface(src, hull), type);
}

std::shared_ptr<Mesh> Hull::GetMesh() const { return surface_.ToMesh("Hull"); }

Hull::Pieces Hull::Split(Vector3 pointOnPlane, Vector3 planeNormal, bool fillCut, const CutFaceMapping* uvMapper) {
    Pieces pieces{std::make_shared<Hull>(MeshData{}, type_), std::make_shared<Hull>(MeshData{}, type_)};
    if (surface_.empty()) return pieces;
    static const PlanarProjection planar;
    // Normalised here in double: Plane's own normalisation treats short normals as none.
    double len = std::sqrt(double(planeNormal.x) * planeNormal.x + double(planeNormal.y) * planeNormal.y +
                           double(planeNormal.z) * planeNormal.z);
    Plane plane;
    plane.normal = len > 1e-30 && std::isfinite(len) ? planeNormal * float(1.0 / len) : Vector3::zero();
    plane.distance = -Vector3::Dot(plane.normal, pointOnPlane);
    PlaneCutReport report = Cutter().Cut(surface_, plane, fillCut, uvMapper ? *uvMapper : planar,
                                         pieces.second->surface_, pieces.first->surface_);
    if (report.badPlane) Log::Warning("Hull split: the plane normal has no direction; the hull is kept whole");
    if (report.openEdges) Log::Warning("Hull split: the cut edges do not close into loops; the pieces stay open");
    else if (report.piecesOpen)
        Log::Warning("Hull split: the pieces could not be closed where the plane meets a cluster of points");
    surface_ = MeshData{};
    return pieces;
}

}  // namespace fb
