#include "toys/candy/CandyInside.h"

#include <algorithm>
#include <cmath>

#include "toys/candy/CandyArt.h"

using namespace fb;

namespace Game_15 {

void CandyInside::Map(const CutFace& face, CutFaceUv& negativeSide, CutFaceUv& positiveSide) const {
    Vector3 u, v;
    PlaneAxes(face.planeNormal, u, v);
    const float r = reach > 1e-4f && std::isfinite(reach) ? reach : 1.0f;
    // Half a texture width per reach across, half the inside's height per reach up.
    const float su = 0.5f / r, sv = 0.5f * (1.0f - CandyArt::kSkinV) / r;
    const float vMid = CandyArt::kSkinV + 0.5f * (1.0f - CandyArt::kSkinV);
    const float vLow = CandyArt::kSkinV + 0.01f, vHigh = 0.995f;
    for (size_t i = 0; i < face.points.size(); ++i) {
        const Vector3 p = face.points[i] - centre;
        const float pu = Vector3::Dot(p, u);
        const float pv = style == Style::Layers ? p.y : Vector3::Dot(p, v);
        const float nu = std::clamp(0.5f - pu * su, 0.005f, 0.995f), pu2 = std::clamp(0.5f + pu * su, 0.005f, 0.995f);
        const float vv = std::clamp(vMid + pv * sv, vLow, vHigh);
        // Seen from outside each piece the u axis runs opposite ways; flipping it on the negative
        // side keeps both faces unmirrored (as the planar projection does).
        if (i < negativeSide.uv.size()) negativeSide.uv[i] = {nu, vv};
        if (i < positiveSide.uv.size()) positiveSide.uv[i] = {pu2, vv};
        if (i < negativeSide.tangents.size()) negativeSide.tangents[i] = {-u, -1.0f};
        if (i < positiveSide.tangents.size()) positiveSide.tangents[i] = {u, -1.0f};
    }
}

}  // namespace Game_15
