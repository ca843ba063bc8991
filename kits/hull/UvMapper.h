#pragma once
// The component a breakable object carries to say how its cut faces are textured; the shatter
// components fetch it and hand it to Hull::Split.
#include "engine/scene/Component.h"
#include "kits/slice/CutFaceMapping.h"

namespace fb {

/// Maps the points of a cut face to texture coordinates and tangents for both pieces.
class UvMapper : public Component, public CutFaceMapping {};

/// Projects cut faces onto their plane (see PlanarProjection): a texture's detail shows at the
/// same size on every cut, seen unmirrored from either piece.
class PlanarUvMapper : public UvMapper {
public:
    /// Saved with the object.
    PlanarProjection projection;

    void Map(const CutFace& face, CutFaceUv& negativeSide, CutFaceUv& positiveSide) const override {
        projection.Map(face, negativeSide, positiveSide);
    }
};

}  // namespace fb
