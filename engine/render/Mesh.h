#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/ResourceIdentity.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {

/// Triangle mesh data on the CPU: positions, normals, colours, UVs and triangles (three indices
/// each, clockwise seen from the front in our left-handed space). Every change bumps version(),
/// which the renderer compares to upload the mesh only in frames in which it changed.
///
/// Triangles may be split into sub-meshes (one material each, in order): triangles() holds all of
/// them back to back, subMesh(i) tells which part belongs to sub-mesh i.
class Mesh {
public:
    std::string name;

    /// A range of triangles(): the first index and the number of indices of one sub-mesh.
    struct SubMeshRange {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    /// Every sub-mesh's indices, back to back.
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(const std::vector<Vector3>& v) {
        vertices_ = v;
        Touch();
    }
    void SetNormals(const std::vector<Vector3>& n) {
        normals_ = n;
        Touch();
    }
    void SetColors(const std::vector<Color>& c) {
        colors_ = c;
        Touch();
    }
    void SetUV(const std::vector<Vector2>& uv) {
        uv_ = uv;
        Touch();
    }
    /// Replaces all triangles with one sub-mesh.
    void SetTriangles(const std::vector<uint32_t>& t);
    /// Replaces the triangles of one sub-mesh (0 <= submesh < subMeshCount()).
    void SetTriangles(const std::vector<uint32_t>& t, int submesh);
    /// The indices of one sub-mesh (a copy; empty when out of range).
    std::vector<uint32_t> GetTriangles(int submesh) const;
    int subMeshCount() const { return static_cast<int>(subMeshStarts_.size()); }
    /// Grows with empty sub-meshes or drops the last ones (at least 1).
    void SetSubMeshCount(int count);
    SubMeshRange subMesh(int submesh) const;
    /// One past the largest index in triangles() (0 when there are none): a mesh is sound when
    /// this is at most vertexCount().
    uint32_t indexBound() const { return indexBound_; }

    /// In-place writers for hot loops: write into the arrays, then call MarkChanged once.
    std::vector<Vector3>& MutableVertices() { return vertices_; }
    std::vector<Vector3>& MutableNormals() { return normals_; }
    std::vector<Color>& MutableColors() { return colors_; }
    std::vector<Vector2>& MutableUV() { return uv_; }
    void MarkChanged() { Touch(); }

    /// Smooth normals from the triangles (area-weighted), without allocating after the first call.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void Clear();

    /// Grows on every change. Values are unique across all meshes, so a mesh assigned from
    /// another never looks unchanged to the renderer by accident.
    uint64_t version() const { return version_; }
    /// Identity of this mesh object for the renderer's GPU buffers: stable for its life, a copy
    /// gets a new one, and ids are never reused.
    uint64_t id() const { return identity_.value; }
    /// A deep copy (a renderer's own mesh instance).
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

    /// Renderer side: while tracking is on, the ids of destroyed meshes are queued (from any
    /// thread) so GPU buffers can be freed on the render thread.
    static void SetDestroyTracking(bool on);
    /// Moves the queued ids into out (appends).
    static void TakeDestroyed(std::vector<uint64_t>& out);

private:
    static ResourceTracker& Tracker();
    static uint64_t NextVersion() { return Tracker().NewVersion(); }
    void Touch() { version_ = NextVersion(); }
    void UpdateIndexBound();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> triangles_;
    std::vector<uint32_t> subMeshStarts_{0};
    uint32_t indexBound_ = 0;
    Bounds bounds_;
    uint64_t version_ = NextVersion();
    ResourceIdentity identity_{Tracker()};
};

}  // namespace fb
