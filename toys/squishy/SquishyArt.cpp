#include "toys/squishy/SquishyArt.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

namespace Game_7::SquishyArt {

using namespace fb;

namespace {

using TextureGen::Smooth;

float Frac(float x) { return x - std::floor(x); }
uint32_t Seed(const LookRecipe& look, Mood mood) {
    return static_cast<uint32_t>(look.fabric) * 7919u + (mood == Mood::Grumpy ? 101u : 0u) + 17u;
}

// ---- Fabrics: a height in 0..1 and how much the colour darkens in the low parts -------------

struct Cloth {
    float height;
    /// The fabric's own colour at this point, before the face is painted over it.
    Color color;
};

// Threads over and under in a fine basket weave, with soft fuzz on top.
Cloth Plush(float u, float v, Color base, uint32_t seed) {
    const float n = 44.0f;
    const float x = u * n, y = v * n, fx = Frac(x), fy = Frac(y);
    const bool alongU = (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y))) % 2 == 0;
    const float across = std::sin(Mathf::PI * (alongU ? fy : fx)), along = std::sin(Mathf::PI * (alongU ? fx : fy));
    const float weave = across * (0.55f + 0.45f * along);
    const float fuzz = Noise::Value(u * 180.0f, v * 180.0f, seed, 180);
    const float h = 0.75f * weave + 0.25f * fuzz;
    const float mottle = Noise::Fbm(u * 5.0f, v * 5.0f, seed + 3, 3, 5);
    return {h, base * (0.86f + 0.14f * h + 0.05f * mottle)};
}

// Rows of round sequins, each lower row lying over the one above it like fish scales; every
// sequin is a shallow dome with its own shimmer between the base colour and a lighter tint.
Cloth Sequins(float u, float v, Color base, uint32_t seed) {
    const float pitch = 1.0f / 24.0f, row = pitch * 0.55f, r = pitch * 0.64f;
    const int k0 = static_cast<int>(std::floor(v / row));
    const Color shimmer = Color::Lerp(base, Color::white(), 0.55f), deep = base * 0.72f;
    for (int k = k0 - 1; k <= k0 + 2; ++k) {
        const float cy = (k + 0.5f) * row;
        const float offset = (k & 1) ? 0.5f * pitch : 0.0f;
        const int j = static_cast<int>(std::lround((u - offset) / pitch));
        const float cx = offset + j * pitch;
        const float dx = (u - cx) / r, dy = (v - cy) / r;
        const float d2 = dx * dx + dy * dy;
        if (d2 >= 1.0f) continue;
        const float dome = std::sqrt(1.0f - d2);
        const float pick = static_cast<float>(Noise::Hash(j, k, seed) & 0xFFFF) / 65535.0f;
        // Light from the upper left catches the near side of each dome.
        const float glint = Mathf::Clamp01(-dx * 0.6f + dy * 0.8f) * dome;
        Color c = Color::Lerp(deep, shimmer, 0.25f + 0.5f * pick);
        c = Color::Lerp(c, Color::white(), 0.45f * glint * glint);
        // A thin darker rim where the next sequin's edge lies on this one.
        c = c * (0.8f + 0.2f * Smooth(0.0f, 0.25f, dome));
        return {0.3f + 0.7f * dome, c};
    }
    return {0.0f, deep * 0.7f};
}

// Puffy diamonds between sewn seams, with a dashed thread along each seam.
Cloth Quilted(float u, float v, Color base, uint32_t seed) {
    const float n = 6.0f;
    const float a = (u + v) * n, b = (u - v) * n + 64.0f;
    const float fa = Frac(a), fb = Frac(b);
    const float puff = std::pow(std::sin(Mathf::PI * fa) * std::sin(Mathf::PI * fb), 0.4f);
    const float fine = Noise::Value(u * 150.0f, v * 150.0f, seed, 150);
    Color c = base * (0.72f + 0.28f * puff + 0.03f * fine);
    // Thread: short dashes in the crease along each seam.
    const float nearA = std::min(fa, 1.0f - fa), nearB = std::min(fb, 1.0f - fb);
    const bool dashA = Frac(b * 5.0f) < 0.55f, dashB = Frac(a * 5.0f) < 0.55f;
    const float thread =
        std::max(dashA ? Smooth(0.05f, 0.02f, nearA) : 0.0f, dashB ? Smooth(0.05f, 0.02f, nearB) : 0.0f);
    const Color threadColor = Color::Lerp(base, Color::white(), 0.75f);
    c = Color::Lerp(c, threadColor, thread);
    return {0.9f * puff + 0.06f * fine + 0.25f * thread, c};
}

