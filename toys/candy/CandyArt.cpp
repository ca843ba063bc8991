#include "toys/candy/CandyArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

namespace Game_15::CandyArt {

using namespace fb;

namespace {

using TextureGen::Canvas;
using TextureGen::Smooth;

constexpr float kTau = 2.0f * Mathf::PI;

float Frac(float x) { return x - std::floor(x); }

// ---- Models ----

constexpr Vector3 kBarSize{2.3f, 0.36f, 1.15f};

// Moves the mesh so its bounds are centred on the origin and squeezes its texture coordinates
// into the skin half of the atlas (a hair short of it, so filtering never reads the inside).
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->RecalculateBounds();
    const Vector3 c = mesh->bounds().center;
    for (Vector3& v : mesh->MutableVertices()) v -= c;
    for (Vector2& t : mesh->MutableUV()) t.y = std::clamp(t.y, 0.0f, 1.0f) * kSkinV * 0.98f;
    mesh->MarkChanged();
    mesh->RecalculateBounds();
    mesh->name = name;
    return mesh;
}

// A solid of revolution about y turned to lie along x.
std::shared_ptr<Mesh> LyingLathe(const std::vector<Vector2>& profile, int segments) {
    auto mesh = MeshGen::Lathe(profile, segments, false);
    MeshGen::TransformMesh(*mesh, Matrix4x4::Rotate(Quaternion::Euler({0, 0, 90})));
    return mesh;
}

// Half an ellipse from the bottom pole to the top pole: radius rx, half height ry.
std::vector<Vector2> Ellipse(float rx, float ry, int rings) {
    std::vector<Vector2> p;
    for (int i = 0; i <= rings; ++i) {
        const float a = -Mathf::PI * 0.5f + Mathf::PI * i / rings;
        p.push_back({i == 0 || i == rings ? 0.0f : rx * std::cos(a), ry * std::sin(a)});
    }
    return p;
}

// A flat disc with a round rim: radius r, thickness 2h.
std::vector<Vector2> Disc(float r, float h, int rimRings) {
    std::vector<Vector2> p{{0, -h}};
    for (int i = 0; i <= rimRings; ++i) {
        const float a = -Mathf::PI * 0.5f + Mathf::PI * i / rimRings;
        p.push_back({r - h + h * std::cos(a), h * std::sin(a)});
    }
    p.push_back({0, h});
    return p;
}

// A stick with round ends: radius r, full length len, along y.
std::vector<Vector2> Rod(float r, float len, int endRings) {
    std::vector<Vector2> p;
    for (int i = 0; i <= endRings; ++i) {
        const float a = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * i / endRings;
        p.push_back({i == 0 ? 0.0f : r * std::cos(a), -len * 0.5f + r + r * std::sin(a)});
    }
    for (int i = 0; i <= endRings; ++i) {
        const float a = Mathf::PI * 0.5f * i / endRings;
        p.push_back({i == endRings ? 0.0f : r * std::cos(a), len * 0.5f - r + r * std::sin(a)});
    }
    return p;
}

// ---- Looks ----

Color Hex(uint32_t c) { return Color::Hex(c); }

// A colour from a cyclic palette at t (0..1 a full turn), blended softly at the seams.
Color Bands(const std::vector<Color>& palette, float t, float softness) {
    const int n = static_cast<int>(palette.size());
    const float x = Frac(t) * n;
    const int i = static_cast<int>(x) % n;
    const float f = x - std::floor(x);
    const float blend = Smooth(1.0f - softness, 1.0f, f);
    return Color::Lerp(palette[i], palette[(i + 1) % n], blend);
}

// A sheen across the skin so glossy candy reads as glossy even in the texture.
Color Glaze(Color c, float amount) { return Color::Lerp(c, Color::white(), std::clamp(amount, 0.0f, 1.0f)); }

// The skin at (u, v), both 0..1 over the skin half.
Color Skin(Kind kind, float u, float v, uint32_t seed) {
    const float grain = Noise::Fbm(u * 12.0f, v * 12.0f, seed, 3, 12, 12);
    switch (kind) {
        case Kind::WrappedSweet: {
            // Cellophane over a raspberry sweet: twisted white stripes, a crinkle sheen.
            const float stripe = Smooth(0.62f, 0.72f, 0.5f + 0.5f * std::sin(kTau * (u * 6.0f + v * 2.0f)));
            Color c = Color::Lerp(Hex(0xFF4F8B), Hex(0xFFF4F8), stripe);
            const float crinkle = Smooth(0.55f, 0.9f, Noise::Value(u * 40.0f, v * 18.0f, seed + 1, 40, 18));
            return Glaze(c, crinkle * 0.35f);
        }
        case Kind::Lollipop: {
            // A spiral of bright bands from the rim (v 0.5) to the middle of each face.
            const float s = std::fabs(v - 0.5f) * 2.0f;
            const std::vector<Color> palette{Hex(0xFF5FA2), Hex(0xFFF2F7), Hex(0xFFD23F),
                                             Hex(0xFFF2F7), Hex(0x3FD6C8), Hex(0xFFF2F7)};
            const float turn = v < 0.5f ? u : 1.0f - u;
            return Glaze(Bands(palette, turn + s * 2.2f, 0.18f), grain * 0.12f);
        }
        case Kind::CandyBall: {
            // A jawbreaker's ribbons running pole to pole with a twist.
            const float t = u * 5.0f + v * 0.8f;
            const std::vector<Color> palette{Hex(0xFF8A3D), Hex(0xFFE45C), Hex(0xFF5E7E), Hex(0x8F7BFF)};
            Color c = Bands(palette, t / 5.0f * 1.0f, 0.2f);
            const float thin = Smooth(0.9f, 0.97f, 0.5f + 0.5f * std::cos(kTau * t));
            return Glaze(Color::Lerp(c, Hex(0xFFFFFF), thin * 0.8f), grain * 0.1f);
        }
        case Kind::ChocolateBar: {
            // Top view: gold foil with a red band over one end, squares of milk chocolate over the rest.
            if (u < 0.36f) {
                const float crinkle = Noise::Fbm(u * 30.0f, v * 22.0f, seed + 2, 3);
                Color foil = Color::Lerp(Hex(0xC9962E), Hex(0xFFE9A3), Smooth(0.35f, 0.75f, crinkle));
                if (u > 0.27f) foil = Color::Lerp(Hex(0xD8283C), Hex(0xFF6E6E), crinkle * 0.5f);
                return foil;
            }
            const float cu = (u - 0.36f) / 0.64f * 3.0f, cv = v * 2.0f;
            const float eu = std::min(Frac(cu), 1.0f - Frac(cu)), ev = std::min(Frac(cv), 1.0f - Frac(cv));
            const float edge = std::min(eu, ev);
            Color c = Color::Lerp(Hex(0x6B3A1F), Hex(0x8C5530), 0.5f + 0.5f * grain);
            // A bevel catching the light on the upper left of each square, a groove between.
            const float bevel = Smooth(0.14f, 0.04f, edge);
            const float lit = Frac(cu) < 0.5f || Frac(cv) > 0.5f ? 0.22f : -0.12f;
            c = Color::Lerp(c, lit > 0 ? Hex(0xB07448) : Hex(0x3E200F), bevel * std::fabs(lit) * 3.0f);
            return Color::Lerp(c, Hex(0x2E170A), Smooth(0.03f, 0.0f, edge));
        }
        case Kind::MintStick: {
            // A peppermint stick: a broad red helix with a thin green one beside it on white.
            const float t = Frac(u * 2.0f + v * 3.0f);
            Color c = Hex(0xFFF9F4);
            c = Color::Lerp(c, Hex(0xE8283C), Smooth(0.02f, 0.0f, std::fabs(t - 0.25f) - 0.11f));
            c = Color::Lerp(c, Hex(0x2DB36B), Smooth(0.015f, 0.0f, std::fabs(t - 0.55f) - 0.035f));
            return Glaze(c, grain * 0.08f);
        }
        case Kind::Gumdrop:
        default: {
            // Lime jelly under a crust of sugar grains.
            Color c = Color::Lerp(Hex(0x4CCB54), Hex(0x9BEA6E), v * 0.6f + grain * 0.3f);
            const float sugar = Smooth(0.72f, 0.8f, Noise::Value(u * 90.0f, v * 40.0f, seed + 3, 90, 40));
            return Color::Lerp(c, Hex(0xF4FFEE), sugar * 0.85f);
        }
    }
}

// The inside at (a, b), 0..1 across the inside half; (0.5, 0.5) is the candy's centre and the
// edges lie InsideReach away. Layers read b as height.
Color Core(Kind kind, float a, float b, uint32_t seed) {
    const float x = (a - 0.5f) * 2.0f, y = (b - 0.5f) * 2.0f;
    const float r = std::sqrt(x * x + y * y) * InsideReach(kind);
    const float grain = Noise::Fbm(a * 10.0f, b * 10.0f, seed + 7, 3);
    switch (kind) {
        case Kind::WrappedSweet: {
            // A raspberry drop with a creamy heart and tiny trapped bubbles.
            Color c = Color::Lerp(Hex(0xFFF0E4), Hex(0xFF8FB4), Smooth(0.12f, 0.3f, r));
            c = Color::Lerp(c, Hex(0xE7386F), Smooth(0.38f, 0.5f, r));
            const float bubble = Smooth(0.86f, 0.92f, Noise::Value(a * 50.0f, b * 50.0f, seed + 8));
            return Color::Lerp(c, Hex(0xFFFFFF), bubble * 0.6f);
        }
        case Kind::Lollipop: {
            const std::vector<Color> palette{Hex(0xFFB3D1), Hex(0xFFF0C2), Hex(0xA9F0E8), Hex(0xFFFFFF)};
            return Bands(palette, r * 4.0f + grain * 0.3f, 0.4f);
        }
        case Kind::CandyBall: {
            // Jawbreaker layers, thin and bright, round a white heart.
            if (r < 0.14f) return Hex(0xFFFDF5);
            const std::vector<Color> palette{Hex(0xFF6F91), Hex(0xFFD84D), Hex(0x62D5FF), Hex(0xB48CFF), Hex(0x7CF29A)};
            return Bands(palette, (r - 0.14f) * 6.5f + grain * 0.05f, 0.25f);
        }
        case Kind::ChocolateBar: {
            // Heights of the bar (half height 0.18): chocolate shell, caramel, nougat with nuts, shell.
            const float h = y * InsideReach(kind);
            if (h < -0.12f || h > 0.13f) return Color::Lerp(Hex(0x5C3119), Hex(0x7A4424), grain);
            if (h < -0.02f) return Color::Lerp(Hex(0xD98B2B), Hex(0xF2B14F), 0.5f + 0.5f * std::sin(a * 40.0f));
            const float nut = Smooth(0.78f, 0.84f, Noise::Value(a * 36.0f, b * 60.0f, seed + 9));
            return Color::Lerp(Color::Lerp(Hex(0xFFF1D8), Hex(0xF3DCB4), grain), Hex(0xB87B43), nut);
        }
        case Kind::MintStick: {
            // White mint with red rays that reach in from the rim.
            const float ang = std::atan2(y, x) / kTau;
            const float ray = Smooth(0.35f, 0.45f, 0.5f + 0.5f * std::cos(kTau * ang * 6.0f)) * Smooth(0.12f, 0.24f, r);
            return Color::Lerp(Hex(0xFFFDF8), Hex(0xF0465A), ray * 0.85f);
        }
        case Kind::Gumdrop:
        default: {
            Color c = Color::Lerp(Hex(0xD8FFC9), Hex(0x5FD45E), Smooth(0.05f, 0.5f, r));
            return Color::Lerp(c, Hex(0xF4FFEE), Smooth(0.52f, 0.6f, r));
        }
    }
}

}  // namespace

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::WrappedSweet:
            return "WrappedSweet";
        case Kind::Lollipop:
            return "Lollipop";
        case Kind::CandyBall:
            return "CandyBall";
        case Kind::ChocolateBar:
            return "ChocolateBar";
        case Kind::MintStick:
            return "MintStick";
        case Kind::Gumdrop:
        default:
            return "Gumdrop";
    }
}

