#include "toys/bubble_wrap/BubbleWrapArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_21::BubbleWrapArt {

namespace {

// The popped film's vertex colours (times the bubble material): dim and thin in the middle,
// darker and denser in the creases, white in a ring kPoppedRingWidth either side of kPoppedRingAt
// (a share of the radius), where the burst skin folds at the rim.
constexpr Color kPoppedFilm{0.42f, 0.5f, 0.64f, 0.55f};
constexpr Color kPoppedCrease{0.26f, 0.33f, 0.48f, 0.85f};
constexpr float kPoppedRingAt = 0.93f, kPoppedRingWidth = 0.1f;

// The bubble is a single-surface dome on its film ring; Dome's checks fix bad sizes.
DomeDesc BubbleDome(const BubbleDesc& d) {
    return MeshGen::CheckedDome({d.radius, d.height, d.rimWidth, 0.0f, d.radialSegments, d.rings});
}

std::shared_ptr<Mesh> DomeMesh(const DomeDesc& dome, const char* name) {
    auto mesh = MeshGen::Dome(dome);
    mesh->name = name;
    return mesh;
}

using namespace SynthKit;

// A soft bubble: a watery "plip" whose pitch rises as the bubble rings, like a drop in a glass.
Buf Bubble(Rng& rng, float f0) {
    Buf b(0.16, false);
    AddTone(b,
            {.amp = 1.0f, .freq = f0 * 1.35f, .decay = 0.028f, .attack = 0.0015f, .glide = 0.74f, .glideTime = 0.03f});
    AddTone(b, {.amp = 0.18f, .freq = f0 * 2.7f, .decay = 0.012f, .attack = 0.001f, .glide = 0.8f, .glideTime = 0.02f});
    AddBurst(b, rng, {.amp = 0.15f, .decay = 0.002f, .center = f0 * 3.0f, .q = 1.0f, .kind = Burst::Low});
    Saturate(b, 1.1f);
    FadeTail(b);
    return b;
}

// Bubble wrap giving way: a sharp snap of air with a tiny plastic ring and a pressure thump.
Buf Snap(Rng& rng) {
    Buf b(0.11, false);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.0018f, .center = 2600, .q = 0.9f});
    AddBurst(b, rng, {.amp = 0.5f, .decay = 0.0009f, .center = 6000, .q = 0.8f, .kind = Burst::High});
    AddTone(b, {.amp = 0.35f, .freq = 1250, .decay = 0.009f, .attack = 0.0002f, .glide = 1.2f, .glideTime = 0.002f});
    AddTone(b, {.amp = 0.18f, .freq = 170, .decay = 0.01f, .attack = 0.0008f, .glide = 1.6f, .glideTime = 0.004f});
    Saturate(b, 1.6f);
    FadeTail(b);
    return b;
}

}  // namespace

std::shared_ptr<Mesh> BubbleMesh(const BubbleDesc& desc) {
    auto mesh = DomeMesh(BubbleDome(desc), "Bubble");
    MeshGen::ApplyVertexColor(*mesh, Color::white());
    return mesh;
}

