#include "toys/seeds/SeedsArt.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/Shapes2D.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

namespace Game_5::SeedsArt {

using namespace fb;

namespace {

using TextureGen::Canvas;
using TextureGen::Smooth;

// ---- Shapes ----

constexpr float kMelonR = 1.8f;    // the half-disc slice
constexpr float kPapayaA = 0.85f;  // half width
constexpr float kPapayaB = 1.5f;   // half height
constexpr float kPomR = 1.45f;
// Its six-sided outline reaches down to kPomR less 1.5 % straight below the middle.
constexpr float kPomCentre = kPomR * 0.985f;
// The papaya's seed hollow: an ellipse round this centre.
constexpr Vector2 kCavityCentre{0.0f, 1.5f};
constexpr Vector2 kCavityHalf{0.32f, 0.92f};

// The papaya is wider below its middle: half width at height s (-1 bottom .. 1 top) of the ellipse.
float PapayaWidth(float s) { return kPapayaA * (1.0f - 0.16f * s); }
// The pomegranate is a little six-sided.
float PomRadius(float angle) { return kPomR * (1.0f + 0.015f * std::cos(6.0f * angle)); }

Outline FaceOutline(Fruit fruit) {
    Outline o;
    constexpr int kSteps = 96;
    switch (fruit) {
        case Fruit::Watermelon:
            // The arc below, clockwise from the left end of the flat top; the top closes it.
            for (int i = 0; i <= kSteps; ++i) {
                const float a = Mathf::PI + Mathf::PI * i / kSteps;
                o.push_back({kMelonR * std::cos(a), kMelonR + kMelonR * std::sin(a)});
            }
            break;
        case Fruit::Papaya:
            for (int i = 0; i < kSteps; ++i) {
                const float a = 2.0f * Mathf::PI * i / kSteps;
                const float s = std::sin(a);
                o.push_back({PapayaWidth(s) * std::cos(a), kPapayaB + kPapayaB * s});
            }
            break;
        case Fruit::Pomegranate:
        default:
            for (int i = 0; i < kSteps; ++i) {
                const float a = 2.0f * Mathf::PI * i / kSteps;
                const float r = PomRadius(a);
                o.push_back({r * std::cos(a), kPomCentre + r * std::sin(a)});
            }
            break;
    }
    return o;
}

void FaceBounds(Fruit fruit, Vector2& lo, Vector2& hi) {
    switch (fruit) {
        case Fruit::Watermelon:
            lo = {-kMelonR, 0.0f};
            hi = {kMelonR, kMelonR};
            return;
        case Fruit::Papaya:
            lo = {-kPapayaA * 1.2f, 0.0f};
            hi = {kPapayaA * 1.2f, 2.0f * kPapayaB};
            return;
        case Fruit::Pomegranate:
        default:
            lo = {-kPomR * 1.05f, -0.05f * kPomR};
            hi = {kPomR * 1.05f, 2.0f * kPomR};
            return;
    }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const std::string& name) {
    mesh->name = name;
    mesh->RecalculateBounds();
    return mesh;
}

// A unit sphere whose front half is pressed flat onto the face plane and which is then shaped by
// `shape` (x, y from the unit sphere to fruit space) and `depth` (how far the back bulges).
std::shared_ptr<Mesh> RoundBack(const std::function<Vector2(float x, float y)>& shape, float depth) {
    auto mesh = MeshGen::UVSphere(1.0f, 48, 32);
    for (Vector3& v : mesh->MutableVertices()) {
        const Vector2 p = shape(v.x, v.y);
        v = {p.x, p.y, std::max(v.z, 0.0f) * depth + 0.004f};
    }
    mesh->MarkChanged();
    mesh->RecalculateNormals();
    return mesh;
}

// A slab behind the face: the outline's walls from the face plane back to `depth`, each wall
// flat-shaded, closed at the back by a fan from `middle` (the outline is star-shaped about it).
std::shared_ptr<Mesh> Prism(const Outline& outline, Vector2 middle, float depth) {
    std::vector<Vector3> p, n;
    std::vector<uint32_t> tri;
    // Adds a triangle wound clockwise seen from the side its normal points to.
    auto face = [&](uint32_t a, uint32_t b, uint32_t c, Vector3 normal) {
        if (Vector3::Dot(Vector3::Cross(p[b] - p[a], p[c] - p[a]), normal) >= 0)
            tri.insert(tri.end(), {a, b, c});
        else
            tri.insert(tri.end(), {a, c, b});
    };
    constexpr float kGap = 0.004f;  // just behind the face, so the two never fight
    const size_t count = outline.size();
    for (size_t i = 0; i < count; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % count];
        const Vector2 along = (b - a).normalized();
        Vector3 normal{along.y, -along.x, 0.0f};
        const Vector2 mid = (a + b) * 0.5f - middle;
        if (normal.x * mid.x + normal.y * mid.y < 0) normal = -normal;
        const uint32_t base = static_cast<uint32_t>(p.size());
        for (Vector3 v :
             {Vector3{a.x, a.y, kGap}, Vector3{b.x, b.y, kGap}, Vector3{b.x, b.y, depth}, Vector3{a.x, a.y, depth}}) {
            p.push_back(v);
            n.push_back(normal);
        }
        face(base, base + 1, base + 2, normal);
        face(base, base + 2, base + 3, normal);
    }
    const uint32_t centre = static_cast<uint32_t>(p.size());
    p.push_back({middle.x, middle.y, depth});
    n.push_back({0, 0, 1});
    for (size_t i = 0; i < count; ++i) {
        p.push_back({outline[i].x, outline[i].y, depth});
        n.push_back({0, 0, 1});
    }
    for (uint32_t i = 0; i < count; ++i)
        face(centre, centre + 1 + i, centre + 1 + (i + 1) % static_cast<uint32_t>(count), {0, 0, 1});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(p);
    mesh->SetNormals(n);
    mesh->SetUV(std::vector<Vector2>(p.size(), Vector2{0.5f, 0.5f}));
    mesh->SetTriangles(tri);
    return mesh;
}

// The rind of the pomegranate's crown: a short flared tube with a ragged lip.
std::shared_ptr<Mesh> Crown() {
    std::vector<Vector2> profile;
    for (int i = 0; i <= 8; ++i) {
        const float t = i / 8.0f;
        profile.push_back({0.2f + 0.12f * t * t, 0.45f * t});
    }
    auto mesh = MeshGen::Lathe(profile, 24, false);
    for (Vector3& v : mesh->MutableVertices()) {
        // Six sepals: the lip rises in points.
        if (v.y > 0.3f) {
            const float a = std::atan2(v.z, v.x);
            v.y += 0.08f * std::pow(std::fabs(std::cos(3.0f * a)), 4.0f);
        }
    }
    mesh->MarkChanged();
    return mesh;
}

// ---- Looks ----

// Colour of the cut face at (x, y) in fruit space.
Color FaceColor(Fruit fruit, float x, float y, uint32_t seed) {
    const float grain = Noise::Fbm(x * 5.0f + 11.0f, y * 5.0f + 11.0f, seed, 4);
    const float fine = Noise::Value(x * 60.0f, y * 60.0f, seed + 1);
    switch (fruit) {
        case Fruit::Watermelon: {
            const float r = std::sqrt(x * x + (y - kMelonR) * (y - kMelonR)) / kMelonR;
            const float angle = std::atan2(y - kMelonR, x);
            // Deep red heart, paler towards the rind, with fibres running out from the middle and
            // bright wet crystals.
            Color c = Color::Lerp(Color::Hex(0xE42A3C), Color::Hex(0xF4646A), Smooth(0.2f, 0.84f, r));
            const float fibre = Noise::Value(angle * 40.0f, r * 3.0f, seed + 2);
            c = Color::Lerp(c, Color::Hex(0xC61E33), fibre * 0.25f + grain * 0.1f);
            c = Color::Lerp(c, Color::Hex(0xFFB3B5), Smooth(0.8f, 0.98f, fine) * 0.5f * Smooth(0.86f, 0.6f, r));
            c = Color::Lerp(c, Color::Hex(0xF7E6CF), Smooth(0.84f, 0.9f, r));
            c = Color::Lerp(c, Color::Hex(0xBFDB8E), Smooth(0.91f, 0.935f, r));
            const float stripe = 0.5f + 0.5f * std::sin(angle * 22.0f + grain * 3.0f);
            const Color rind = Color::Lerp(Color::Hex(0x1F6B2C), Color::Hex(0x2F8A3A), stripe);
            return Color::Lerp(c, rind, Smooth(0.945f, 0.965f, r));
        }
        case Fruit::Papaya: {
            const float s = (y - kPapayaB) / kPapayaB;
            const float w = PapayaWidth(Mathf::Clamp(s, -1.0f, 1.0f));
            const float e = std::sqrt((x / w) * (x / w) + s * s);
            Color c = Color::Lerp(Color::Hex(0xF86B2A), Color::Hex(0xFB9B3C), Smooth(0.35f, 0.9f, e));
            c = Color::Lerp(c, Color::Hex(0xE3571F), grain * 0.18f);
            c = Color::Lerp(c, Color::Hex(0xFFC977), Smooth(0.85f, 0.99f, fine) * 0.35f);
            // The hollow: darker, wet, with a glistening rim of gel.
            const float cx = (x - kCavityCentre.x) / kCavityHalf.x;
            const float cy = (y - kCavityCentre.y) / kCavityHalf.y;
            const float ce = std::sqrt(cx * cx * (1.0f + 0.25f * cy) + cy * cy);
            c = Color::Lerp(c, Color::Hex(0xFFB466), Smooth(1.25f, 1.02f, ce) * 0.6f);
            c = Color::Lerp(c, Color::Hex(0xB23E1C), Smooth(1.02f, 0.9f, ce));
            c = Color::Lerp(c, Color::Hex(0x8E2E16), Smooth(0.8f, 0.2f, ce) * (0.5f + 0.3f * grain));
            c = Color::Lerp(c, Color::Hex(0xF9C768), Smooth(0.9f, 0.95f, e));
            return Color::Lerp(c, Color::Hex(0x7FA33A), Smooth(0.955f, 0.985f, e));
        }
        case Fruit::Pomegranate:
        default: {
            const float dx = x, dy = y - kPomCentre;
            const float angle = std::atan2(dy, dx);
            const float r = std::sqrt(dx * dx + dy * dy) / PomRadius(angle);
            // Cream pith between the chambers, the chambers ruby where arils pressed, a red rind.
            const float membrane = std::pow(std::fabs(std::cos(angle * 3.0f + grain * 1.2f)), 24.0f);
            Color chamber = Color::Lerp(Color::Hex(0x9E1530), Color::Hex(0xD63A52), grain * 0.6f + 0.2f);
            chamber = Color::Lerp(chamber, Color::Hex(0xF08A96), Smooth(0.85f, 0.99f, fine) * 0.4f);
            Color c = Color::Lerp(chamber, Color::Hex(0xF6E6C6), membrane * Smooth(0.1f, 0.3f, r));
            c = Color::Lerp(c, Color::Hex(0xF3DDB4), Smooth(0.16f, 0.06f, r));
            c = Color::Lerp(c, Color::Hex(0xF7E9CC), Smooth(0.8f, 0.86f, r));
            c = Color::Lerp(c, Color::Hex(0xE7B48F), Smooth(0.9f, 0.94f, r));
            return Color::Lerp(c, Color::Hex(0xA3172A), Smooth(0.945f, 0.97f, r));
        }
    }
}

// The hollow a seed sits in: the colour it blends towards, and how far it reaches past the seed.
Color SocketColor(Fruit fruit) {
    switch (fruit) {
        case Fruit::Watermelon:
            return Color::Hex(0xA8142A);
        case Fruit::Papaya:
            return Color::Hex(0x5E1E0E);
        case Fruit::Pomegranate:
        default:
            return Color::Hex(0x6E0B1E);
    }
}

// Rind colour at a body point: gradients and blotches that read at vertex resolution.
Color RindColor(Fruit fruit, Vector3 p, Vector3 normal) {
    const float n = Noise::Fbm(p.x * 2.0f + 5.0f, p.y * 2.0f + p.z * 1.3f, 71, 3);
    switch (fruit) {
        case Fruit::Watermelon: {
            // The flat top is cut flesh too.
            if (normal.y > 0.7f) return Color::Lerp(Color::Hex(0xE8384A), Color::Hex(0xF25A64), 0.5f + 0.5f * n);
            const float stripe = 0.5f + 0.5f * std::sin(std::atan2(p.y - kMelonR, p.x) * 22.0f + n * 3.0f);
            return Color::Lerp(Color::Hex(0x1E6229), Color::Hex(0x3A8E3F), stripe);
        }
        case Fruit::Papaya: {
            const float s = p.y / (2.0f * kPapayaB);
            Color c = Color::Lerp(Color::Hex(0x93B33B), Color::Hex(0xF2B53A), Smooth(0.15f, 0.85f, s + 0.2f * n));
            return Color::Lerp(c, Color::Hex(0xE88A2E), Smooth(0.2f, 0.6f, n) * 0.4f);
        }
        case Fruit::Pomegranate:
        default: {
            Color c = Color::Lerp(Color::Hex(0xB4192C), Color::Hex(0xD8463F), 0.5f + 0.5f * n);
            return Color::Lerp(c, Color::Hex(0xE8A15A), Smooth(0.3f, 0.7f, n) * 0.25f);
        }
    }
}

// ---- Sounds ----

using namespace SynthKit;

// A seed leaving wet flesh: a soft low "plop" whose pitch rises as the hollow lets go, a wet
// smack of noise and a tiny squelch after it.
Buf SeedPop(Rng& rng) {
    Buf b(0.22, false);
    AddTone(b, {.amp = 1.0f, .freq = 520, .decay = 0.035f, .attack = 0.002f, .glide = 0.55f, .glideTime = 0.025f});
    AddTone(b, {.amp = 0.3f, .freq = 1040, .decay = 0.015f, .attack = 0.0015f, .glide = 0.6f, .glideTime = 0.02f});
    AddTone(b, {.amp = 0.35f, .freq = 180, .decay = 0.02f, .attack = 0.002f, .glide = 1.4f, .glideTime = 0.008f});
    AddBurst(b, rng, {.amp = 0.45f, .decay = 0.006f, .attack = 0.001f, .center = 1400, .q = 0.8f, .kind = Burst::Low});
    AddBurst(b, rng, {.start = 0.035, .amp = 0.18f, .decay = 0.012f, .attack = 0.003f, .center = 900, .q = 2.0f});
    Saturate(b, 1.2f);
    FadeTail(b);
    return b;
}

// Tweezer jaws meeting: a hard steel tick with a few thin inharmonic rings.
Buf JawSnap(Rng& rng) {
    Buf b(0.09, false);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.0009f, .center = 5200, .q = 1.2f});
    AddBurst(b, rng, {.amp = 0.4f, .decay = 0.0005f, .center = 8000, .q = 0.8f, .kind = Burst::High});
    AddTone(b, {.amp = 0.4f, .freq = 3150, .decay = 0.012f, .attack = 0.0002f});
    AddTone(b, {.amp = 0.25f, .freq = 4870, .decay = 0.008f, .attack = 0.0002f});
    AddTone(b, {.amp = 0.15f, .freq = 7390, .decay = 0.005f, .attack = 0.0002f});
    Saturate(b, 1.4f);
    FadeTail(b);
    return b;
}

}  // namespace

