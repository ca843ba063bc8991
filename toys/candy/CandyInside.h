#pragma once
// How a candy's cut faces are textured: every cut shows the inside half of the candy's atlas
// (CandyArt), as rings centred on where the candy's middle falls on the cut, or as layers stacked
// by height (a filled chocolate bar). Coordinates stay inside that half, so a cut never shows the
// skin.
#include "engine/math/Vector3.h"
#include "kits/hull/UvMapper.h"

namespace Game_15 {

class CandyInside : public fb::UvMapper {
public:
    enum class Style { Rings, Layers };
    // Saved with the object, so the pieces cut the same way.
    Style style = Style::Rings;
    /// Distance from the candy's centre (mesh units) that reaches the edge of the inside half.
    float reach = 1.0f;
    /// The candy's centre in mesh space (pieces keep their parent's frame, so it stays put).
    fb::Vector3 centre;

    void Map(const fb::CutFace& face, fb::CutFaceUv& negativeSide, fb::CutFaceUv& positiveSide) const override;
};

}  // namespace Game_15
