#include "toys/hammer/HammerArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_4::HammerArt {

namespace {

// Lathes turn about y; the nail and the hammer head strike along z.
std::shared_ptr<Mesh> AlongZ(std::shared_ptr<Mesh> mesh, const char* name) {
    MeshGen::TransformMesh(*mesh, Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0)));
    mesh->RecalculateBounds();
    mesh->name = name;
    return mesh;
}

float Fract(float x) { return x - std::floor(x); }

}  // namespace

// ---- Models ----

std::shared_ptr<Mesh> RustyNailMesh() {
    const float r = kNailHeadRadius, s = kShankRadius, L = kNailLength;
    // From the crown of the head (y = 0, later z = 0) down the shank to the point; the close
    // pairs of points keep the head's rim crisp under smooth shading.
    const Vector2 profile[] = {
        {0.0f, -0.05f},       {r * 0.55f, -0.035f},   {r * 0.92f, 0.0f}, {r, 0.03f}, {r, 0.13f},
        {r * 0.96f, 0.17f},   {s * 1.35f, 0.22f},     {s * 1.05f, 0.3f}, {s, 0.36f}, {s, L - 0.55f},
        {s * 0.7f, L - 0.3f}, {s * 0.25f, L - 0.08f}, {0.0f, L},
    };
    return AlongZ(MeshGen::Lathe(profile, 20, false), "RustyNail");
}

std::shared_ptr<Mesh> CleanHeadMesh() {
    const float r = kNailHeadRadius, h = kCleanHeadHeight, lip = kDentRadius;
    // The domed steel head, then a thin ring of crushed wood round it where the board took the
    // last blow, flush with the board's face (z = h).
    const Vector2 profile[] = {
        {0.0f, 0.0f},   {r * 0.5f, 0.02f},       {r * 0.85f, 0.06f},       {r * 0.97f, 0.1f}, {r, 0.14f},
        {r, h - 0.03f}, {r + 0.02f, h - 0.012f}, {lip * 0.9f, h - 0.006f}, {lip, h},          {lip * 0.5f, h + 0.01f},
    };
    auto mesh = AlongZ(MeshGen::Lathe(profile, 28, false), "CleanNailHead");
    const Color steel = Color::white(), crushed = Color::Hex(0x7B5234), wood = Color::Hex(0xE2BE8A);
    MeshGen::ApplyVertexColor(*mesh, [&](Vector3 p, Vector3) {
        const float d = std::sqrt(p.x * p.x + p.y * p.y);
        if (d <= r + 0.01f && p.z < h - 0.02f) return steel;
        return Color::Lerp(crushed, wood, Mathf::Clamp01((d - r) / (lip - r)));
    });
    return mesh;
}

std::shared_ptr<Mesh> HammerHeadMesh() {
    // Face at y = 0 (the bottom of the profile), a chamfered rim, a slim waist where the handle's
    // eye sits, a squarer back end.
    const float L = kHammerHeadLength / 1.82f, R = 1.45f;
    const Vector2 profile[] = {
        {0.0f, 0.0f},           {0.34f * R, 0.0f},      {0.42f * R, 0.05f * L}, {0.45f * R, 0.13f * L},
        {0.45f * R, 0.42f * L}, {0.4f * R, 0.56f * L},  {0.37f * R, 0.75f * L}, {0.4f * R, 1.3f * L},
        {0.47f * R, 1.42f * L}, {0.47f * R, 1.72f * L}, {0.43f * R, 1.8f * L},  {0.0f, 1.82f * L},
    };
    auto mesh = MeshGen::Lathe(profile, 32, false);
    // Turned so the face looks along +z, the back end behind it.
    MeshGen::TransformMesh(*mesh, Matrix4x4::Rotate(Quaternion::Euler(-90, 0, 0)));
    mesh->RecalculateBounds();
    mesh->name = "HammerHead";
    return mesh;
}

std::shared_ptr<Mesh> HandleMesh(float length) {
    const Vector2 profile[] = {
        {0.0f, 0.0f},
        {0.2f, 0.0f},
        {0.2f, 0.35f},
        {0.21f, length * 0.4f},
        {0.245f, length * 0.85f},
        {0.255f, length - 0.02f},
        {0.0f, length},
    };
    auto mesh = MeshGen::Lathe(profile, 24, false);
    mesh->name = "HammerHandle";
    return mesh;
}

