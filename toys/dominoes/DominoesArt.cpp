#include "toys/dominoes/DominoesArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_8::DominoesArt {

namespace {

// Pip spots of a half face in units of the grid step, for 0 to 6 pips.
struct Spot {
    float x, y;
};
std::vector<Spot> Pips(int n) {
    switch (std::clamp(n, 0, 6)) {
        case 1:
            return {{0, 0}};
        case 2:
            return {{-1, 1}, {1, -1}};
        case 3:
            return {{-1, 1}, {0, 0}, {1, -1}};
        case 4:
            return {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        case 5:
            return {{-1, 1}, {1, 1}, {0, 0}, {-1, -1}, {1, -1}};
        case 6:
            return {{-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}};
        default:
            return {};
    }
}

}  // namespace

std::shared_ptr<Mesh> DominoMesh(Color body, int top, int bottom) {
    const Vector3 s = kDominoSize;
    auto bodyMesh = MeshGen::RoundedBox(s, 0.03f, 3);
    MeshGen::ApplyVertexColor(*bodyMesh, body);
    std::vector<MeshPart> parts{{bodyMesh}};

    const Color white = Color::Hex(0xFFFDF8);
    // Pips and bar stand a hair proud of the flat face, so they never flicker into it.
    const float face = s.z * 0.5f + 0.0015f;
    const float step = s.x * 0.27f;
    auto pip = MeshGen::Cylinder(s.x * 0.07f, 0.004f, 14, 1, true);
    MeshGen::ApplyVertexColor(*pip, white);
    auto bar = MeshGen::RoundedBox({s.x * 0.78f, 0.014f, 0.004f}, 0.002f, 1);
    MeshGen::ApplyVertexColor(*bar, white);
    for (float side : {-1.0f, 1.0f}) {
        // The cylinder stands along y; turned a quarter about x it faces ±z.
        const Quaternion faceOut = Quaternion::Euler({90, 0, 0});
        parts.push_back({bar, Matrix4x4::Translate({0, 0, side * face})});
        for (int half = 0; half < 2; ++half) {
            const float cy = (half == 0 ? 1.0f : -1.0f) * s.y * 0.25f;
            for (const Spot& p : Pips(half == 0 ? top : bottom))
                parts.push_back(
                    {pip, Matrix4x4::TRS({p.x * step * side, cy + p.y * step, side * face}, faceOut, Vector3::one())});
        }
    }
    auto mesh = MeshGen::Combine(parts);
    mesh->name = "Domino";
    return mesh;
}

std::shared_ptr<Mesh> BallMesh() {
    auto mesh = MeshGen::UVSphere(kBallRadius, 28, 14);
    mesh->name = "Ball";
    return mesh;
}

std::shared_ptr<Texture> TableTexture(int size) {
    return TextureGen::Wood(size, 808u, Color::Hex(0xF4DDBE), Color::Hex(0xE0B98F), 16);
}

std::shared_ptr<Texture> PaintIcon(int size) {
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    using namespace IconPaint;
    // The table line the dominoes stand on.
    FillShape(
        *tex,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.17f}, {0.45f, 0.035f}, 0.03f);
        },
        [](Vector2) { return Color::Hex(0xD9AE82); });
    // A wave running to the right: the first ones lean on their neighbours, the rest still stand.
    const float leanDeg[] = {40, 26, 12, 0, 0};
    const Vector2 half{0.05f, 0.2f};
    for (int i = 0; i < 5; ++i) {
        const float lean = leanDeg[i] * 3.14159265f / 180.0f;
        // Tipping turns a domino about the right corner of its foot.
        const Vector2 pivot{0.16f + i * 0.17f + half.x, 0.205f};
        const float c = std::cos(lean), sn = std::sin(lean);
        const Color body = Color::Hex(kPalette[(i * 2) % 8]);
        auto local = [=](Vector2 p) {
            const Vector2 d{p.x - pivot.x, p.y - pivot.y};
            const Vector2 r{d.x * c - d.y * sn, d.x * sn + d.y * c};
            return Vector2{r.x + half.x, r.y - half.y};
        };
        FillShape(
            *tex,
            [=](Vector2 p) {
                return RoundBox(local(p), {0, 0}, half, 0.025f);
            },
            [=](Vector2 p) {
                const Vector2 q = local(p);
                // White bar and pips on the pastel face.
                const Color white = Color::Hex(0xFFFDF8);
                if (std::fabs(q.y) < 0.009f && std::fabs(q.x) < half.x * 0.7f) return white;
                for (float cy : {-half.y * 0.5f, half.y * 0.5f})
                    if (Circle(q, {0, cy}, 0.018f) < 0) return white;
                // A soft shade down the right edge gives the tile its thickness.
                return q.x > half.x * 0.55f ? Color(body.r * 0.86f, body.g * 0.86f, body.b * 0.86f, 1.0f) : body;
            });
    }
    return tex;
}