const char* FruitName(Fruit fruit) {
    static const char* const names[] = {"Watermelon", "Papaya", "Pomegranate"};
    return names[static_cast<int>(fruit)];
}

std::shared_ptr<Mesh> FaceMesh(Fruit fruit) {
    // Every face is star-shaped about the middle of its bounds: a fan from there fills it
    // without slivers.
    const Outline outline = FaceOutline(fruit);
    Vector2 lo, hi;
    FaceBounds(fruit, lo, hi);
    const Vector2 middle = fruit == Fruit::Watermelon ? Vector2{0.0f, kMelonR * 0.6f} : (lo + hi) * 0.5f;
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    auto add = [&](Vector2 q) {
        p.push_back({q.x, q.y, 0.0f});
        n.push_back({0, 0, -1});
        uv.push_back({Mathf::Clamp01((q.x - lo.x) / (hi.x - lo.x)), Mathf::Clamp01((q.y - lo.y) / (hi.y - lo.y))});
    };
    add(middle);
    for (Vector2 q : outline) add(q);
    std::vector<uint32_t> tri;
    const uint32_t count = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t a = 0, b = 1 + i, c = 1 + (i + 1) % count;
        // Clockwise seen from -z, the engine's front faces, whichever way the outline runs.
        if (Vector3::Cross(p[b] - p[a], p[c] - p[a]).z < 0)
            tri.insert(tri.end(), {a, b, c});
        else
            tri.insert(tri.end(), {a, c, b});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(p);
    mesh->SetNormals(n);
    mesh->SetUV(uv);
    mesh->SetTriangles(tri);
    return Finish(mesh, std::string(FruitName(fruit)) + "Face");
}

