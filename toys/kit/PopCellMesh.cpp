#include "toys/kit/PopCellMesh.h"

#include <utility>
#include <vector>

namespace fb {

std::shared_ptr<Mesh> PopCellMesh(const DomeDesc& desc, float mirrorY) {
    auto mesh = MeshGen::Dome(desc);
    mesh->name = "PopCell";
    // Turned over through y = 0 and lifted to the mirror plane: y' = mirrorY - y keeps the base
    // ring exactly on the plane (mirrorY - 0), so only dome vertices lie strictly below it.
    std::vector<Vector3> v = mesh->vertices();
    for (Vector3& p : v) p.y = mirrorY - p.y;
    std::vector<uint32_t> t = mesh->triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) std::swap(t[i + 1], t[i + 2]);
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace fb