// Columns of knitted V stitches; every few rows a cream stripe.
Cloth Knit(float u, float v, Color base, uint32_t seed) {
    const float cols = 28.0f, rows = 36.0f;
    const float x = u * cols, y = v * rows, fx = Frac(x);
    // Each column is two slanted loops leaning towards each other: a V.
    const float half = fx < 0.5f ? fx * 2.0f : (1.0f - fx) * 2.0f;  // 0 at the column's edges
    const float lean = (fx < 0.5f ? fx : 1.0f - fx) * 0.9f;
    const float t = Frac(y + lean);
    const float loop = std::pow(std::sin(Mathf::PI * t), 0.7f) * std::pow(std::sin(Mathf::PI * half), 0.5f);
    const float strand = 0.5f + 0.5f * std::sin(Mathf::PI * 10.0f * (half + t));
    const float h = 0.85f * loop + 0.1f * strand * loop;
    const int stitchRow = static_cast<int>(std::floor(y + lean));
    const bool stripe = ((stitchRow % 9) + 9) % 9 < 2;
    const Color yarn = stripe ? Color::Lerp(base, Color::Hex(0xFFF8EE), 0.8f) : base;
    const float fuzz = Noise::Value(u * 200.0f, v * 200.0f, seed, 200);
    return {h, yarn * (0.66f + 0.34f * loop + 0.04f * fuzz)};
}

Cloth ClothAt(const LookRecipe& look, Color base, float u, float v, uint32_t seed) {
    switch (look.fabric) {
        case Fabric::Plush:
            return Plush(u, v, base, seed);
        case Fabric::Sequins:
            return Sequins(u, v, base, seed);
        case Fabric::Quilted:
            return Quilted(u, v, base, seed);
        case Fabric::Knit:
        default:
            return Knit(u, v, base, seed);
    }
}

/// Relief strength per fabric: slopes per UV unit are steeper for the fine ones.
float Strength(Fabric f) {
    switch (f) {
        case Fabric::Plush:
            return 0.0045f;
        case Fabric::Sequins:
            return 0.0042f;
        case Fabric::Quilted:
            return 0.012f;
        case Fabric::Knit:
        default:
            return 0.005f;
    }
}

// ---- The faces, as signed distances in UV units ----------------------------------------------

float Ellipse(Vector2 p, Vector2 c, Vector2 r) {
    const float dx = (p.x - c.x) / r.x, dy = (p.y - c.y) / r.y;
    return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(r.x, r.y);
}
// A stroke along part of a circle: angles a0..a1 (radians, counter-clockwise from +u).
float Arc(Vector2 p, Vector2 c, float radius, float a0, float a1, float width) {
    const float dx = p.x - c.x, dy = p.y - c.y;
    float a = std::atan2(dy, dx);
    const float mid = 0.5f * (a0 + a1), span = 0.5f * (a1 - a0);
    float rel = a - mid;
    while (rel > Mathf::PI) rel -= 2.0f * Mathf::PI;
    while (rel < -Mathf::PI) rel += 2.0f * Mathf::PI;
    if (std::fabs(rel) <= span) return std::fabs(std::sqrt(dx * dx + dy * dy) - radius) - width;
    const float e = mid + (rel > 0 ? span : -span);
    const float ex = c.x + radius * std::cos(e), ey = c.y + radius * std::sin(e);
    return std::hypot(p.x - ex, p.y - ey) - width;
}

// A triangle (corners in either order) as the largest of its edges' distances, which never grows
// faster than the true distance; small icons need no rounder corners than the fill's soft edge.
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    for (auto [e0, e1] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        const Vector2 n = Vector2{e1.y - e0.y, e0.x - e1.x}.normalized() * turn;
        d = std::max(d, (p.x - e0.x) * n.x + (p.y - e0.y) * n.y);
    }
    return d;
}