std::shared_ptr<Mesh> GripMesh(float length) {
    const Vector2 profile[] = {
        {0.0f, 0.0f},
        {0.26f, 0.0f},
        {0.29f, 0.1f},
        {0.28f, length * 0.5f},
        {0.29f, length - 0.34f},
        {0.35f, length - 0.2f},
        {0.34f, length - 0.06f},
        {0.27f, length},
        {0.0f, length + 0.01f},
    };
    auto mesh = MeshGen::Lathe(profile, 24, false);
    mesh->name = "HammerGrip";
    return mesh;
}

// ---- Looks ----

std::shared_ptr<Texture> RustTexture(int size) {
    size = TextureGen::CheckSize(size, "RustTexture");
    TextureGen::Canvas c(size, size);
    const Color steel = Color::Hex(0x8A7A70), rust = Color::Hex(0xB4582B), deep = Color::Hex(0x6A2E16),
                flake = Color::Hex(0xDB8E50);
    c.Each([&](float u, float v) {
        // Patches of rust over the old steel, pitted and flaking; every term tiles.
        float patch = 0.5f + 0.5f * Noise::Fbm(u * 4, v * 4, 401, 5, 4);
        float grain = 0.5f + 0.5f * Noise::Fbm(u * 24, v * 24, 402, 3, 24);
        float pits = Noise::Value(u * 40, v * 40, 403, 40);
        Color col = Color::Lerp(steel, rust, TextureGen::Smooth(0.25f, 0.55f, patch));
        col = Color::Lerp(col, deep, 0.55f * TextureGen::Smooth(0.55f, 0.85f, patch) * grain);
        col = Color::Lerp(col, flake, 0.6f * TextureGen::Smooth(0.72f, 0.9f, grain) * (1 - patch * 0.5f));
        col = Color::Lerp(col, deep * 0.7f, 0.8f * TextureGen::Smooth(0.82f, 0.95f, pits));
        col.a = 1;
        return col;
    });
    return c.Finish("Rust");
}

std::shared_ptr<Texture> PlankTexture(int width, int height, int planks, uint32_t seed) {
    width = TextureGen::CheckSize(width, "PlankTexture");
    height = TextureGen::CheckSize(height, "PlankTexture");
    planks = std::max(1, planks);
    TextureGen::Canvas c(width, height);
    // Work in plank heights: one unit up the texture is one plank, along it `aspect` units.
    const float aspect = static_cast<float>(width) / height * planks * 0.8f;
    const Color light = Color::Hex(0xEDCB94), dark = Color::Hex(0xC68F55), seam = Color::Hex(0x6E4527);
    struct Knot {
        float x, y, r;
    };
    std::vector<float> tone(planks);
    // Each plank's own knots; a pixel looks only at those of its plank.
    std::vector<std::vector<Knot>> knots(planks);
    Noise::Rng rng(seed);
    for (int p = 0; p < planks; ++p) {
        tone[p] = rng.Range(-0.09f, 0.09f);
        int n = rng.Range(1, 3);
        for (int k = 0; k < n; ++k)
            knots[p].push_back({rng.Range(0.05f, 0.95f) * aspect, p + rng.Range(0.3f, 0.7f), rng.Range(0.035f, 0.06f)});
    }
    c.Each([&](float u, float v) {
        const float X = u * aspect, Y = v * planks;
        const int p = std::min(planks - 1, static_cast<int>(Y));
        const float y = Y - p;
        const uint32_t ps = seed + 31u * static_cast<uint32_t>(p);
        // Growth rings along the plank, bent slowly; knots pull them into eyes.
        float bend = Noise::Fbm(X * 0.35f, y * 1.5f, ps, 3);
        float phase = y * 5.0f + bend * 1.6f;
        float knotDark = 0;
        for (const Knot& k : knots[p]) {
            float dx = (X - k.x) * 0.45f, dy = Y - k.y;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > k.r * 6) continue;
            phase += 0.9f * k.r / (d + 0.02f) * 0.35f;
            knotDark = std::max(knotDark, 1.0f - TextureGen::Smooth(k.r * 0.5f, k.r, d));
        }
        float ring = Fract(phase);
        float late = TextureGen::Smooth(0.6f, 0.92f, ring) * (1.0f - TextureGen::Smooth(0.92f, 1.0f, ring));
        float fibre = 0.5f + 0.5f * Noise::Fbm(X * 1.2f, y * 40.0f, ps + 7, 3);
        float t = Mathf::Clamp01(0.62f * late + 0.38f * fibre * fibre + tone[p]);
        Color col = Color::Lerp(light, dark, t);
        col = Color::Lerp(col, Color::Hex(0x9A6234), 0.5f * knotDark);
        // A dark groove where two planks meet, with a soft bevel either side.
        float edge = std::min(y, 1.0f - y) * static_cast<float>(height) / planks;
        col = Color::Lerp(seam, col, TextureGen::Smooth(0.6f, 2.2f, edge));
        col = col * (0.9f + 0.1f * TextureGen::Smooth(2.0f, 10.0f, edge));
        col.a = 1;
        return col;
    });
    return c.Finish("Planks");
}