std::shared_ptr<Mesh> BodyMesh(Fruit fruit) {
    std::shared_ptr<Mesh> mesh;
    switch (fruit) {
        case Fruit::Watermelon: {
            mesh = Prism(FaceOutline(fruit), {0.0f, kMelonR * 0.6f}, 0.75f);
            break;
        }
        case Fruit::Papaya:
            mesh = RoundBack(
                [](float x, float y) {
                    return Vector2{x * PapayaWidth(y), kPapayaB + y * kPapayaB};
                },
                0.8f);
            break;
        case Fruit::Pomegranate:
        default: {
            auto ball = RoundBack(
                [](float x, float y) {
                    const float r = PomRadius(std::atan2(y, x));
                    return Vector2{x * r, kPomCentre + y * r};
                },
                1.2f);
            // The crown sits on top, leaning back away from the cut.
            const Matrix4x4 crown =
                Matrix4x4::TRS({0, 2.0f * kPomCentre - 0.1f, 0.55f}, Quaternion::Euler({25, 0, 0}), Vector3::one());
            mesh = MeshGen::Combine({{ball, Matrix4x4::identity()}, {Crown(), crown}});
            break;
        }
    }
    MeshGen::ApplyVertexColor(*mesh, [fruit](Vector3 pos, Vector3 normal) { return RindColor(fruit, pos, normal); });
    return Finish(mesh, std::string(FruitName(fruit)) + "Body");
}