/// What the face puts at one point: colour over the fabric and embroidery height.
struct Paint {
    Color color;
    /// 0..1 of the face's colour over the fabric.
    float cover = 0.0f;
    /// Raised embroidery: 0..1 of featureHeight replacing the fabric's height.
    float raise = 0.0f;
    float featureHeight = 0.0f;
};

// Paints c over what is there with the given opacity, raising nothing.
void Tint(Paint& p, Color c, float alpha) {
    p.color = p.cover > 0.0f ? Color::Lerp(p.color, c, alpha) : c;
    p.cover = p.cover + (1.0f - p.cover) * alpha;
}

// Layers a shape over what is painted so far, anti-aliased over about one texel (aa, UV units).
void Layer(Paint& p, float d, float aa, Color c, float height, float alpha = 1.0f) {
    const float k = Mathf::Clamp01(0.5f - d / aa) * alpha;
    if (k <= 0.0f) return;
    Tint(p, c, k);
    if (height > 0.0f) {
        p.featureHeight = p.raise > 0.0f ? std::max(p.featureHeight, height) : height;
        p.raise = std::max(p.raise, Mathf::Clamp01(0.5f - d / aa));
    }
}

const Color kInk = Color::Hex(0x3A2638), kBlush = Color::Hex(0xFF7FA6), kNose = Color::Hex(0xFF8DB0);

// Eyes and mouth sit a little in front of the apex, where the camera sees the dome face-on.
Paint Face(Mood mood, float u, float v, float aa) {
    Paint p;
    const Vector2 q{u, v};
    if (std::fabs(u - 0.5f) > 0.32f || v < 0.22f || v > 0.64f) return p;
    const float eyeY = 0.44f, eyeX = 0.145f;
    // Soft round blush, no edge.
    for (float side : {-1.0f, 1.0f}) {
        const float d = Ellipse(q, {0.5f + side * 0.235f, eyeY - 0.075f}, {0.068f, 0.042f});
        const float alpha = (mood == Mood::Happy ? 0.6f : 0.35f) * Smooth(0.03f, -0.02f, d);
        if (alpha > 0) Tint(p, kBlush, alpha);
    }
    if (mood == Mood::Happy) {
        for (float side : {-1.0f, 1.0f}) {
            const Vector2 c{0.5f + side * eyeX, eyeY};
            Layer(p, IconPaint::Circle(q, c, 0.06f), aa, kInk, 0.75f);
            Layer(p, IconPaint::Circle(q, c + Vector2{-0.019f, 0.021f}, 0.021f), aa, Color::white(), 0.85f);
            Layer(p, IconPaint::Circle(q, c + Vector2{0.021f, -0.02f}, 0.0095f), aa, Color::white(), 0.85f);
        }
        Layer(p, Ellipse(q, {0.5f, eyeY - 0.05f}, {0.02f, 0.014f}), aa, kNose, 0.7f);
        // A little cat smile: two small arcs meeting under the nose.
        const float top = eyeY - 0.062f;
        for (float side : {-1.0f, 1.0f})
            Layer(p, Arc(q, {0.5f + side * 0.028f, top}, 0.028f, -Mathf::PI, 0.0f, 0.0065f), aa, kInk, 0.6f);
    } else {
        for (float side : {-1.0f, 1.0f}) {
            const Vector2 c{0.5f + side * eyeX, eyeY - 0.01f};
            // The lid: a line across the eye, lower on the inner side, for the cross look.
            const Vector2 n = Vector2{side * 0.4f, 1.0f}.normalized();
            const float lid = (q.x - c.x) * n.x + (q.y - c.y - 0.012f) * n.y;
            Layer(p, std::max(IconPaint::Circle(q, c, 0.056f), lid), aa, kInk, 0.75f);
            Layer(p, IconPaint::Circle(q, c + Vector2{-side * 0.02f, -0.024f}, 0.009f), aa, Color::white(), 0.85f);
            // The lid's rim and a cross brow above it.
            const Vector2 t{n.y, -n.x};
            Layer(p,
                  IconPaint::Capsule(q, c + Vector2{0.0f, 0.012f} + t * 0.066f, c + Vector2{0.0f, 0.012f} - t * 0.066f,
                                     0.0075f),
                  aa, kInk, 0.65f);
            Layer(p,
                  IconPaint::Capsule(q, c + Vector2{side * 0.08f, 0.095f}, c + Vector2{-side * 0.045f, 0.048f}, 0.013f),
                  aa, kInk, 0.65f);
        }
        Layer(p, Ellipse(q, {0.5f, eyeY - 0.052f}, {0.018f, 0.012f}), aa, kNose, 0.7f);
        // A pout: a short arc bowed upwards.
        Layer(p, Arc(q, {0.5f, eyeY - 0.135f}, 0.05f, Mathf::PI * 0.22f, Mathf::PI * 0.78f, 0.0075f), aa, kInk, 0.6f);
    }
    return p;
}