std::shared_ptr<Texture> ResetIcon(int size) {
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    using namespace IconPaint;
    const Color ink = Color::Hex(0x7A6AB8);
    const Vector2 c{0.5f, 0.5f};
    const float r = 0.26f, w = 0.05f;
    // A ring open at the upper right (10°..80°); a chevron at its lower end points on clockwise.
    const float a1 = 0.17f;
    const Vector2 end{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
    const Vector2 along{std::sin(a1), -std::cos(a1)};
    const Vector2 out{std::cos(a1), std::sin(a1)};
    const Vector2 tip{end.x + along.x * 0.07f, end.y + along.y * 0.07f};
    const Vector2 armOut{end.x - along.x * 0.05f + out.x * 0.1f, end.y - along.y * 0.05f + out.y * 0.1f};
    const Vector2 armIn{end.x - along.x * 0.05f - out.x * 0.1f, end.y - along.y * 0.05f - out.y * 0.1f};
    FillShape(
        *tex,
        [=](Vector2 p) {
            const Vector2 d{p.x - c.x, p.y - c.y};
            float ring = std::fabs(std::sqrt(d.x * d.x + d.y * d.y) - r) - w;
            const float a = std::atan2(d.y, d.x);
            if (a > a1 && a < 1.4f) ring = std::max(ring, 0.02f);
            const float head = std::min(Capsule(p, tip, armOut, w), Capsule(p, tip, armIn, w));
            return std::min(ring, head);
        },
        [=](Vector2) { return ink; });
    return tex;
}

namespace {

using namespace SynthKit;

// Two hard tiles meeting: a very short bright click, the tile's first few stiff modes ringing for
// a few milliseconds, and a small hollow knock of the table under it.
Buf Clack(Rng& rng, float f0, float brightness) {
    Buf b(0.16, false);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.0009f, .attack = 0.0001f, .center = 4200 * brightness, .q = 0.9f});
    const float ratios[] = {1.0f, 1.62f, 2.37f, 3.41f};
    const float amps[] = {0.8f, 0.5f, 0.32f, 0.2f};
    const float decays[] = {0.018f, 0.011f, 0.007f, 0.004f};
    for (int k = 0; k < 4; ++k)
        AddTone(b, {.amp = amps[k],
                    .freq = f0 * ratios[k] * rng.Range(0.985f, 1.015f),
                    .decay = decays[k],
                    .attack = 0.0002f});
    AddTone(b,
            {.amp = 0.35f, .freq = f0 * 0.28f, .decay = 0.025f, .attack = 0.0008f, .glide = 1.3f, .glideTime = 0.004f});
    AddBurst(b, rng, {.start = 0.0006, .amp = 0.25f, .decay = 0.006f, .center = 900, .q = 0.8f, .kind = Burst::Low});
    Saturate(b, 1.3f);
    RemoveDc(b);
    FadeTail(b);
    return b;
}

// Setting the run up: a dozen soft ticks hurrying up in pitch, each a tiny clack, fading in and out.
Buf SetUp(Rng& rng) {
    Buf b(0.7, true);
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const double t = 0.02 + 0.5 * (1.0 - std::pow(1.0 - i / double(n), 1.4));
        const float env = std::sin(static_cast<float>(kPi) * (i + 0.5f) / n);
        const float f = 1400.0f * std::pow(1.06f, static_cast<float>(i)) * rng.Range(0.98f, 1.02f);
        const float pan = -0.6f + 1.2f * i / (n - 1);
        AddTone(b, {.start = t, .amp = 0.6f * env, .freq = f, .decay = 0.01f, .attack = 0.0003f, .pan = pan});
        AddTone(b, {.start = t, .amp = 0.3f * env, .freq = f * 1.62f, .decay = 0.005f, .attack = 0.0002f, .pan = pan});
        AddBurst(b, rng, {.start = t, .amp = 0.4f * env, .decay = 0.0008f, .center = 3800, .q = 1.0f, .pan = pan});
    }
    Saturate(b, 1.1f);
    RemoveDc(b);
    FadeTail(b, 0.03);
    return b;
}

}  // namespace

constinit const ClipDef kClack1{"domino_clack_1", "two hard tiles striking: bright click, short hollow body",
                                [](Rng& r) { return Clack(r, 1650.0f, 1.0f); }};
constinit const ClipDef kClack2{"domino_clack_2", "two hard tiles striking, a little lower and duller",
                                [](Rng& r) { return Clack(r, 1420.0f, 0.85f); }};
constinit const ClipDef kClack3{"domino_clack_3", "two hard tiles striking, a little higher and brighter",
                                [](Rng& r) { return Clack(r, 1900.0f, 1.15f); }};
constinit const ClipDef kSetUp{"domino_set_up", "the run set up again: a ripple of soft ticks rising in pitch", SetUp};

}  // namespace fb::Game_8::DominoesArt