std::shared_ptr<Texture> FaceTexture(Fruit fruit, int size) {
    size = TextureGen::CheckSize(size, "Seeds fruit face");
    const uint32_t seed = 5u + static_cast<uint32_t>(fruit) * 37u;
    Vector2 lo, hi;
    FaceBounds(fruit, lo, hi);
    const std::vector<SeedSpot> spots = SeedSpots(fruit);
    const float hollow = SeedRadius(fruit) * 1.05f;
    const Color socket = SocketColor(fruit);
    Canvas c(size, size);
    c.Each([&](float u, float v) {
        const float x = lo.x + u * (hi.x - lo.x), y = lo.y + v * (hi.y - lo.y);
        Color col = FaceColor(fruit, x, y, seed);
        // Each seed's hollow, so a seed taken out leaves its mark; the nearest one only.
        float best = 1e9f;
        for (const SeedSpot& s : spots) {
            const float a = s.angle * Mathf::Deg2Rad;
            const float dx = x - s.position.x, dy = y - s.position.y;
            const float along = -dx * std::sin(a) + dy * std::cos(a), across = dx * std::cos(a) + dy * std::sin(a);
            const float d = std::sqrt(along * along * 0.55f + across * across) / hollow;
            best = std::min(best, d);
        }
        col = Color::Lerp(col, socket, Smooth(1.0f, 0.55f, best) * 0.75f);
        // A wet highlight on the hollow's upper edge.
        return Color::Lerp(col, Color::white(), Smooth(1.05f, 0.95f, best) * Smooth(0.85f, 1.0f, best) * 0.15f);
    });
    return c.Finish(FruitName(fruit));
}

