#include "toys/pop_it/PopItArt.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/gen/Shapes2D.h"
#include "toys/kit/IconPaint.h"

namespace Game_2::PopItArt {

using namespace fb;

namespace {

Outline HalfDisc(Vector2 c, float r, bool left) {
    Outline o;
    const int n = 40;
    // Counter-clockwise from the top (left half) or from the bottom (right half).
    for (int i = 0; i <= n; ++i) {
        float a = Mathf::PI * ((left ? 0.5f : -0.5f) + static_cast<float>(i) / n);
        o.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return o;
}

}  // namespace

std::shared_ptr<Texture> SchemeIcon(Color a, Color b) {
    const int size = 96;
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    Vector2 c{size * 0.5f, size * 0.5f};
    IconPaint::FillOutline(*tex, HalfDisc(c, size * 0.46f, true), a);
    IconPaint::FillOutline(*tex, HalfDisc(c, size * 0.46f, false), b);
    return tex;
}

// A cup revolved about z: tube wall, then a half-ellipse dome that meets the wall tangentially,
// as a closed shell (outer and inner skins joined by a flat foot ring, with its own vertices so
// the foot's edge stays crisp). No UV seam, so recomputed normals shade as smoothly as these.
std::shared_ptr<Mesh> CellMesh(int segments, int domeRings) {
    struct P {
        float r, z;
    };
    std::vector<P> outer = {{kRadius, kFootZ}};
    std::vector<P> inner;
    for (int j = 0; j < domeRings; ++j) {
        float th = Mathf::PI * 0.5f * static_cast<float>(j) / static_cast<float>(domeRings);
        outer.push_back({kRadius * std::cos(th), kShoulderZ + kDomeHeight * std::sin(th)});
        inner.push_back({(kRadius - kShell) * std::cos(th), kShoulderZ + (kDomeHeight - kShell) * std::sin(th)});
    }
    inner.push_back({kRadius - kShell, kFootZ});  // foot of the inner skin, after the dome rings

    std::vector<Vector3> v;
    std::vector<uint32_t> tris;
    auto ring = [&](P p) {
        uint32_t start = static_cast<uint32_t>(v.size());
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            v.push_back({p.r * std::cos(a), p.r * std::sin(a), p.z});
        }
        return start;
    };
    const Vector3 inside{0, 0, kShoulderZ};  // a point in the hollow: outer faces look away from it
    // Winding from the side a face must look to: away from the hollow (or towards it), or along
    // a fixed axis for the flat rings.
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c, bool outward, Vector3 axis) {
        Vector3 n = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        Vector3 mid = (v[a] + v[b] + v[c]) * (1.0f / 3.0f);
        Vector3 want = axis == Vector3::zero() ? mid - inside : axis;
        if ((Vector3::Dot(n, want) > 0) != outward) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    };
    auto band = [&](uint32_t r0, uint32_t r1, bool outward, Vector3 axis = Vector3::zero()) {
        for (int s = 0; s < segments; ++s) {
            uint32_t s1 = static_cast<uint32_t>((s + 1) % segments);
            tri(r0 + s, r1 + s, r1 + s1, outward, axis);
            tri(r0 + s, r1 + s1, r0 + s1, outward, axis);
        }
    };
    auto cap = [&](uint32_t r, bool outward) {
        auto apex = static_cast<uint32_t>(v.size());
        v.push_back({0, 0, kShoulderZ + (outward ? kDomeHeight : kDomeHeight - kShell)});
        for (int s = 0; s < segments; ++s)
            tri(r + s, apex, r + static_cast<uint32_t>((s + 1) % segments), outward, Vector3::zero());
    };
    std::vector<uint32_t> outerRings, innerRings;
    for (P p : outer) outerRings.push_back(ring(p));
    for (P p : inner) innerRings.push_back(ring(p));
    for (size_t i = 0; i + 1 < outerRings.size(); ++i) band(outerRings[i], outerRings[i + 1], true);
    cap(outerRings.back(), true);
    // Inner skin: foot ring is last in the list, the dome rings run shoulder to top before it.
    band(innerRings.back(), innerRings[0], false);
    for (size_t i = 0; i + 2 < innerRings.size(); ++i) band(innerRings[i], innerRings[i + 1], false);
    cap(innerRings[innerRings.size() - 2], false);
    // A thin flange round the foot, inside the board: it closes the gap between tube and hole,
    // which would otherwise show the background. Flat rings get vertices of their own so their
    // edges stay crisp.
    P flange{kRadius + kFlange, kFootZ};
    uint32_t topIn = ring(outer.front()), topOut = ring(flange);
    band(topIn, topOut, true, Vector3::forward());
    uint32_t underIn = ring(inner.back()), underOut = ring(flange);
    band(underIn, underOut, true, Vector3::back());

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "PopItCell";
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    float s = static_cast<float>(size);
    Color a = Color::Hex(kSchemes[0].a), b = Color::Hex(kSchemes[0].b);
    Outline board = Shapes2D::RoundedRect(s * 0.78f, s * 0.9f, s * 0.12f, 10);
    IconPaint::FillOutline(*tex, Shapes2D::Transformed(board, {1, 1}, {s * 0.515f, s * 0.475f}),
                           Color::Hex(0x6A7AA0, 0.3f));
    IconPaint::FillOutline(*tex, Shapes2D::Transformed(board, {1, 1}, {s * 0.5f, s * 0.5f}), a);
    const int cols = 4, rows = 5;
    float step = s * 0.17f, r = s * 0.068f;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            Vector2 c{s * 0.5f + (col - (cols - 1) * 0.5f) * step, s * 0.5f + ((rows - 1) * 0.5f - row) * step};
            bool pushed = (row * 3 + col * 5) % 7 == 2;
            IconPaint::Dome(*tex, c, r, (row + col) % 2 == 0 ? Color::Lerp(a, Color::white(), 0.12f) : b, pushed);
        }
    return tex;
}

}  // namespace Game_2::PopItArt
