#include "toys/painting/PaintingArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/gen/Noise.h"
#include "toys/kit/IconPaint.h"

namespace Game_13::PaintingArt {

using namespace fb;

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Steps round the mug and round the handle's tube.
constexpr int kAround = 96;
constexpr int kTubeAround = 24, kTubeAlong = 40;
// The foot's outer fillet, the inner fillet and the floor's thickness.
constexpr float kFoot = 0.16f, kInnerFillet = 0.12f, kFloor = 0.14f;
// Margin between the parts on the texture, so a stamp at one part's edge stays off the next.
constexpr float kGap = 0.02f;
// The discs under the mug and on its floor are never in view: they get less of the texture.
constexpr float kHiddenRate = 0.25f;
// The handle: an arc through the right of an ellipse in the x-y plane, a flattened tube round it.
constexpr float kHandleCx = kMugRadius + 0.04f, kHandleCy = 1.1f, kHandleA = 0.52f, kHandleB = 0.6f;
constexpr float kTubeOut = 0.065f, kTubeSide = 0.085f;

// One point of the mug's profile (radius, height), its outward normal and where it lies along v.
struct ProfilePoint {
    Vector2 p, n;
    float v;
};

struct Profile {
    std::vector<ProfilePoint> points;
    MugLayout layout{};
};

// From the middle of the underside, out, up the wall, over the rim, down the inside, to the
// middle of the floor.
Profile MakeProfile() {
    const float R = kMugRadius, H = kMugHeight, t = kMugWall;
    std::vector<Vector2> pts;
    std::vector<float> rate;  // of the segment that ends at each point
    auto line = [&](Vector2 to, int steps, float r) {
        const Vector2 from = pts.back();
        for (int i = 1; i <= steps; ++i)
            pts.push_back(from + (to - from) * (static_cast<float>(i) / steps)), rate.push_back(r);
    };
    auto arc = [&](Vector2 centre, float radius, float a0, float a1, int steps) {
        for (int i = 1; i <= steps; ++i) {
            const float a = Mathf::Deg2Rad * (a0 + (a1 - a0) * static_cast<float>(i) / steps);
            pts.push_back(centre + Vector2{std::cos(a), std::sin(a)} * radius), rate.push_back(1.0f);
        }
    };
    pts.push_back({0, 0});
    rate.push_back(0);
    line({R - kFoot, 0}, 6, kHiddenRate);
    arc({R - kFoot, kFoot}, kFoot, -90, 0, 8);
    const size_t wallStart = pts.size() - 1;
    line({R, H - t * 0.5f}, 6, 1.0f);
    const size_t rimStart = pts.size() - 1;
    arc({R - t * 0.5f, H - t * 0.5f}, t * 0.5f, 0, 180, 10);
    line({R - t, kFloor + kInnerFillet}, 6, 1.0f);
    arc({R - t - kInnerFillet, kFloor + kInnerFillet}, kInnerFillet, 0, -90, 6);
    line({0, kFloor}, 6, kHiddenRate);

    Profile out;
    MugLayout& L = out.layout;
    L.uvPerUnit = 1.0f / (kTwoPi * R);
    float v = kGap;
    const size_t n = pts.size();
    out.points.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) v += (pts[i] - pts[i - 1]).magnitude() * L.uvPerUnit * rate[i];
        // Normal: the segments' outward sides averaged; (dy, -dr) is outward for this direction.
        Vector2 sum{0, 0};
        for (size_t k : {i > 0 ? i - 1 : i, i + 1 < n ? i : i}) {
            if (k + 1 >= n) continue;
            const Vector2 d = pts[k + 1] - pts[k];
            sum = sum + Vector2{d.y, -d.x}.normalized();
        }
        out.points[i] = {pts[i], sum.normalized(), v};
    }
    L.wallBottomV = out.points[wallStart].v;
    L.rimV = out.points[rimStart].v;
    L.insideEndV = v;
    L.handleV0 = v + kGap;
    L.handleU0 = kGap;
    return out;
}