std::shared_ptr<Texture> FaceLookTexture(Fruit fruit) {
    static std::once_flag painted[std::size(kFruits)];
    static std::shared_ptr<Texture> looks[std::size(kFruits)];
    const int i = static_cast<int>(fruit);
    std::call_once(painted[i], [&] { looks[i] = FaceTexture(fruit, 512); });
    return looks[i];
}

Color SkinColor(Fruit fruit) { return RindColor(fruit, {0, 1, 0.3f}, {0, 0, 1}); }

float SkinGloss(Fruit fruit) {
    switch (fruit) {
        case Fruit::Watermelon:
            return 0.6f;
        case Fruit::Papaya:
            return 0.5f;
        case Fruit::Pomegranate:
        default:
            return 0.55f;
    }
}

float FaceGloss(Fruit fruit) { return fruit == Fruit::Pomegranate ? 0.6f : 0.75f; }

Color JuiceColor(Fruit fruit) {
    switch (fruit) {
        case Fruit::Watermelon:
            return Color::Hex(0xFF5A6A);
        case Fruit::Papaya:
            return Color::Hex(0xFFA24A);
        case Fruit::Pomegranate:
        default:
            return Color::Hex(0xE0203F);
    }
}

std::vector<SeedSpot> SeedSpots(Fruit fruit) {
    std::vector<SeedSpot> spots;
    const float lift = -SeedRadius(fruit) * 0.35f;
    switch (fruit) {
        case Fruit::Watermelon: {
            // Seeds in two rings round the heart, pointing at it, as in a real slice.
            const struct {
                float radius;
                int count;
            } rings[] = {{0.4f, 5}, {0.64f, 8}};
            for (const auto& ring : rings)
                for (int k = 0; k < ring.count; ++k) {
                    const float a = Mathf::PI * (1.0f + (k + 0.5f) / ring.count);
                    const float r = ring.radius * kMelonR;
                    spots.push_back({{r * std::cos(a), kMelonR + r * std::sin(a), lift}, a * Mathf::Rad2Deg + 90.0f});
                }
            break;
        }
        case Fruit::Papaya:
        case Fruit::Pomegranate: {
            // Scattered without overlap: the hollow's cluster, or the arils round the pith.
            const bool papaya = fruit == Fruit::Papaya;
            const float radius = SeedRadius(fruit);
            const float spacing = radius * (papaya ? 2.1f : 2.15f);
            const int wanted = papaya ? 24 : 30;
            Noise::Rng rng(papaya ? 51 : 53);
            for (int tries = 0; tries < 6000 && static_cast<int>(spots.size()) < wanted; ++tries) {
                Vector2 p;
                if (papaya) {
                    const float cx = rng.Range(-1.0f, 1.0f), cy = rng.Range(-1.0f, 1.0f);
                    if (cx * cx * (1.0f + 0.25f * cy) + cy * cy > 0.62f) continue;
                    p = {kCavityCentre.x + cx * kCavityHalf.x, kCavityCentre.y + cy * kCavityHalf.y};
                } else {
                    const float a = rng.Range(0.0f, 2.0f * Mathf::PI), r = std::sqrt(rng.Range(0.04f, 1.0f));
                    p = {r * 0.74f * kPomR * std::cos(a), kPomCentre + r * 0.74f * kPomR * std::sin(a)};
                }
                bool clear = true;
                for (const SeedSpot& s : spots)
                    if ((Vector2{s.position.x, s.position.y} - p).magnitude() < spacing) clear = false;
                if (clear) spots.push_back({{p.x, p.y, lift}, rng.Range(0.0f, 360.0f)});
            }
            break;
        }
    }
    return spots;
}

