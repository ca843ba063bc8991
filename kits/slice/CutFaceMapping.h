#pragma once
// Texture coordinates for the faces a cut opens. A mapping is plain data with a pure function, so
// the cut may call it on a worker thread.
#include <span>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "kits/slice/MeshData.h"

namespace fb {

/// The points of one cut's faces (every loop of it), in the cut mesh's space, all in the plane.
struct CutFace {
    std::span<const Vector3> points;
    /// Unit normal of the cutting plane, from the negative towards the positive side. The
    /// negative piece's face looks along it, the positive piece's face against it.
    Vector3 planeNormal;
};

/// What a mapping writes for one piece's face: one entry per point.
struct CutFaceUv {
    std::span<Vector2> uv;
    std::span<Tangent> tangents;
};

/// Maps the points of a cut face to texture coordinates and tangents for both pieces.
class CutFaceMapping {
public:
    virtual ~CutFaceMapping() = default;
    virtual void Map(const CutFace& face, CutFaceUv& negativeSide, CutFaceUv& positiveSide) const = 0;
};

/// Projects the face onto the plane: u and v run along two axes of the plane, in mesh units times
/// `scale`, plus `offset`. Each piece sees its face unmirrored from outside.
struct PlanarProjection : CutFaceMapping {
    /// Texture repeats per mesh unit, > 0.
    float scale = 1.0f;
    Vector2 offset{0.5f, 0.5f};

    PlanarProjection() = default;
    PlanarProjection(float scale_, Vector2 offset_) : scale(scale_), offset(offset_) {}
    void Map(const CutFace& face, CutFaceUv& negativeSide, CutFaceUv& positiveSide) const override;
};

/// Two unit axes u, v of the plane with normal n (unit): Cross(u, v) = n. Chosen from the normal
/// alone, so every cut by the same plane gets the same axes.
void PlaneAxes(Vector3 n, Vector3& u, Vector3& v);

}  // namespace fb