// The handle's path at parameter a (radians), and its length from the lower end to the upper.
constexpr float kHandleEnd = 98.0f;  // degrees each side of the right: the ends sink into the wall
Vector2 HandleAt(float a) { return {kHandleCx + kHandleA * std::cos(a), kHandleCy + kHandleB * std::sin(a)}; }
float TubePerimeter() {
    // Ramanujan's approximation for the ellipse of the tube's section.
    const float a = kTubeOut, b = kTubeSide, h = (a - b) * (a - b) / ((a + b) * (a + b));
    return Mathf::PI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

}  // namespace

MugLayout Layout() {
    static const MugLayout layout = [] {
        MugLayout L = MakeProfile().layout;
        float length = 0;
        for (int i = 1; i <= kTubeAlong; ++i) {
            const float a0 = Mathf::Deg2Rad * (-kHandleEnd + 2 * kHandleEnd * (i - 1) / kTubeAlong);
            const float a1 = Mathf::Deg2Rad * (-kHandleEnd + 2 * kHandleEnd * i / kTubeAlong);
            length += (HandleAt(a1) - HandleAt(a0)).magnitude();
        }
        L.handleU1 = L.handleU0 + length * L.uvPerUnit;
        L.handleV1 = L.handleV0 + TubePerimeter() * L.uvPerUnit;
        return L;
    }();
    return layout;
}

