// CPU time of the cutting kits.
//
//  BM_PlaneCut/N       one UV sphere of about N triangles cut through its centre by the plane
//                      cutter, both halves filled and mapped (what Hull::Split and SliceMesh run)
//  BM_CgalClip/N       the same cut with CGAL's Polygon_mesh_processing::clip on a Surface_mesh
//                      (clip_volume, so both halves are closed; the other half clips a second copy
//                      by the flipped plane). Copying the input meshes is left out of the time.
//                      Built only when CGAL is installed (apt-get install libcgal-dev).
//  BM_ShatterTwoCuts/K a shatter with two cuts: the hull of a 10,000-triangle object (K: 0 UV
//                      sphere, kept face for face; 1 torus, replaced by its quickhull) split by one
//                      plane, then both pieces by a second
//
// Run pinned to one core: taskset -c 5 build-rel/bench/bench_hull_bench
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <tuple>

#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/gen/MeshGen.h"
#include "kits/hull/Hull.h"
#include "kits/slice/PlaneCutter.h"

#ifdef FB_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace fb {
namespace {

// About 10,000 and 100,000 triangles: 2 * segments * (rings - 1).
std::shared_ptr<Mesh> Sphere(int triangles) {
    return triangles > 50000 ? MeshGen::UVSphere(1.0f, 316, 158) : MeshGen::UVSphere(1.0f, 100, 50);
}

const Plane kCentre(Vector3(0.3f, 1.0f, 0.2f), Vector3::zero());

void BM_PlaneCut(benchmark::State& state) {
    Log::SetSilent(true);
    MeshData sphere = MeshData::FromMesh(*Sphere(static_cast<int>(state.range(0))));
    PlaneCutter cutter;
    PlanarProjection mapping;
    MeshData below, above;
    for (auto _ : state) {
        cutter.Cut(sphere, kCentre, true, mapping, below, above);
        benchmark::DoNotOptimize(below.triangles.data());
        benchmark::DoNotOptimize(above.triangles.data());
    }
    state.counters["triangles"] = sphere.triangleCount();
    state.counters["pieceTriangles"] = below.triangleCount() + above.triangleCount();
}
BENCHMARK(BM_PlaneCut)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef FB_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

SurfaceMesh ToSurfaceMesh(const MeshData& m) {
    SurfaceMesh out;
    std::map<std::tuple<float, float, float>, SurfaceMesh::Vertex_index> ids;
    std::vector<SurfaceMesh::Vertex_index> of(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vector3 p = m.positions[i];
        auto [it, added] = ids.emplace(std::make_tuple(p.x, p.y, p.z), SurfaceMesh::Vertex_index());
        if (added) it->second = out.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
        of[i] = it->second;
    }
    // Our meshes wind clockwise seen from outside; CGAL's faces wind counter-clockwise.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
        out.add_face(of[m.triangles[t]], of[m.triangles[t + 2]], of[m.triangles[t + 1]]);
    return out;
}

void BM_CgalClip(benchmark::State& state) {
    namespace PMP = CGAL::Polygon_mesh_processing;
    Log::SetSilent(true);
    MeshData sphere = MeshData::FromMesh(*Sphere(static_cast<int>(state.range(0))));
    const SurfaceMesh source = ToSurfaceMesh(sphere);
    if (!CGAL::is_closed(source)) {
        state.SkipWithError("the sphere is not closed for CGAL");
        return;
    }
    Vector3 n = kCentre.normal;
    const Kernel::Plane_3 below(n.x, n.y, n.z, kCentre.distance), above(-n.x, -n.y, -n.z, -kCentre.distance);
    size_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SurfaceMesh a = source, b = source;
        state.ResumeTiming();
        PMP::clip(a, below, CGAL::parameters::clip_volume(true));
        PMP::clip(b, above, CGAL::parameters::clip_volume(true));
        faces = a.number_of_faces() + b.number_of_faces();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["triangles"] = static_cast<double>(source.number_of_faces());
    state.counters["pieceTriangles"] = static_cast<double>(faces);
}
BENCHMARK(BM_CgalClip)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

// What a breakable object does when it shatters, its hull built on start: two cuts through the
// point, each piece's mesh made for its clone. The hull build is timed on its own below.
void BM_ShatterTwoCuts(benchmark::State& state) {
    Log::SetSilent(true);
    auto mesh = state.range(0) == 0 ? MeshGen::UVSphere(1.0f, 100, 50) : MeshGen::Torus(1.0f, 0.35f, 100, 50);
    const Vector3 point(0.05f, 0.1f, -0.05f);
    const Vector3 normals[2] = {Vector3(0.3f, 1.0f, 0.2f), Vector3(1.0f, -0.2f, 0.4f)};
    PlanarProjection mapping;
    size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto hull = Hull::Build(*mesh, HullType::FastHull);
        state.ResumeTiming();
        auto first = hull->Split(point, normals[0], true, &mapping);
        pieces = 0;
        for (auto& h : {first.first, first.second}) {
            auto second = h->Split(point, normals[1], true, &mapping);
            for (auto& piece : {second.first, second.second})
                if (!piece->IsEmpty()) {
                    benchmark::DoNotOptimize(piece->GetMesh());
                    ++pieces;
                }
        }
    }
    state.counters["triangles"] = static_cast<double>(mesh->triangles().size() / 3);
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ShatterTwoCuts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The hull a breakable object builds from its mesh on start.
void BM_HullBuild(benchmark::State& state) {
    Log::SetSilent(true);
    auto mesh = state.range(0) == 0 ? MeshGen::UVSphere(1.0f, 100, 50) : MeshGen::Torus(1.0f, 0.35f, 100, 50);
    for (auto _ : state) benchmark::DoNotOptimize(Hull::Build(*mesh, HullType::FastHull));
    state.counters["triangles"] = static_cast<double>(mesh->triangles().size() / 3);
}
BENCHMARK(BM_HullBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fb

BENCHMARK_MAIN();