std::shared_ptr<Mesh> CandyMesh(Kind kind) {
    switch (kind) {
        case Kind::WrappedSweet:
            return Finish(LyingLathe(Ellipse(0.58f, 0.82f, 16), 28), Name(kind));
        case Kind::Lollipop:
            return Finish(MeshGen::Lathe(Disc(1.05f, 0.22f, 8), 36, false), Name(kind));
        case Kind::CandyBall:
            return Finish(MeshGen::Lathe(Ellipse(0.72f, 0.72f, 14), 28, false), Name(kind));
        case Kind::ChocolateBar: {
            auto mesh = MeshGen::RoundedBox(kBarSize, 0.07f, 2);
            // Seen from above: the foil end at -x, the squares across the rest.
            const auto& p = mesh->vertices();
            std::vector<Vector2> uv(p.size());
            for (size_t i = 0; i < p.size(); ++i) uv[i] = {p[i].x / kBarSize.x + 0.5f, p[i].z / kBarSize.z + 0.5f};
            mesh->SetUV(uv);
            return Finish(mesh, Name(kind));
        }
        case Kind::MintStick:
            return Finish(LyingLathe(Rod(0.27f, 2.4f, 5), 24), Name(kind));
        case Kind::Gumdrop:
        default: {
            const std::vector<Vector2> profile{{0, 0},         {0.6f, 0},     {0.66f, 0.06f}, {0.64f, 0.32f},
                                               {0.56f, 0.62f}, {0.4f, 0.84f}, {0.2f, 0.95f},  {0, 0.98f}};
            return Finish(MeshGen::Lathe(profile, 28, false), Name(kind));
        }
    }
}