// Normals of a height field in a float image, slopes per UV unit (as TextureGen does); the edges
// clamp: a figure's texture does not tile.
std::shared_ptr<Texture> NormalsOf(const std::vector<float>& h, int size, float strength, const char* name) {
    auto tex = std::make_shared<Texture>(size, size, Color(0.5f, 0.5f, 1.0f, 1.0f));
    tex->name = name;
    tex->isNormalMap = true;
    tex->wrap = TextureWrap::Clamp;
    auto at = [&](int x, int y) {
        return h[static_cast<size_t>(std::clamp(y, 0, size - 1)) * size + std::clamp(x, 0, size - 1)];
    };
    std::vector<uint8_t>& px = tex->MutablePixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float sx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * size;
            const float sy = (at(x, y + 1) - at(x, y - 1)) * 0.5f * size;
            const Vector3 n = Vector3(-strength * sx, -strength * sy, 1.0f).normalized();
            uint8_t* o = &px[(static_cast<size_t>(y) * size + x) * 4];
            o[0] = Texture::ToByte(n.x * 0.5f + 0.5f);
            o[1] = Texture::ToByte(n.y * 0.5f + 0.5f);
            o[2] = Texture::ToByte(n.z * 0.5f + 0.5f);
            o[3] = 255;
        }
    tex->MarkChanged();
    return tex;
}

using namespace SynthKit;

// A flip: the plush pushes off with a soft felt puff, air rushes past as it turns, and it lands
// with a squishy pop: a rounded low bloop over a short wet squelch.
Buf Flip(Rng& rng) {
    Buf b(0.78, true);
    AddBurst(
        b, rng,
        {.start = 0.0, .amp = 0.35f, .decay = 0.045f, .attack = 0.004f, .center = 420, .q = 0.8f, .kind = Burst::Low});
    Buf air = Whoosh(rng, 0.46, 260, 1500, 1.3f, 0.5);
    b.Add(air, 0.5f);
    const double land = 0.44;
    AddTone(b, {.start = land,
                .amp = 0.9f,
                .freq = 170,
                .decay = 0.075f,
                .attack = 0.006f,
                .glide = 1.9f,
                .glideTime = 0.03f});
    AddTone(
        b,
        {.start = land, .amp = 0.45f, .freq = 85, .decay = 0.09f, .attack = 0.008f, .glide = 1.3f, .glideTime = 0.04f});
    AddBurst(b, rng,
             {.start = land + 0.004,
              .amp = 0.45f,
              .decay = 0.05f,
              .attack = 0.003f,
              .center = 1100,
              .q = 2.2f,
              .kind = Burst::Band,
              .pan = 0.1f,
              .sweep = 0.35f});
    AddTone(b, {.start = land + 0.012,
                .amp = 0.22f,
                .freq = 620,
                .decay = 0.02f,
                .attack = 0.002f,
                .glide = 0.6f,
                .glideTime = 0.01f,
                .pan = -0.15f});
    RemoveDc(b);
    Saturate(b, 1.2f);
    FadeTail(b, 0.03);
    return b;
}

}  // namespace