std::shared_ptr<Texture> HandleTexture(int size) {
    return TextureGen::Wood(size, 47, Color::Hex(0xB87845), Color::Hex(0x7A4220), 9);
}

std::shared_ptr<Texture> PegboardTexture(int size) {
    return TextureGen::PolkaDots(size, Color::Hex(0xD9E8E0), Color::Hex(0xA9C2B7), 8, 0.1f);
}

// ---- Icons ----

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "icon_hammer";
    t->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    Tile(*t, Color::Hex(0xFFE6C7), Color::Hex(0xD8EEE4));
    // The board, two planks.
    FillShape(
        *t,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.33f}, {0.4f, 0.2f}, 0.04f);
        },
        [](Vector2 p) {
            Color c = Color::Lerp(Color::Hex(0xC99057), Color::Hex(0xEBC58E), std::fabs(std::sin(p.y * 60.0f)) * 0.5f);
            return std::fabs(p.y - 0.33f) < 0.006f ? Color::Hex(0x7A4D2A) : c;
        });
    // A driven nail: a clean round head.
    FillShape(
        *t,
        [](Vector2 p) {
            return Circle(p, {0.27f, 0.24f}, 0.05f);
        },
        [](Vector2) { return Color::Hex(0x6E6A6A); });
    FillShape(
        *t,
        [](Vector2 p) {
            return Circle(p, {0.265f, 0.245f}, 0.04f);
        },
        [](Vector2) { return Color::Hex(0xD8DCE2); });
    // A rusty nail standing out of the wood.
    FillShape(
        *t,
        [](Vector2 p) {
            return Capsule(p, {0.62f, 0.2f}, {0.62f, 0.43f}, 0.022f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0x8A3E1C), Color::Hex(0xC4683A), (p.x - 0.6f) * 25.0f); });
    FillShape(
        *t,
        [](Vector2 p) {
            return RoundBox(p, {0.62f, 0.44f}, {0.07f, 0.018f}, 0.015f);
        },
        [](Vector2) { return Color::Hex(0xA5512A); });
    // The hammer, leaning in from the right: handle, grip, steel head with a highlight.
    FillShape(
        *t,
        [](Vector2 p) {
            return Capsule(p, {0.88f, 0.2f}, {0.56f, 0.68f}, 0.035f);
        },
        [](Vector2) { return Color::Hex(0xA8683A); });
    FillShape(
        *t,
        [](Vector2 p) {
            return Capsule(p, {0.9f, 0.17f}, {0.8f, 0.32f}, 0.045f);
        },
        [](Vector2) { return Color::Hex(0xF26B5E); });
    FillShape(
        *t,
        [](Vector2 p) {
            return Capsule(p, {0.38f, 0.59f}, {0.72f, 0.8f}, 0.085f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0x6F7985), Color::Hex(0xC8D0DA), (p.y - 0.55f) * 3.5f); });
    FillShape(
        *t,
        [](Vector2 p) {
            return Capsule(p, {0.42f, 0.65f}, {0.68f, 0.81f}, 0.02f);
        },
        [](Vector2) { return Color(1, 1, 1, 0.55f); });
    t->MarkChanged();
    return t;
}

std::shared_ptr<Texture> PaintCounterIcon(int size) {
    size = std::clamp(size, 16, 512);
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "hammer_counter_icon";
    t->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    FillShape(
        *t,
        [](Vector2 p) {
            return Circle(p, {0.5f, 0.47f}, 0.46f);
        },
        [](Vector2) { return Color::Hex(0x5C5F66); });
    FillShape(
        *t,
        [](Vector2 p) {
            return Circle(p, {0.5f, 0.5f}, 0.42f);
        },
        [](Vector2 p) {
            float d = (p - Vector2{0.38f, 0.64f}).magnitude();
            return Color::Lerp(Color::Hex(0xF4F6F9), Color::Hex(0x9AA1AC), Mathf::Clamp01(d * 1.6f));
        });
    FillShape(
        *t,
        [](Vector2 p) {
            return Circle(p, {0.38f, 0.64f}, 0.09f);
        },
        [](Vector2) { return Color(1, 1, 1, 0.8f); });
    t->MarkChanged();
    return t;
}