std::shared_ptr<Texture> CandyTexture(Kind kind, int size) {
    size = TextureGen::CheckSize(size, "candy look");
    const uint32_t seed = 40 + static_cast<uint32_t>(kind);
    Canvas canvas(size, size * 2);
    canvas.Each([&](float u, float v) {
        if (v < kSkinV) return Skin(kind, u, v / kSkinV, seed);
        return Core(kind, u, (v - kSkinV) / (1.0f - kSkinV), seed);
    });
    auto tex = canvas.Finish(Name(kind));
    // The inside is reached by clamped coordinates; repeating would bleed the skin into it.
    tex->wrap = TextureWrap::Clamp;
    return tex;
}

float Gloss(Kind kind) {
    switch (kind) {
        case Kind::ChocolateBar:
            return 0.45f;
        case Kind::Gumdrop:
            return 0.3f;
        default:
            return 0.92f;
    }
}

InsideStyle Inside(Kind kind) { return kind == Kind::ChocolateBar ? InsideStyle::Layers : InsideStyle::Rings; }

float InsideReach(Kind kind) {
    switch (kind) {
        case Kind::WrappedSweet:
            return 0.85f;
        case Kind::Lollipop:
            return 1.05f;
        case Kind::CandyBall:
            return 0.72f;
        case Kind::ChocolateBar:
            return 0.2f;
        case Kind::MintStick:
            return 0.3f;
        case Kind::Gumdrop:
        default:
            return 0.66f;
    }
}

