#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {

/// Triangle mesh data on the CPU: positions, normals, colours, UVs and triangles (three indices
/// each, clockwise seen from the front in our left-handed space). Every change bumps version(),
/// which the renderer compares to upload the mesh only in frames in which it changed.
class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(const std::vector<Vector3>& v) { vertices_ = v; Touch(); }
    void SetNormals(const std::vector<Vector3>& n) { normals_ = n; Touch(); }
    void SetColors(const std::vector<Color>& c) { colors_ = c; Touch(); }
    void SetUV(const std::vector<Vector2>& uv) { uv_ = uv; Touch(); }
    void SetTriangles(const std::vector<uint32_t>& t) { triangles_ = t; Touch(); }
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

    uint64_t version() const { return version_; }
    /// A deep copy (a renderer's own mesh instance).
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

private:
    void Touch() { ++version_; }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace fb