std::shared_ptr<Mesh> MugMesh() {
    const Profile profile = MakeProfile();
    const MugLayout L = Layout();
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;
    const int rows = static_cast<int>(profile.points.size());
    pos.reserve(static_cast<size_t>(rows) * (kAround + 1) + (kTubeAlong + 1) * (kTubeAround + 1));
    // Round the axis: u = 0 at the back (+z), rising through the left, the front and the right,
    // so seen from the front the texture is not mirrored and the seam is out of sight.
    for (const ProfilePoint& q : profile.points)
        for (int i = 0; i <= kAround; ++i) {
            const float u = static_cast<float>(i) / kAround, phi = u * kTwoPi;
            const float s = -std::sin(phi), c = std::cos(phi);
            pos.push_back({q.p.x * s, q.p.y, q.p.x * c});
            nrm.push_back(Vector3{q.n.x * s, q.n.y, q.n.x * c}.normalized());
            uv.push_back({u, q.v});
        }
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, bool skipAB, bool skipCD) {
        if (!skipAB) tris.insert(tris.end(), {a, c, b});
        if (!skipCD) tris.insert(tris.end(), {b, c, d});
    };
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i < kAround; ++i) {
            const auto a = static_cast<uint32_t>(j * (kAround + 1) + i), c = a + kAround + 1;
            // On the axis two corners meet: only one triangle of that quad has an area.
            quad(a, a + 1, c, c + 1, profile.points[j].p.x == 0, profile.points[j + 1].p.x == 0);
        }

    // The handle: rings along the path, each an ellipse across it; its seam faces the mug.
    const auto base = static_cast<uint32_t>(pos.size());
    const float perimeter = TubePerimeter();
    float along = 0;
    Vector2 last = HandleAt(-kHandleEnd * Mathf::Deg2Rad);
    for (int k = 0; k <= kTubeAlong; ++k) {
        const float a = Mathf::Deg2Rad * (-kHandleEnd + 2 * kHandleEnd * k / kTubeAlong);
        const Vector2 p = HandleAt(a);
        along += (p - last).magnitude();
        last = p;
        const Vector2 tangent = Vector2{-kHandleA * std::sin(a), kHandleB * std::cos(a)}.normalized();
        const Vector3 out{tangent.y, -tangent.x, 0}, side{0, 0, 1};
        for (int i = 0; i <= kTubeAround; ++i) {
            const float b = Mathf::PI + kTwoPi * static_cast<float>(i) / kTubeAround;
            const float cb = std::cos(b), sb = std::sin(b);
            pos.push_back(Vector3{p.x, p.y, 0} + out * (kTubeOut * cb) + side * (kTubeSide * sb));
            nrm.push_back((out * (cb / kTubeOut) + side * (sb / kTubeSide)).normalized());
            uv.push_back({L.handleU0 + along * L.uvPerUnit,
                          L.handleV0 + perimeter * L.uvPerUnit * static_cast<float>(i) / kTubeAround});
        }
    }
    for (int k = 0; k < kTubeAlong; ++k)
        for (int i = 0; i < kTubeAround; ++i) {
            const auto a = base + static_cast<uint32_t>(k * (kTubeAround + 1) + i), c = a + kTubeAround + 1;
            quad(a, a + 1, c, c + 1, false, false);
        }
    // Each triangle turned so its front faces the way its normals point.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3 f = Vector3::Cross(pos[tris[t + 1]] - pos[tris[t]], pos[tris[t + 2]] - pos[tris[t]]);
        if (Vector3::Dot(f, nrm[tris[t]] + nrm[tris[t + 1]] + nrm[tris[t + 2]]) < 0)
            std::swap(tris[t + 1], tris[t + 2]);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Mug";
    mesh->SetVertices(pos);
    mesh->SetNormals(nrm);
    mesh->SetUV(uv);
    mesh->SetTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Texture> GlazeTexture(int size) {
    size = std::clamp(size, 16, 4096);
    const MugLayout L = Layout();
    auto tex = std::make_shared<Texture>(size, size, Color::white());
    tex->name = "MugGlaze";
    tex->wrap = TextureWrap::Clamp;
    const Color glaze = Color::Hex(0xFBF8F2), blue = Color::Hex(0x5B8FD6);
    // The rim is blue, with a thin blue line a little below it on the outside.
    const float lineTop = L.rimV - 0.026f, lineBottom = lineTop - 0.006f;
    auto& px = tex->MutablePixels();
    // A faint mottle, as a real glaze has (a level up or down; too faint to show through paint):
    // one row of it, laid down shifted on each row, in whole bytes, keeps a 1024² glaze within a
    // millisecond or two of the build frame.
    constexpr int kStep[4] = {-1, 0, 0, 1};
    std::vector<int8_t> mottle(static_cast<size_t>(size) * 2);
    for (size_t i = 0; i < mottle.size(); ++i)
        mottle[i] = static_cast<int8_t>(kStep[Noise::Hash(static_cast<int>(i), 0, 17) & 3]);
    for (int y = 0; y < size; ++y) {
        const float v = (y + 0.5f) / size;
        const float rim =
            Mathf::Clamp01((v - L.rimV) * size + 0.5f) * Mathf::Clamp01((L.rimV + 0.03f - v) * size + 0.5f);
        const float line = Mathf::Clamp01((v - lineBottom) * size + 0.5f) * Mathf::Clamp01((lineTop - v) * size + 0.5f);
        const Color row = Color::Lerp(glaze, blue, std::max(rim, line));
        const int r = Texture::ToByte(row.r), g = Texture::ToByte(row.g), b = Texture::ToByte(row.b);
        const int8_t* n = mottle.data() + (static_cast<size_t>(y) * 7919u) % static_cast<size_t>(size);
        uint8_t* p = &px[static_cast<size_t>(y) * size * 4];
        for (int x = 0; x < size; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(std::clamp(r + n[x], 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(g + n[x], 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(b + n[x], 0, 255));
            p[3] = 255;
        }
    }
    tex->MarkChanged();
    return tex;
}

namespace {

std::shared_ptr<Texture> Face(int size, const char* name) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = name;
    tex->wrap = TextureWrap::Clamp;
    return tex;
}

// A round white face: the button's own disc, drawn into the picture so it keeps its edge.
void WhiteFace(Texture& tex) {
    IconPaint::FillShape(
        tex,
        [](Vector2 p) {
            return IconPaint::Circle(p, {0.5f, 0.5f}, 0.49f);
        },
        [](Vector2 p) { return Color::Lerp(Color::white(), Color::Hex(0xEEF0F6), Mathf::Clamp01(0.5f - p.y)); });
}

// Lit from the upper left like the scene: lighter there, darker at the lower right, a glint.
Color Glossy(Color base, Vector2 p, Vector2 centre, float radius) {
    const Vector2 d = (p - centre) * (1.0f / radius);
    const float shade = 1.0f - 0.18f * Mathf::Clamp01(0.5f * (d.x - d.y) + 0.3f);
    const Vector2 g = d - Vector2{-0.35f, 0.4f};
    const float glint = std::exp(-(g.x * g.x + g.y * g.y) * 14.0f) * 0.6f;
    return Color::Lerp(base * shade, Color::white(), glint).WithAlpha(1.0f);
}

Vector2 Rotate(Vector2 p, Vector2 centre, float degrees) {
    const float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    const Vector2 d = p - centre;
    return centre + Vector2{c * d.x - s * d.y, s * d.x + c * d.y};
}

}  // namespace

std::shared_ptr<Texture> PaintDropIcon(Color color, int size) {
    auto tex = Face(size, "PaintDropIcon");
    WhiteFace(*tex);
    const Vector2 c{0.5f, 0.49f};
    // A drop: a disc with a rounded point on top.
    auto drop = [c](Vector2 p) {
        return std::min(IconPaint::Circle(p, c, 0.27f),
                        IconPaint::Capsule(p, c + Vector2{0, 0.1f}, c + Vector2{0, 0.2f}, 0.1f));
    };
    IconPaint::FillShape(
        *tex,
        [&](Vector2 p) {
            return drop(p + Vector2{-0.012f, 0.02f});
        },
        [](Vector2) { return Color(0, 0, 0, 0.12f); });
    IconPaint::FillShape(*tex, drop, [&](Vector2 p) { return Glossy(color, p, c, 0.27f); });
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> EraserIcon(int size) {
    auto tex = Face(size, "EraserIcon");
    WhiteFace(*tex);
    const Vector2 c{0.5f, 0.5f};
    auto block = [c](Vector2 p) { return IconPaint::RoundBox(Rotate(p, c, 35.0f), c, {0.3f, 0.14f}, 0.05f); };
    IconPaint::FillShape(
        *tex,
        [&](Vector2 p) {
            return block(p + Vector2{-0.012f, 0.02f});
        },
        [](Vector2) { return Color(0, 0, 0, 0.12f); });
    IconPaint::FillShape(*tex, block, [&](Vector2 p) {
        const Vector2 q = Rotate(p, c, 35.0f);
        // Rubber at the working end, a blue paper sleeve over the rest.
        const Color base = q.x < c.x - 0.05f ? Color::Hex(0xFF9EB8) : Color::Hex(0x5B8FD6);
        const float shade = 1.0f - 0.25f * Mathf::Clamp01((c.y - q.y) / 0.14f);
        return (base * shade).WithAlpha(1.0f);
    });
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> BrushSizeIcon(float fraction, int size) {
    auto tex = Face(size, "BrushSizeIcon");
    WhiteFace(*tex);
    const Vector2 c{0.5f, 0.5f};
    const float r = 0.5f * std::clamp(fraction, 0.04f, 0.9f);
    IconPaint::FillShape(
        *tex, [&](Vector2 p) { return IconPaint::Circle(p, c, r); },
        [&](Vector2 p) { return Glossy(Color::Hex(0x3B3F4A), p, c, r); });
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    auto tex = Face(size, "PaintingIcon");
    const Color top = Color::Hex(0xDCD2FF), bottom = Color::Hex(0xFFE3D6);
    // A rounded tile with a soft gradient.
    IconPaint::FillShape(
        *tex,
        [](Vector2 p) {
            return IconPaint::RoundBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.18f);
        },
        [&](Vector2 p) { return Color::Lerp(bottom, top, p.y); });
    // The mug: its shadow, the handle, the body, the rim and the inside.
    const Vector2 body{0.46f, 0.47f}, half{0.22f, 0.25f};
    auto bodyShape = [&](Vector2 p) { return IconPaint::RoundBox(p, body, half, 0.06f); };
    auto handle = [&](Vector2 p) {
        const float ring = std::fabs(IconPaint::Circle(p, {body.x + half.x, body.y}, 0.12f)) - 0.035f;
        return std::max(ring, body.x + half.x - 0.02f - p.x);
    };
    IconPaint::FillShape(
        *tex,
        [&](Vector2 p) {
            return IconPaint::RoundBox(p, {body.x + 0.03f, body.y - half.y}, {0.3f, 0.035f}, 0.035f);
        },
        [](Vector2) { return Color(0.35f, 0.25f, 0.5f, 0.18f); });
    IconPaint::FillShape(*tex, handle,
                         [](Vector2 p) { return Color::Lerp(Color::Hex(0xE6E2EA), Color::white(), p.y); });
    IconPaint::FillShape(*tex, bodyShape, [&](Vector2 p) {
        // Round: lighter on the left, shaded towards the right edge.
        const float x = (p.x - body.x) / half.x;
        const float light = 1.0f - 0.16f * Mathf::Clamp01(x * 0.8f + 0.25f) - 0.06f * Mathf::Clamp01(-x - 0.7f) * 3.0f;
        return (Color::Hex(0xFBF8F2) * light).WithAlpha(1.0f);
    });
    // Strokes of paint across the body, clipped to it.
    struct Stroke {
        Vector2 a, b;
        float r;
        uint32_t color;
    };
    const Stroke strokes[] = {{{0.27f, 0.58f}, {0.6f, 0.64f}, 0.045f, 0xFF6B6B},
                              {{0.3f, 0.45f}, {0.62f, 0.4f}, 0.04f, 0xFFD43B},
                              {{0.3f, 0.3f}, {0.5f, 0.34f}, 0.035f, 0x4DABF7}};
    for (const Stroke& s : strokes)
        IconPaint::FillShape(
            *tex, [&](Vector2 p) { return std::max(IconPaint::Capsule(p, s.a, s.b, s.r), bodyShape(p) + 0.01f); },
            [&](Vector2 p) {
                const float x = (p.x - body.x) / half.x;
                return (Color::Hex(s.color) * (1.0f - 0.14f * Mathf::Clamp01(x * 0.8f + 0.25f))).WithAlpha(1.0f);
            });
    // Rim and inside, seen a little from above.
    auto rim = [&](Vector2 p) {
        const Vector2 d{(p.x - body.x) / half.x, (p.y - body.y - half.y) / 0.05f};
        return (std::sqrt(d.x * d.x + d.y * d.y) - 1.0f) * 0.05f;
    };
    IconPaint::FillShape(*tex, rim, [](Vector2) { return Color::Hex(0x5B8FD6); });
    IconPaint::FillShape(
        *tex, [&](Vector2 p) { return rim(p) + 0.012f; },
        [&](Vector2 p) {
            return Color::Lerp(Color::Hex(0xD9D4DE), Color::Hex(0xF4F1EC), (p.y - body.y - half.y) / 0.05f + 0.5f);
        });
    tex->MarkChanged();
    return tex;
}

namespace {

using namespace SynthKit;

// A brush dragged over glaze: a bright bristly hiss that swells with each back-and-forth stroke,
// over a soft body, with the grain of single bristles catching.
Buf ScratchLoop(Rng& rng) {
    const double L = 2.0, X = 0.25;
    Buf b(L + X, true);
    Svf hl, hr, body;
    OnePole smooth(30);
    float drag = 0;
    for (int i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Five strokes in the loop; each pushes then eases off.
        const double phase = std::fmod(t * 2.5, 1.0);
        const float stroke = static_cast<float>(0.45 + 0.55 * std::sin(kPi * phase));
        // A slowly wandering pressure, so no two strokes sound the same.
        drag = smooth.Lp(rng.Noise() * 6.0f);
        const float level = stroke * (0.85f + 0.15f * std::clamp(drag, -1.0f, 1.0f));
        const float centre = static_cast<float>(3200 + 900 * std::sin(kTwoPi * 2.5 * t));
        const float bl = body.Run(rng.Noise(), 700, 0.7f).bp * 0.35f;
        b.l[i] = level * (hl.Run(rng.Noise(), centre, 0.9f).bp + bl);
        b.r[i] = level * (hr.Run(rng.Noise(), centre * 1.06f, 0.9f).bp + bl);
    }
    Normalise(b, 0.4f);
    for (int k = 0; k < 140; ++k)
        AddBurst(b, rng,
                 {.start = rng.Range(0.0f, static_cast<float>(L + X - 0.01)),
                  .amp = rng.Range(0.08f, 0.3f),
                  .decay = rng.Range(0.0015f, 0.005f),
                  .center = rng.Range(4500, 8000),
                  .q = 1.5f,
                  .pan = rng.Range(-0.6f, 0.6f)});
    RemoveDc(b);
    FoldLoop(b, X);
    Saturate(b, 1.2f);
    return b;
}

}  // namespace

constinit const ClipDef kScratchLoop{
    "paint_scratch_loop", "a brush dragged over glazed ceramic: soft bristly hiss in strokes (2 s loop)", ScratchLoop};

}  // namespace Game_13::PaintingArt
