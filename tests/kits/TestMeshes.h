#pragma once
// The meshes the cutting tests run over: convex and concave, smooth and hard-edged, and the
// awkward ones (a sliver, duplicated vertices, faces split into coplanar pieces).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Shapes2D.h"

namespace fb::test {

struct MeshCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
};

// Every triangle with its own three vertices: each position appears several times.
inline std::shared_ptr<Mesh> Unshared(const Mesh& src) {
    auto m = std::make_shared<Mesh>();
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    for (uint32_t i : src.triangles()) {
        t.push_back(static_cast<uint32_t>(p.size()));
        p.push_back(src.vertices()[i]);
        n.push_back(src.normals()[i]);
        uv.push_back(src.uv()[i]);
    }
    m->SetVertices(p);
    m->SetNormals(n);
    m->SetUV(uv);
    m->SetTriangles(t);
    return m;
}

// A unit cube whose every side is a 3 x 3 grid: many coplanar triangles, and grid points on the
// cube's edges.
inline std::shared_ptr<Mesh> GridCube() {
    std::vector<MeshPart> parts;
    const Quaternion turns[6] = {Quaternion::Euler(0, 0, 0),  Quaternion::Euler(180, 0, 0),
                                 Quaternion::Euler(90, 0, 0), Quaternion::Euler(-90, 0, 0),
                                 Quaternion::Euler(0, 0, 90), Quaternion::Euler(0, 0, -90)};
    for (const Quaternion& q : turns)
        parts.push_back({MeshGen::Plane(1, 1, 3, 3), Matrix4x4::TRS(q * Vector3(0, 0.5f, 0), q, Vector3::one())});
    return MeshGen::Combine(parts);
}

inline std::vector<MeshCase> ConvexMeshes() {
    return {
        {"Cube",
         [] {
             return MeshGen::Box({1, 1, 1});
         }},
        {"UVSphere", [] { return MeshGen::UVSphere(0.5f, 24, 12); }},
        {"Sliver",
         [] {
             return MeshGen::Box({1, 0.002f, 0.7f});
         }},
        {"DuplicatedVertices",
         [] {
             return Unshared(*MeshGen::Box({0.6f, 1, 0.8f}));
         }},
        {"CoplanarFaces", GridCube},
        {"RoundedBox",
         [] {
             return MeshGen::RoundedBox({1, 0.6f, 0.8f}, 0.15f, 3);
         }},
    };
}

inline std::vector<MeshCase> ConcaveMeshes() {
    return {
        {"Torus", [] { return MeshGen::Torus(0.5f, 0.2f, 32, 16); }},
        {"StarRing",
         [] {
             ExtrudeDesc d;
             d.depth = 0.3f;
             d.bevel = 0.0f;
             d.holes = Shapes2D::CircleHoles({Vector2{0, 0}}, 0.12f, 24);
             return MeshGen::Extrude(Shapes2D::Star(5, 0.5f, 0.25f), d);
         }},
    };
}

}  // namespace fb::test

#include "engine/math/Plane.h"
#include "kits/slice/MeshData.h"

namespace fb::test {

/// A plane picked from a mesh's own geometry.
struct PlaneCase {
    std::string name;
    std::function<Plane(const MeshData&)> pick;
    enum class Cuts { Yes, No, Either };
    /// Whether the plane goes through the mesh (a plane along a face may only touch it).
    Cuts cuts = Cuts::Yes;
};

inline float Size(const MeshData& m) { return m.ComputeBounds().size().magnitude(); }

inline const std::vector<PlaneCase>& PlaneCases() {
    static const Vector3 tilted = Vector3(0.3f, 1.0f, 0.2f).normalized();
    static const auto corner = [](const MeshData& m, int k) { return m.positions[m.triangles[k]]; };
    static const std::vector<PlaneCase> cases = {
        {"Centre", [](const MeshData& m) { return Plane(tilted, m.ComputeBounds().center); }},
        {"AxisThroughCentre", [](const MeshData& m) { return Plane(Vector3::right(), m.ComputeBounds().center); }},
        // Through a vertex or an edge and the middle, so the plane goes in rather than touching.
        {"ThroughVertex",
         [](const MeshData& m) {
             Vector3 c = m.ComputeBounds().center, p = corner(m, 0);
             return Plane(Vector3::Cross(p - c, Vector3(0.2f, 0.9f, 0.4f)), p);
         }},
        {"ThroughEdge",
         [](const MeshData& m) {
             Vector3 a = corner(m, 0), b = corner(m, 1), c = m.ComputeBounds().center;
             return Plane(Vector3::Cross(b - a, c - a), a);
         }},
        {"AlongFace", [](const MeshData& m) { return Plane(corner(m, 0), corner(m, 1), corner(m, 2)); },
         PlaneCase::Cuts::Either},
        // Parallel to a face, about where the cut stops counting vertices as on the plane.
        {"HairInsideFace",
         [](const MeshData& m) {
             Plane face(corner(m, 0), corner(m, 1), corner(m, 2));
             return Plane(face.normal, face.distance + 1.5e-6f * Size(m));
         },
         PlaneCase::Cuts::Either},
        {"Misses",
         [](const MeshData& m) {
             Bounds b = m.ComputeBounds();
             return Plane(tilted, b.center + tilted * (b.extents.magnitude() * 1.5f));
         },
         PlaneCase::Cuts::No},
        {"NearlyTangent",
         [](const MeshData& m) {
             float top = -1e30f;
             for (Vector3 p : m.positions) top = std::max(top, Vector3::Dot(tilted, p));
             return Plane(tilted, -(top - 1e-3f * Size(m)));
         }},
    };
    return cases;
}

}  // namespace fb::test