std::vector<TrimDef> Trims(Kind kind) {
    if (kind == Kind::WrappedSweet) {
        // Pleated cellophane fans twisted off both ends.
        const std::vector<Vector2> fan{{0, 0},         {0.16f, 0.02f}, {0.1f, 0.16f}, {0.22f, 0.36f},
                                       {0.42f, 0.58f}, {0.47f, 0.66f}, {0, 0.68f}};
        auto mesh = MeshGen::Lathe(fan, 12, true);
        mesh->name = "Twist";
        const Color pink = Hex(0xFF6FA0);
        return {{"TwistLeft", mesh, pink, 0.95f, {-0.78f, 0, 0}, {0, 0, 90}},
                {"TwistRight", mesh, pink, 0.95f, {0.78f, 0, 0}, {0, 0, -90}}};
    }
    if (kind == Kind::Lollipop) {
        auto mesh = MeshGen::Cylinder(0.085f, 2.0f, 14, 1, true);
        mesh->name = "Stick";
        return {{"Stick", mesh, Hex(0xFFFDF6), 0.2f, {1.9f, 0, 0}, {0, 0, 90}}};
    }
    return {};
}

std::shared_ptr<Mesh> HammerHeadMesh() {
    // A round mallet head across the handle, its faces chamfered.
    const float r = kHammerHeadRadius, h = kHammerHeadLength * 0.5f;
    const std::vector<Vector2> profile{{0, -h}, {r - 0.1f, -h}, {r, -h + 0.1f}, {r, h - 0.1f}, {r - 0.1f, h}, {0, h}};
    auto mesh = MeshGen::Lathe(profile, 32, false);
    mesh->name = "HammerHead";
    return mesh;
}