float SeedRadius(Fruit fruit) {
    switch (fruit) {
        case Fruit::Watermelon:
            return 0.11f;
        case Fruit::Papaya:
            return 0.075f;
        case Fruit::Pomegranate:
        default:
            return 0.1f;
    }
}

std::shared_ptr<Mesh> SeedMesh(Fruit fruit) {
    std::shared_ptr<Mesh> mesh;
    switch (fruit) {
        case Fruit::Watermelon: {
            // A flat teardrop, its point along +y.
            mesh = MeshGen::UVSphere(1.0f, 20, 12);
            for (Vector3& v : mesh->MutableVertices()) {
                const float taper = 1.0f - 0.5f * Mathf::Clamp01(v.y);
                v = {v.x * 0.075f * taper, v.y * 0.12f, v.z * 0.045f};
            }
            break;
        }
        case Fruit::Papaya: {
            // A small wrinkled ball.
            mesh = MeshGen::IcoSphere(1.0f, 2);
            for (Vector3& v : mesh->MutableVertices()) {
                const float bump = 1.0f + 0.12f * Noise::Perlin(v.x * 3.0f + v.z * 2.0f + 4.0f, v.y * 3.0f + 4.0f, 61);
                v = v * (0.075f * bump);
            }
            break;
        }
        case Fruit::Pomegranate:
        default: {
            // An aril: a plump drop with soft facets where its neighbours pressed.
            mesh = MeshGen::IcoSphere(1.0f, 1);
            for (Vector3& v : mesh->MutableVertices()) v = {v.x * 0.095f, v.y * (v.y > 0 ? 0.125f : 0.1f), v.z * 0.09f};
            break;
        }
    }
    mesh->MarkChanged();
    mesh->RecalculateNormals();
    return Finish(mesh, std::string(FruitName(fruit)) + "Seed");
}