std::shared_ptr<Mesh> PoppedBubbleMesh(const BubbleDesc& desc, uint32_t seed) {
    const DomeDesc p = BubbleDome(desc);
    auto mesh = DomeMesh(p, "PoppedBubble");
    float flatten = Mathf::Clamp01(desc.flatten);
    float crinkle = std::max(0.0f, desc.crinkle);
    Noise::Rng rng(seed);
    float phase = rng.Range(0.0f, 2.0f * Mathf::PI);
    int folds = rng.Range(5, 9);
    std::vector<Vector3> v = mesh->vertices();
    std::vector<Color> colors(v.size(), Color::white());
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3& q = v[i];
        float r = std::hypot(q.x, q.z);
        if (r >= p.radius) continue;  // film and base ring stay where they are, and as they look
        float rr = r / p.radius;
        // Radial folds (the film creases from the middle outwards) on top of blotchy noise,
        // faded out towards the base ring so the popped film stays attached to it.
        float ang = std::atan2(q.x, q.z);
        float folds01 = std::sin(folds * ang + phase + 2.0f * Noise::Perlin(rr * 2.0f, 0.5f, seed)) * rr;
        float blotch = Noise::Fbm(q.x / p.radius * 2.3f, q.z / p.radius * 2.3f, seed ^ 0x5bd1e995u, 3);
        float fade = 1.0f - rr * rr;
        q.y = q.y * flatten + crinkle * p.height * fade * (0.55f * folds01 + 0.45f * blotch);
        // Thin, dim film (the card shows through it), darkest in the creases; the burst skin
        // gathers in a bright ring just inside the rim.
        float crease = Mathf::Clamp01(-folds01 * 1.6f + blotch * 0.4f);
        Color film = Color::Lerp(kPoppedFilm, kPoppedCrease, crease);
        float ring = Mathf::Clamp01(1.0f - std::fabs(rr - kPoppedRingAt) / kPoppedRingWidth);
        colors[i] = Color::Lerp(film, Color::white(), ring);
    }
    mesh->SetVertices(v);
    mesh->SetColors(colors);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "icon_bubble_wrap";
    IconPaint::Tile(*t, Color::Hex(0xD9F5E8), Color::Hex(0xBFE3FF));
    IconPaint::FillShape(
        *t,
        [](Vector2 p) {
            return IconPaint::RoundBox(p, {0.5f, 0.49f}, {0.37f, 0.37f}, 0.08f);
        },
        [](Vector2) { return Color::Hex(0xFFD6E4); });
    const float r = 0.085f;
    int k = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col, ++k) {
            Vector2 c{0.5f + (col - 1.5f + (row % 2 ? 0.25f : -0.25f)) * 0.19f, 0.49f + (1.5f - row) * 0.165f};
            bool flat = k == 6 || k == 13;
            auto circle = [c](float rr) { return [c, rr](Vector2 p) { return IconPaint::Circle(p, c, rr); }; };
            if (flat) {
                // A popped bubble: a pale, wrinkled disc with a few creases.
                IconPaint::FillShape(*t, circle(r), [](Vector2) { return Color(1, 1, 1, 0.45f); });
                for (int s = 0; s < 3; ++s) {
                    float a = 0.6f + s * 2.1f;
                    Vector2 d{std::cos(a) * r * 0.75f, std::sin(a) * r * 0.75f};
                    IconPaint::FillShape(
                        *t, [c, d](Vector2 p) { return IconPaint::Capsule(p, c - d, c + d, 0.006f); },
                        [](Vector2) { return Color(0.55f, 0.7f, 0.85f, 0.7f); });
                }
                continue;
            }
            IconPaint::FillShape(
                *t,
                [c, r](Vector2 p) {
                    return (p - c - Vector2{0.01f, -0.014f}).magnitude() - r;
                },
                [](Vector2) { return Color(0.5f, 0.3f, 0.45f, 0.22f); });
            IconPaint::FillShape(*t, circle(r), [c, r](Vector2 p) {
                float e = Mathf::Clamp01((p - c).magnitude() / r);
                return Color::Lerp(Color(0.93f, 0.98f, 1.0f, 0.55f), Color(0.62f, 0.82f, 0.97f, 0.95f), e * e);
            });
            Vector2 hc = c + Vector2{-0.032f, 0.034f};
            IconPaint::FillShape(
                *t, [hc](Vector2 p) { return (p - hc).magnitude() - 0.02f; },
                [](Vector2) { return Color(1, 1, 1, 0.92f); });
        }
    t->MarkChanged();
    return t;
}

constinit const ClipDef kSnap{"snap", "bubble wrap giving way: a sharp snap of air with a little pressure thump", Snap};
constinit const ClipDef kBubble1{"bubble_1", "soft watery bubble 'plip' with a rising pitch",
                                 [](Rng& r) { return Bubble(r, 620.0f); }};
constinit const ClipDef kBubble2{"bubble_2", "soft watery bubble 'plip' with a rising pitch",
                                 [](Rng& r) { return Bubble(r, 780.0f); }};
constinit const ClipDef kBubble3{"bubble_3", "soft watery bubble 'plip' with a rising pitch",
                                 [](Rng& r) { return Bubble(r, 980.0f); }};

}  // namespace fb::Game_21::BubbleWrapArt