std::shared_ptr<Mesh> HammerHandleMesh() {
    // Slim at the neck, fuller towards the hand, along +z from the pivot.
    const std::vector<Vector2> profile{{0, 0},        {0.2f, 0.02f},         {0.24f, 0.3f},    {0.22f, 2.5f},
                                       {0.17f, 5.6f}, {0.16f, kHammerReach}, {0, kHammerReach}};
    auto mesh = MeshGen::Lathe(profile, 16, false);
    MeshGen::TransformMesh(*mesh, Matrix4x4::Rotate(Quaternion::Euler({90, 0, 0})));
    mesh->name = "HammerHandle";
    return mesh;
}

std::shared_ptr<Mesh> HammerBandMesh() {
    auto mesh = MeshGen::Torus(0.3f, 0.07f, 24, 8);
    mesh->name = "HammerBand";
    return mesh;
}

std::shared_ptr<Mesh> PestleMesh() {
    // Broad round foot, waist, and a long grip ending in a knob.
    const float f = kPestleFoot;
    const std::vector<Vector2> profile{{0, 0},
                                       {f * 0.55f, 0.02f},
                                       {f * 0.85f, 0.12f},
                                       {f, 0.36f},
                                       {f * 0.95f, 0.7f},
                                       {f * 0.7f, 1.2f},
                                       {0.34f, 2.1f},
                                       {0.3f, 3.6f},
                                       {0.36f, 4.2f},
                                       {0.33f, 4.45f},
                                       {0.18f, kPestleHeight - 0.02f},
                                       {0, kPestleHeight}};
    auto mesh = MeshGen::Lathe(profile, 32, false);
    mesh->name = "Pestle";
    return mesh;
}

std::shared_ptr<Texture> HandleTexture(int size) {
    return TextureGen::Wood(TextureGen::CheckSize(size, "hammer handle"), 15, Hex(0xE9B779), Hex(0xB9773E), 9);
}

std::shared_ptr<Texture> SteelTexture(int size) {
    size = TextureGen::CheckSize(size, "hammer head");
    Canvas canvas(size, size);
    canvas.Each([](float u, float v) {
        const float brush = Noise::Value(u * 3.0f, v * 160.0f, 71, 3, 160);
        return Color::Lerp(Hex(0x9AA3AF), Hex(0xE4E9F0), 0.35f + 0.5f * brush);
    });
    return canvas.Finish("HammerSteel");
}