// ---- Sounds ----

namespace {

using namespace SynthKit;

// Steel on a nail: a hard tick, the nail's ring (higher and shorter the less of it stands free),
// and the board taking the blow under it (`wood`, 0..1).
Buf NailStrike(Rng& rng, float ring, float ringDecay, float wood) {
    Buf b(0.5, false);
    AddBurst(b, rng, {.amp = 0.85f, .decay = 0.0008f, .center = 5600, .q = 0.8f, .kind = Burst::High});
    const float ratios[] = {1.0f, 1.62f, 2.36f, 3.3f};
    const float amps[] = {0.75f, 0.5f, 0.3f, 0.16f};
    for (int k = 0; k < 4; ++k) {
        const float f = ring * ratios[k];
        const float d = ringDecay / (1.0f + 0.45f * k);
        AddTone(b, {.amp = amps[k], .freq = f, .decay = d, .attack = 0.0002f});
        // A partner a few hertz off: the beating shimmer of struck steel.
        AddTone(b, {.amp = amps[k] * 0.35f, .freq = f * 1.004f, .decay = d * 0.8f, .attack = 0.0002f});
    }
    AddTone(b, {.amp = 0.35f + 0.45f * wood,
                .freq = 120,
                .decay = 0.022f + 0.012f * wood,
                .attack = 0.0008f,
                .glide = 1.8f,
                .glideTime = 0.008f});
    AddTone(b, {.amp = 0.2f + 0.3f * wood, .freq = 540, .decay = 0.02f, .attack = 0.0005f});
    AddBurst(
        b, rng,
        {.amp = 0.25f + 0.3f * wood, .decay = 0.012f, .attack = 0.0005f, .center = 950, .q = 0.8f, .kind = Burst::Low});
    Saturate(b, 1.5f);
    RemoveDc(b);
    FadeTail(b, 0.03);
    return b;
}

// Hammer on bare board: the low body of the plank, its first wooden modes, the scrape of the blow.
Buf BoardThud(Rng& rng) {
    Buf b(0.34, false);
    AddTone(b, {.amp = 1.0f, .freq = 92, .decay = 0.06f, .attack = 0.0015f, .glide = 1.9f, .glideTime = 0.012f});
    const float modes[] = {215, 430, 690, 1010};
    const float amps[] = {0.6f, 0.42f, 0.25f, 0.14f};
    const float decays[] = {0.05f, 0.03f, 0.018f, 0.01f};
    for (int k = 0; k < 4; ++k)
        AddTone(b, {.amp = amps[k], .freq = modes[k] * rng.Range(0.99f, 1.01f), .decay = decays[k], .attack = 0.0006f});
    AddBurst(b, rng, {.amp = 0.55f, .decay = 0.006f, .attack = 0.0004f, .center = 1400, .q = 0.9f});
    AddBurst(b, rng, {.amp = 0.3f, .decay = 0.02f, .attack = 0.001f, .center = 400, .q = 0.7f, .kind = Burst::Low});
    Saturate(b, 1.8f);
    RemoveDc(b);
    FadeTail(b, 0.03);
    return b;
}

}  // namespace

constinit const ClipDef kNailStrikeLow{"nail_strike_low",
                                       "hammer on a nail standing well out: hard tick and a long lower steel ring",
                                       [](Rng& r) { return NailStrike(r, 1650.0f, 0.15f, 0.4f); }};
constinit const ClipDef kNailStrikeMid{"nail_strike_mid", "hammer on a nail halfway in: tick, shorter steel ring",
                                       [](Rng& r) { return NailStrike(r, 2150.0f, 0.11f, 0.65f); }};
constinit const ClipDef kNailStrikeHigh{"nail_strike_high",
                                        "hammer driving a nail home: bright short ring over a solid wooden knock",
                                        [](Rng& r) { return NailStrike(r, 2750.0f, 0.075f, 1.0f); }};
constinit const ClipDef kBoardThud{"board_thud", "hammer on bare wood: dull hollow thud of a plank", BoardThud};

}  // namespace fb::Game_4::HammerArt