Color SeedColor(Fruit fruit) {
    switch (fruit) {
        case Fruit::Watermelon:
            return Color::Hex(0x1B1411);
        case Fruit::Papaya:
            return Color::Hex(0x231C18);
        case Fruit::Pomegranate:
        default:
            return Color::Hex(0xD0193A);
    }
}

float SeedGloss(Fruit fruit) { return fruit == Fruit::Pomegranate ? 0.95f : 0.85f; }

std::shared_ptr<Mesh> ScoopMesh() {
    const Color steel = Color::Hex(0xDCE2EA), grip = Color::Hex(0x5CCBB0), band = Color::Hex(0xFFFFFF);
    // The bowl: a shallow oval cup whose lowest point is the tip.
    auto bowl = MeshGen::UVSphere(1.0f, 24, 14);
    for (Vector3& v : bowl->MutableVertices()) v = {v.x * 0.2f, v.y * 0.26f, v.z * (v.z < 0 ? 0.03f : 0.08f)};
    bowl->MarkChanged();
    bowl->RecalculateNormals();
    MeshGen::ApplyVertexColor(*bowl, steel);
    auto neck = MeshGen::Cylinder(0.035f, 1.0f, 12);
    MeshGen::ApplyVertexColor(*neck, steel);
    auto handle = MeshGen::Capsule(0.12f, 1.7f, 20, 6);
    MeshGen::ApplyVertexColor(*handle, [&](Vector3 p, Vector3) {
        return std::fabs(p.y + 0.6f) < 0.06f ? band
                                             : Color::Lerp(grip, Color::Hex(0x8BE0CA), 0.5f + 0.5f * p.x / 0.12f);
    });
    auto mesh = MeshGen::Combine({{bowl, Matrix4x4::Translate({0, 0.24f, 0})},
                                  {neck, Matrix4x4::Translate({0, 0.95f, 0})},
                                  {handle, Matrix4x4::Translate({0, 2.2f, 0})}});
    return Finish(mesh, "Scoop");
}