std::shared_ptr<Texture> StoneTexture(int size) {
    size = TextureGen::CheckSize(size, "pestle stone");
    Canvas canvas(size, size);
    canvas.Each([](float u, float v) {
        const float n = Noise::Fbm(u * 8.0f, v * 8.0f, 72, 4, 8, 8);
        Color c = Color::Lerp(Hex(0x6F6A78), Hex(0xA29CAB), n);
        const float speck = Noise::Value(u * 120.0f, v * 120.0f, 73, 120, 120);
        c = Color::Lerp(c, Hex(0x34303A), Smooth(0.82f, 0.9f, speck));
        return Color::Lerp(c, Hex(0xF2EEE8), Smooth(0.9f, 0.96f, 1.0f - speck) * 0.6f);
    });
    return canvas.Finish("PestleStone");
}

std::shared_ptr<Texture> BoardTexture(int size) {
    size = TextureGen::CheckSize(size, "stone board");
    Canvas canvas(size, size);
    canvas.Each([](float u, float v) {
        // Pale pink marble: soft clouds and a few thin, faint veins; quiet under bright candy.
        const float cloud = Noise::Fbm(u * 3.0f, v * 3.0f, 74, 4, 3, 3);
        Color c = Color::Lerp(Hex(0xF6E4EC), Hex(0xFFF8FB), Smooth(0.3f, 0.7f, cloud));
        const float warp = Noise::Fbm(u * 2.0f, v * 2.0f, 76, 3, 2, 2);
        const float vein = std::fabs(std::sin((u * 2.0f + v + 1.2f * warp) * kTau));
        c = Color::Lerp(c, Hex(0xE2C8DA), Smooth(0.04f, 0.0f, vein) * 0.25f);
        return c;
    });
    return canvas.Finish("CandyBoard");
}

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "CandyIcon";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    const Color top = Hex(0xFFE3F1), bottom = Hex(0xD8E8FF);
    Tile(*tex, bottom, top);
    // The lollipop: its stick, then a spiral of bands.
    FillShape(
        *tex,
        [](Vector2 p) {
            return Capsule(p, {0.36f, 0.34f}, {0.2f, 0.1f}, 0.025f);
        },
        [](Vector2) { return Hex(0xFFFDF6); });
    const Vector2 c{0.4f, 0.4f};
    FillShape(
        *tex, [c](Vector2 p) { return Circle(p, c, 0.2f); },
        [c](Vector2 p) {
            const Vector2 d = p - c;
            const float t = std::atan2(d.y, d.x) / kTau + d.magnitude() * 9.0f;
            const std::vector<Color> palette{Hex(0xFF5FA2), Hex(0xFFF2F7), Hex(0xFFD23F), Hex(0xFFF2F7)};
            return Bands(palette, t, 0.2f);
        });
    // Broken candy: a few bright shards with pale cut faces.
    const Vector2 shards[] = {{0.7f, 0.18f}, {0.84f, 0.3f}, {0.66f, 0.34f}};
    const uint32_t shardColors[] = {0xFF8A3D, 0x8F7BFF, 0xFF5E7E};
    for (int i = 0; i < 3; ++i) {
        const Vector2 s = shards[i];
        FillShape(
            *tex,
            [s](Vector2 p) {
                return RoundBox(p, s, {0.075f, 0.05f}, 0.016f);
            },
            [&, i](Vector2 p) {
                return Color::Lerp(Hex(shardColors[i]), Hex(0xFFF4E8), p.y > shards[i].y + 0.01f ? 0.7f : 0.0f);
            });
    }
    // The hammer: handle from the upper right, steel head over the lollipop.
    FillShape(
        *tex,
        [](Vector2 p) {
            return Capsule(p, {0.9f, 0.9f}, {0.62f, 0.62f}, 0.04f);
        },
        [](Vector2 p) { return Color::Lerp(Hex(0xB9773E), Hex(0xE9B779), p.x - 0.3f); });
    FillShape(
        *tex,
        [](Vector2 p) {
            return Capsule(p, {0.5f, 0.76f}, {0.76f, 0.5f}, 0.085f);
        },
        [](Vector2 p) { return Color::Lerp(Hex(0x8E97A3), Hex(0xEEF2F7), (p.y - p.x) * 2.0f + 0.6f); });
    return tex;
}

