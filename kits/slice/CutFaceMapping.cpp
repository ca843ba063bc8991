#include "kits/slice/CutFaceMapping.h"

#include <cmath>

namespace fb {

void PlaneAxes(Vector3 n, Vector3& u, Vector3& v) {
    // The world axis least aligned with the normal gives a well-conditioned first axis.
    Vector3 a = std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::forward();
    Vector3 c = Vector3::Cross(a, n);
    double len = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
    u = len > 0 ? Vector3(float(c.x / len), float(c.y / len), float(c.z / len)) : Vector3::right();
    v = Vector3::Cross(n, u);
}

void PlanarProjection::Map(const CutFace& face, CutFaceUv& negativeSide, CutFaceUv& positiveSide) const {
    Vector3 u, v;
    PlaneAxes(face.planeNormal, u, v);
    float s = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
    for (size_t i = 0; i < face.points.size(); ++i) {
        Vector3 p = face.points[i];
        float pu = Vector3::Dot(p, u) * s, pv = Vector3::Dot(p, v) * s;
        // Front faces wind clockwise, so seen from outside the negative piece (looking along
        // -n) the plane's u axis runs leftwards: flip it there, and only there, so neither face
        // shows its texture mirrored.
        if (i < negativeSide.uv.size()) negativeSide.uv[i] = {-pu + offset.x, pv + offset.y};
        if (i < positiveSide.uv.size()) positiveSide.uv[i] = {pu + offset.x, pv + offset.y};
        // Bitangent = Cross(normal, tangent) * w runs along +v on both faces.
        if (i < negativeSide.tangents.size()) negativeSide.tangents[i] = {-u, -1.0f};
        if (i < positiveSide.tangents.size()) positiveSide.tangents[i] = {u, -1.0f};
    }
}

}  // namespace fb