std::shared_ptr<Mesh> JawMesh(float side) {
    // A flattened rod bent from the hinge down to the tip, bowing out a little on the way, thinner
    // towards the tip, with a soft rubber grip in its upper half.
    auto mesh = MeshGen::Cylinder(0.055f, kJawLength, 10, 28);
    const Color steel = Color::Hex(0xD5DBE4), grip = Color::Hex(0xFF8A7A);
    auto& p = mesh->MutableVertices();
    std::vector<Color> colours(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        Vector3& v = p[i];
        const float t = 0.5f - v.y / kJawLength;  // 0 at the hinge, 1 at the tip
        const float width = 1.0f - 0.55f * t;
        const float bow = 0.05f * std::sin(Mathf::PI * t);
        const float gripped = t > 0.12f && t < 0.55f ? 1.35f : 1.0f;
        v = {side * (0.05f + (kJawGap - 0.05f) * t + bow) + v.x * width * gripped, -t * kJawLength,
             v.z * 0.45f * gripped};
        colours[i] = gripped > 1.0f ? grip : steel;
    }
    mesh->SetColors(colours);
    mesh->MarkChanged();
    mesh->RecalculateNormals();
    return Finish(mesh, side > 0 ? "JawRight" : "JawLeft");
}

std::shared_ptr<Mesh> HingeMesh() {
    auto mesh = MeshGen::RoundedBox({0.36f, 0.34f, 0.13f}, 0.06f, 3);
    MeshGen::ApplyVertexColor(*mesh, Color::Hex(0xB8C0CC));
    return Finish(mesh, "Hinge");
}

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "SeedsIcon";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    const Color top = Color::Hex(0xE6F7EC), bottom = Color::Hex(0xFFE3D6);
    Tile(*tex, bottom, top);
    // The slice: rind, pale band, red flesh (a half disc below its flat top).
    const Vector2 centre{0.47f, 0.56f};
    auto halfDisc = [centre](float r) {
        return [centre, r](Vector2 p) { return std::max(Circle(p, centre, r), p.y - centre.y); };
    };
    FillShape(*tex, halfDisc(0.36f), [](Vector2) { return Color::Hex(0x2A7D36); });
    FillShape(*tex, halfDisc(0.325f), [](Vector2) { return Color::Hex(0xC5E29A); });
    FillShape(*tex, halfDisc(0.305f), [](Vector2) { return Color::Hex(0xF7E8D2); });
    FillShape(*tex, halfDisc(0.285f), [centre](Vector2 p) {
        return Color::Lerp(Color::Hex(0xE52D3F), Color::Hex(0xF56970), (centre - p).magnitude() / 0.285f);
    });
    for (int k = 0; k < 5; ++k) {
        const float a = Mathf::PI * (1.0f + (k + 0.5f) / 5.0f);
        const Vector2 s = centre + Vector2{std::cos(a), std::sin(a)} * 0.17f;
        const Vector2 d = Vector2{std::cos(a), std::sin(a)} * 0.022f;
        FillShape(
            *tex, [s, d](Vector2 p) { return Capsule(p, s - d, s + d, 0.024f); },
            [](Vector2) { return Color::Hex(0x1B1411); });
    }
    // The tweezers coming in from the upper right, a seed in their tips.
    const Vector2 tip{0.62f, 0.47f}, hinge{0.9f, 0.9f};
    for (float side : {-1.0f, 1.0f}) {
        const Vector2 across = Vector2{0.03f, -0.02f} * side;
        FillShape(
            *tex, [=](Vector2 p) { return Capsule(p, tip + across * 0.5f, hinge + across, 0.016f); },
            [](Vector2) { return Color::Hex(0xB9C2CE); });
        FillShape(
            *tex,
            [=](Vector2 p) {
                return Capsule(p, tip + (hinge - tip) * 0.45f + across * 0.8f, tip + (hinge - tip) * 0.75f + across,
                               0.022f);
            },
            [](Vector2) { return Color::Hex(0xFF8A7A); });
    }
    FillShape(
        *tex,
        [tip](Vector2 p) {
            return Capsule(p, tip + Vector2{-0.012f, -0.01f}, tip + Vector2{0.012f, 0.01f}, 0.02f);
        },
        [](Vector2) { return Color::Hex(0x1B1411); });
    return tex;
}

constinit const ClipDef kSeedPop{"seeds_wet_pop", "a seed leaving wet flesh: soft rising plop, wet smack", SeedPop};
constinit const ClipDef kJawSnap{"seeds_jaw_snap", "tweezer jaws meeting: hard steel tick, thin rings", JawSnap};

}  // namespace Game_5::SeedsArt
