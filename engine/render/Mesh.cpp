/*
 * Edits the index list together with its sub-mesh start offsets, and derives normals and bounds
 * from the vertices. subMeshStarts_ has at least one entry and begins with 0; a sub-mesh ends
 * where the next one starts, and the last ends with triangles_. Edits that change indices also
 * refresh indexBound_ and take a new version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace fb {

ResourceTracker& Mesh::Tracker() {
    // Never destroyed: meshes and textures held by other statics outlive any normal static.
    static ResourceTracker* tracker = new ResourceTracker;
    return *tracker;
}

void Mesh::SetDestroyTracking(bool on) { Tracker().SetTracking(on); }

void Mesh::TakeDestroyed(std::vector<uint64_t>& out) { Tracker().TakeReleased(out); }

void Mesh::UpdateIndexBound() {
    uint32_t bound = 0;
    for (uint32_t i : triangles_) bound = i + 1 > bound ? i + 1 : bound;
    indexBound_ = triangles_.empty() ? 0 : bound;
}

void Mesh::SetTriangles(const std::vector<uint32_t>& t) {
    triangles_ = t;
    subMeshStarts_.assign(1, 0);
    UpdateIndexBound();
    Touch();
}

Mesh::SubMeshRange Mesh::subMesh(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return {};
    uint32_t first = subMeshStarts_[submesh];
    uint32_t end =
        submesh + 1 < subMeshCount() ? subMeshStarts_[submesh + 1] : static_cast<uint32_t>(triangles_.size());
    return {first, end - first};
}

void Mesh::SetTriangles(const std::vector<uint32_t>& t, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) return;
    SubMeshRange r = subMesh(submesh);
    auto at = triangles_.begin() + r.firstIndex;
    // Erasing invalidates the old iterator, so the insertion uses the returned one, which marks
    // where the gap was.
    at = triangles_.erase(at, at + r.indexCount);
    triangles_.insert(at, t.begin(), t.end());
    // Signed because a part can shrink: replacing 6 indices with 3 gives -3, and a following start
    // of 6 becomes 3.
    int64_t shift = static_cast<int64_t>(t.size()) - static_cast<int64_t>(r.indexCount);
    for (int i = submesh + 1; i < subMeshCount(); ++i)
        subMeshStarts_[i] = static_cast<uint32_t>(static_cast<int64_t>(subMeshStarts_[i]) + shift);
    UpdateIndexBound();
    Touch();
}

std::vector<uint32_t> Mesh::GetTriangles(int submesh) const {
    SubMeshRange r = subMesh(submesh);
    return {triangles_.begin() + r.firstIndex, triangles_.begin() + r.firstIndex + r.indexCount};
}

void Mesh::SetSubMeshCount(int count) {
    count = std::max(1, count);
    if (count < subMeshCount()) {
        // The first dropped sub-mesh starts where the kept indices end, so this entry must be read
        // before subMeshStarts_ is cut.
        triangles_.resize(subMeshStarts_[count]);
        subMeshStarts_.resize(count);
        UpdateIndexBound();
    } else {
        // New sub-meshes all start at the end of the list, which makes them empty.
        subMeshStarts_.resize(count, static_cast<uint32_t>(triangles_.size()));
    }
    Touch();
}

void Mesh::RecalculateNormals() {
    normals_.resize(vertices_.size());
    for (auto& n : normals_) n = Vector3::zero();
    size_t nv = vertices_.size();
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Skips triangles that name missing vertices, which would index outside the arrays; the
        // loop condition already drops an incomplete last triangle.
        if (a >= nv || b >= nv || c >= nv) continue;
        // Clockwise winding in a left-handed space: (b-a)x(c-a) points out of the front face.
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger triangles weigh more in the sum.
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) n = n.normalized();
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    subMeshStarts_.assign(1, 0);
    indexBound_ = 0;
    bounds_ = Bounds();
    Touch();
}

}  // namespace fb