// ---- Sounds ----

namespace {

using SynthKit::AddBurst;
using SynthKit::AddTone;
using SynthKit::Buf;
using SynthKit::Burst;
using SynthKit::Rng;

// Sugar glass snapping: a sharp high snap over a small hollow knock, glints of the brittle candy
// ringing, then a crumble of tiny cracks that thins out. `pitch` moves the whole take.
Buf Crack(Rng& rng, float pitch, double length) {
    Buf b(length, false);
    AddBurst(
        b, rng,
        {.amp = 1.0f, .decay = 0.0022f, .attack = 0.0002f, .center = 4300 * pitch, .q = 0.8f, .kind = Burst::High});
    AddBurst(b, rng, {.amp = 0.5f, .decay = 0.006f, .attack = 0.0003f, .center = 1600 * pitch, .q = 1.1f});
    AddTone(
        b, {.amp = 0.32f, .freq = 240 * pitch, .decay = 0.014f, .attack = 0.0005f, .glide = 1.6f, .glideTime = 0.004f});
    for (int k = 0; k < 5; ++k)
        AddTone(b, {.start = rng.Range(0.0f, 0.02f),
                    .amp = rng.Range(0.06f, 0.14f),
                    .freq = rng.Range(3200, 7600) * pitch,
                    .decay = rng.Range(0.008f, 0.025f),
                    .attack = 0.0002f});
    const double end = length * 0.7;
    double t = 0.005;
    while (t < end) {
        const float life = static_cast<float>(1.0 - t / end);
        AddBurst(b, rng,
                 {.start = t,
                  .amp = rng.Range(0.2f, 0.65f) * life,
                  .decay = rng.Range(0.0005f, 0.002f),
                  .center = rng.Range(2200, 8500) * pitch,
                  .q = rng.Range(1.2f, 3.0f)});
        // Cracks come thick, then sparser as the pieces come apart.
        t += rng.Range(0.002f, 0.008f) + 0.07 * t;
    }
    SynthKit::Saturate(b, 1.3f);
    SynthKit::FadeTail(b);
    return b;
}

// A heavy tool landing on stone: a low dull thunk, a stony click, a short rattle of the board.
Buf ToolKnock(Rng& rng) {
    Buf b(0.34, false);
    AddTone(b, {.amp = 1.0f, .freq = 92, .decay = 0.055f, .attack = 0.001f, .glide = 1.8f, .glideTime = 0.012f});
    AddTone(b, {.amp = 0.45f, .freq = 290, .decay = 0.022f, .attack = 0.0006f, .glide = 1.3f, .glideTime = 0.004f});
    AddTone(b, {.amp = 0.18f, .freq = 1180, .decay = 0.012f, .attack = 0.0004f});
    AddBurst(b, rng, {.amp = 0.8f, .decay = 0.012f, .attack = 0.0006f, .center = 650, .q = 0.8f, .kind = Burst::Low});
    AddBurst(b, rng, {.amp = 0.35f, .decay = 0.0016f, .center = 3200, .q = 1.0f});
    SynthKit::Saturate(b, 1.8f);
    SynthKit::RemoveDc(b);
    SynthKit::FadeTail(b, 0.03);
    return b;
}

}  // namespace

constinit const ClipDef kCrack1{"candy_crack_1", "sugar candy snapping: sharp snap, glints, thinning crumble",
                                [](Rng& r) { return Crack(r, 1.0f, 0.3); }};
constinit const ClipDef kCrack2{"candy_crack_2", "sugar candy snapping, a brighter shorter take",
                                [](Rng& r) { return Crack(r, 1.18f, 0.24); }};
constinit const ClipDef kCrack3{"candy_crack_3", "sugar candy snapping, a deeper longer take",
                                [](Rng& r) { return Crack(r, 0.86f, 0.36); }};
constinit const ClipDef kToolKnock{"candy_tool_knock", "heavy tool landing on a stone board: low thunk and click",
                                   ToolKnock};

}  // namespace Game_15::CandyArt
