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

// The hull's own surface for a mesh that is not convex: flat faces, each corner taking the
// texture coordinate and colour of the source vertex there whose normal leans most towards the
// face, so hard-edged sources keep each side's texture.
MeshData HullSurface(const MeshData& src, const ConvexHull& hull) {
    std::vector<uint32_t> byPosition(src.positions.size());
    for (size_t i = 0; i < byPosition.size(); ++i) byPosition[i] = static_cast<uint32_t>(i);
    std::sort(byPosition.begin(), byPosition.end(),
              [&](uint32_t a, uint32_t b) { return Less(src.positions[a], src.positions[b]); });
    const bool hasColors = !src.colors.empty();
    MeshData m;
    const size_t corners = hull.triangles.size();
    m.positions.reserve(corners);
    m.triangles.reserve(corners);
    for (size_t k = 0; k < corners; ++k) {
        uint32_t v = hull.triangles[k];
        Vector3 faceNormal = hull.faceNormals[hull.faceOf[k / 3]];
        auto it = std::lower_bound(byPosition.begin(), byPosition.end(), src.positions[v],
                                   [&](uint32_t a, Vector3 p) { return Less(src.positions[a], p); });
        uint32_t best = v;
        float bestDot = -2.0f;
        for (; it != byPosition.end() && Same(src.positions[*it], src.positions[v]); ++it) {
            float d = Vector3::Dot(src.normals[*it], faceNormal);
            if (d > bestDot) bestDot = d, best = *it;
        }
        m.positions.push_back(src.positions[v]);
        m.normals.push_back(faceNormal);
        m.uv.push_back(src.uv[best]);
        if (hasColors) m.colors.push_back(src.colors[best]);
        m.triangles.push_back(static_cast<uint32_t>(k));
    }
    ComputeTangents(m);
    return m;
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
    std::vector<uint8_t> used(src.positions.size(), 0);
    for (uint32_t i : src.triangles) used[i] = 1;
    ConvexHull hull = BuildConvexHull(src.positions, used);
    if (hull.empty()) {
        Log::Warning("Hull of mesh '" + mesh.name + "' is empty: its points span no volume");
        return std::make_shared<Hull>(MeshData{}, type);
    }
    // A closed convex source has the hull's volume; then its own triangles are the hull and keep
    // their smooth normals and seams. Anything else (concave, open) is replaced by the hull.
    double hullVolume = hull.Volume(src.positions), srcVolume = src.Volume();
    if (std::fabs(srcVolume - hullVolume) <= 1e-5 * hullVolume) return std::make_shared<Hull>(std::move(src), type);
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
    surface_ = MeshData{};
    return pieces;
}

}  // namespace fb
