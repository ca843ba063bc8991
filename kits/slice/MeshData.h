#pragma once
// The mesh the cutting kits work on: plain arrays with tangents, no scene objects and no engine
// resources, so a cut can run on a worker thread and hand its result back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {

class Mesh;

/// A unit tangent along +u and the sign w of the bitangent: bitangent = Cross(normal, direction) * w.
struct Tangent {
    Vector3 direction = Vector3::right();
    float w = 1.0f;
};

/// Triangles with one normal, texture coordinate and tangent per vertex (colours optional:
/// empty or one per vertex). Triangles wind clockwise seen from the front, as engine meshes do.
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Tangent> tangents;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;

    bool empty() const { return triangles.empty(); }
    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    /// Empties every array but keeps its storage.
    void Clear();
    /// Enclosed volume (divergence theorem); meaningful for closed meshes.
    double Volume() const;
    Bounds ComputeBounds() const;

    /// Reads an engine mesh: welds positions that lie within a millionth of the mesh's size (so
    /// generator noise at poles and seams does not open the surface), drops triangles that
    /// collapse to a line or point of repeated corners, or that index past the vertices or touch
    /// non-finite positions, and fills missing normals, texture coordinates and tangents.
    /// `dropped`, when given, receives the number of triangles dropped as invalid (not counting
    /// collapsed ones).
    static MeshData FromMesh(const Mesh& mesh, int* dropped = nullptr);
    /// Writes positions, normals, texture coordinates, colours and triangles into an engine mesh
    /// (which has no tangent channel: the renderer derives its frame per pixel) and its bounds.
    void ToMesh(Mesh& out) const;
    std::shared_ptr<Mesh> ToMesh(const std::string& name) const;
};

/// Matches the edges of a surface: twin[k] is the corner that starts the edge from corner k to the
/// next corner of its triangle run the other way (corners at one position count as one point).
/// False when some edge is not shared by exactly two triangles in opposite directions: the surface
/// is not closed, or not consistently wound. `pointId`, when given, receives per vertex the id of
/// its position (the first vertex there).
bool FindTwinEdges(const MeshData& mesh, std::vector<uint32_t>& twin, std::vector<uint32_t>* pointId = nullptr);

/// Snaps every position to the first earlier one within `tolerance` that was not snapped itself;
/// non-finite positions stay as they are.
void WeldPositions(std::vector<Vector3>& positions, float tolerance);

/// Per-vertex tangents from the texture coordinates (area-weighted, orthogonal to the normals).
void ComputeTangents(MeshData& mesh);

}  // namespace fb