std::shared_ptr<Texture> FigureTexture(const LookRecipe& look, Mood mood, int size) {
    size = TextureGen::CheckSize(size, "Squishy figure");
    const uint32_t seed = Seed(look, mood);
    const Color base = mood == Mood::Happy ? look.happy : look.grumpy;
    const float aa = 1.5f / size;
    TextureGen::Canvas c(size, size);
    c.Each([&](float u, float v) {
        const Cloth cloth = ClothAt(look, base, u, v, seed);
        const Paint face = Face(mood, u, v, aa);
        return Color::Lerp(cloth.color, face.color, face.cover).WithAlpha(1.0f);
    });
    auto tex = c.Finish(mood == Mood::Happy ? "SquishyHappy" : "SquishyGrumpy");
    tex->wrap = TextureWrap::Clamp;
    return tex;
}

std::shared_ptr<Texture> FigureRelief(const LookRecipe& look, Mood mood, int size) {
    size = TextureGen::CheckSize(size, "Squishy relief");
    const uint32_t seed = Seed(look, mood);
    const float aa = 1.5f / size;
    std::vector<float> h(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const Cloth cloth = ClothAt(look, Color::white(), u, v, seed);
            const Paint face = Face(mood, u, v, aa);
            // Embroidery stands a little above the highest thread of the fabric.
            const float stitch = 1.0f + 0.9f * face.featureHeight;
            h[static_cast<size_t>(y) * size + x] = cloth.height + (stitch - cloth.height) * face.raise;
        }
    return NormalsOf(h, size, Strength(look.fabric),
                     mood == Mood::Happy ? "SquishyHappyRelief" : "SquishyGrumpyRelief");
}

