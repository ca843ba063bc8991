/*
 * Turns a render mesh into checked collision data and describes it to the physics code. SetMesh
 * cooks the triangles once and reports a structural change; FillWorldShape then passes on a
 * pointer to that result with the object's pose and scale, so no vertices are copied per request.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/CookedMesh.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

namespace fb {

namespace physics_detail {

std::shared_ptr<const CookedMesh> CookMesh(const Mesh& mesh, const std::string& ownerName) {
    auto m = std::make_shared<CookedMesh>();
    const auto& verts = mesh.vertices();
    const auto& tris = mesh.triangles();
    m->vertices = verts;
    std::vector<bool> bad(verts.size(), false);
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vector3& v = verts[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            bad[i] = true;
            // A non-finite vertex is zeroed but keeps its slot, because removing it would shift
            // the indices after it. Its triangles are dropped below.
            m->vertices[i] = Vector3::zero();
        }
    }
    size_t n = tris.size() / 3;
    // One or two leftover indices count as one dropped triangle: 8 indices give 2 triangles and 1
    // dropped.
    size_t dropped = tris.size() % 3 ? 1 : 0;
    m->indices.reserve(n * 3);
    m->sourceTriangle.reserve(n);
    bool first = true;
    for (size_t t = 0; t < n; ++t) {
        uint32_t a = tris[t * 3], b = tris[t * 3 + 1], c = tris[t * 3 + 2];
        // The range checks must come first, since they guard the lookups in bad.
        if (a >= verts.size() || b >= verts.size() || c >= verts.size() || bad[a] || bad[b] || bad[c]) {
            ++dropped;
            continue;
        }
        for (uint32_t i : {a, b, c}) {
            m->indices.push_back(static_cast<int>(i));
            if (first) {
                // The first kept vertex seeds the box, so the default box at the origin does not
                // widen it. Vertices that no kept triangle uses do not count.
                m->bounds.SetMinMax(verts[i], verts[i]);
                first = false;
            } else {
                m->bounds.Encapsulate(verts[i]);
            }
        }
        // When triangle 1 of 3 is dropped, the map holds 0 and 2.
        m->sourceTriangle.push_back(static_cast<int>(t));
    }
    if (dropped)
        Log::Warning("MeshCollider on '" + ownerName + "': " + std::to_string(dropped) +
                     " triangles refer to missing or invalid vertices and were left out.");
    if (m->indices.empty()) return nullptr;
    // UVs are looked up by vertex index, so a list of another length cannot be used.
    if (mesh.uv().size() == verts.size()) m->uv = mesh.uv();
    return m;
}

}  // namespace physics_detail

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    cooked_ = mesh_ ? physics_detail::CookMesh(*mesh_, name()) : nullptr;
    ShapeChanged(true);
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged(true);
}

void MeshCollider::FillWorldShape(physics_detail::WorldShape& out) const {
    const Transform& t = transform();
    out.kind = physics_detail::ShapeKind::Mesh;
    out.center = t.position();
    out.rotation = t.rotation();
    out.scale = t.lossyScale();
    // A non-owning pointer, null without a usable mesh; it must not outlive the cooked copy held
    // here.
    out.mesh = cooked_.get();
    out.convex = convex_;
}

}  // namespace fb