std::shared_ptr<Texture> Swatch(const Texture& happy, int size) {
    size = std::clamp(size, 16, 512);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "SquishySwatch";
    tex->wrap = TextureWrap::Clamp;
    const float c = 0.5f * size, outer = 0.5f * size - 1.0f, ring = outer * 0.86f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float alpha = Mathf::Clamp01(outer - r + 0.5f);
            if (alpha <= 0) continue;
            // The face and a little fabric round it, shaded like a plush dome lit from the upper left.
            Color inner = happy.GetPixelBilinear(0.5f + 0.23f * dx / ring, 0.43f + 0.23f * dy / ring);
            const float hx = (dx + 0.35f * ring) / ring, hy = (dy - 0.4f * ring) / ring;
            const float glow = std::exp(-(hx * hx + hy * hy) * 3.0f) * 0.18f;
            const float shade = 1.0f - 0.2f * Mathf::Clamp01(r / ring) * Mathf::Clamp01(r / ring);
            inner = Color::Lerp(inner * shade, Color::white(), glow).WithAlpha(1.0f);
            const float t = Mathf::Clamp01(r - ring + 0.5f);
            tex->SetPixel(x, y, Color::Lerp(inner, Color::white(), t).WithAlpha(alpha));
        }
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Mesh> FigureMesh() {
    MoundDesc head;
    head.radius = 1.0f;
    head.height = 0.9f;
    head.baseDepth = kFigureBase;
    head.subdivisions = 4;
    head.wobble = 0.0f;
    auto mound = MeshGen::Mound(head);
    // A rounded ear: wide at the base, a soft round tip, flattened front to back.
    const Vector2 profile[] = {{0.0f, -0.05f}, {0.3f, -0.05f}, {0.3f, 0.05f}, {0.27f, 0.2f},
                               {0.2f, 0.34f},  {0.12f, 0.44f}, {0.05f, 0.5f}, {0.0f, 0.51f}};
    auto ear = MeshGen::Lathe(profile, 24, false);
    std::vector<MeshPart> parts{{mound, Matrix4x4::identity()}};
    for (float side : {-1.0f, 1.0f})
        parts.push_back({ear, Matrix4x4::TRS({side * 0.5f, 0.56f, 0.4f}, Quaternion::Euler(18.0f, 0.0f, -side * 24.0f),
                                             {1.0f, 1.0f, 0.6f})});
    auto mesh = MeshGen::Combine(parts);
    mesh->name = "SquishyFigure";
    // The ears take the fabric from where they stand, seen from above, like the head.
    std::vector<Vector2>& uv = mesh->MutableUV();
    const std::vector<Vector3>& pos = mesh->vertices();
    for (size_t i = mound->vertices().size(); i < uv.size(); ++i)
        uv[i] = {Mathf::Clamp01(0.5f + 0.5f * pos[i].x), Mathf::Clamp01(0.5f + 0.5f * pos[i].z)};
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> BodyMesh() {
    auto body = MeshGen::UVSphere(1.0f, 56, 28);
    MeshGen::TransformMesh(*body, Matrix4x4::Scale({kBodyRadius, kBodyHalfHeight, kBodyRadius}));
    body->name = "SquishyBody";
    return body;
}

std::shared_ptr<Texture> BodyRelief() {
    static const std::shared_ptr<Texture> relief = [] {
        auto n = TextureGen::NormalMap(
            256, 256,
            [](float u, float v) {
                return 0.6f * Noise::Value(u * 96.0f, v * 96.0f, 5, 96) +
                       0.4f * Noise::Value(u * 40.0f, v * 40.0f, 9, 40);
            },
            0.004f);
        n->name = "SquishyBodyRelief";
        return n;
    }();
    return relief;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "SquishyIcon";
    tex->wrap = TextureWrap::Clamp;
    const LookRecipe& look = kLooks[0];
    auto face = FigureTexture(look, Mood::Happy, 256);
    const Color top = Color::Hex(0xFFE3F0), bottom = Color::Hex(0xE6DCFF);
    const Vector3 light = Vector3{-0.45f, 0.6f, 0.66f}.normalized();
    const float s = static_cast<float>(size);
    // Background tile with rounded corners.
    IconPaint::Tile(*tex, bottom, top);
    // A soft shadow, the cream cushion with its seam, then the kitten's ears and head.
    IconPaint::FillShape(
        *tex,
        [](Vector2 p) {
            return Ellipse(p, {0.5f, 0.2f}, {0.36f, 0.07f});
        },
        [](Vector2) { return Color::Hex(0xB7A3DA, 0.45f); });
    IconPaint::FillShape(
        *tex,
        [](Vector2 p) {
            return Ellipse(p, {0.5f, 0.3f}, {0.42f, 0.13f});
        },
        [](Vector2 p) {
            const float shade = 0.82f + 0.18f * Mathf::Clamp01((p.y - 0.18f) / 0.2f);
            return (Color::Hex(0xFFF3E6) * shade).WithAlpha(1.0f);
        });
    IconPaint::FillShape(
        *tex,
        [](Vector2 p) {
            return std::fabs(Ellipse(p, {0.5f, 0.3f}, {0.42f, 0.13f}) + 0.02f) - 0.006f;
        },
        [](Vector2) { return Color::Hex(0xEBD8C8); });
    for (float side : {-1.0f, 1.0f})
        IconPaint::FillShape(
            *tex,
            [side](Vector2 p) {
                // A triangle leaning out: a kitten's ear.
                return Triangle(p, {0.5f + side * 0.08f, 0.66f}, {0.5f + side * 0.3f, 0.56f},
                                {0.5f + side * 0.27f, 0.8f});
            },
            [&](Vector2 p) { return (look.happy * (0.85f + 0.15f * p.y)).WithAlpha(1.0f); });
    IconPaint::FillShape(
        *tex,
        [](Vector2 p) {
            return Ellipse(p, {0.5f, 0.5f}, {0.33f, 0.28f});
        },
        [&](Vector2 p) {
            const float ex = (p.x - 0.5f) / 0.33f, ey = (p.y - 0.5f) / 0.28f;
            const Vector3 n = Vector3{ex, ey, std::sqrt(Mathf::Clamp01(1.0f - ex * ex - ey * ey)) + 0.15f}.normalized();
            const float diffuse = 0.7f + 0.38f * Mathf::Clamp01(Vector3::Dot(n, light));
            Color c = face->GetPixelBilinear(0.5f + ex * 0.34f, 0.43f + ey * 0.3f);
            return (c * diffuse).WithAlpha(1.0f);
        });
    (void)s;
    tex->MarkChanged();
    return tex;
}

constinit const ClipDef kFlip{"squishy_flip", "plush flip: a felt puff, air as it turns, a soft squishy pop on landing",
                              Flip};

}  // namespace Game_7::SquishyArt
