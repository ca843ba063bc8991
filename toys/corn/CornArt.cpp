/*
 * Generates the corn toy's meshes, textures and pop sounds. EarRadius is the shared outline:
 * kernels are placed by it, and the cob and the hugging husks follow it through OutlineRadius, so
 * changing it moves them together. Kernel, husk and stalk carry their shading as vertex colours,
 * while the icon is painted in layers from shape functions. Kernel jitter uses a fixed seed and
 * each husk the seed in its description, so the same input gives the same shape.
 */
#include "toys/corn/CornArt.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_19::CornArt {

namespace {

constexpr float kBaseRadius = 0.64f;

// 0 below a, 1 above b, smooth between.
float Edge(float a, float b, float x) {
    // Needs a and b to differ, or this divides by zero. Halfway between them the result is 0.5.
    float t = Mathf::Clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// The ear's outline carried on past the last ring, closing towards the tip; husks hug it.
float OutlineRadius(float y) {
    if (y <= kHalfLength) return EarRadius(y);
    // Over 0.55 units past the last ring the radius shrinks to 15 % of that ring's, then stays
    // there.
    float over = Mathf::Clamp01((y - kHalfLength) / 0.55f);
    return EarRadius(kHalfLength) * (1.0f - 0.85f * over * over);
}

using namespace SynthKit;

// Popcorn: a sharp crack of the hull, then a short hollow "puk" that rises as the kernel bursts.
Buf Pop(Rng& rng, float body, float crack, float length) {
    Buf b(length, false);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.0014f, .center = crack, .q = 1.1f});
    AddBurst(b, rng, {.amp = 0.35f, .decay = 0.0006f, .center = crack * 2.4f, .q = 0.8f, .kind = Burst::High});
    AddTone(b, {.amp = 0.8f, .freq = body, .decay = 0.02f, .attack = 0.0004f, .glide = 0.62f, .glideTime = 0.005f});
    // The side tones scale with body, so one argument shifts the whole knock: 380 gives partials
    // at 1254 and 136.8.
    AddTone(b, {.amp = 0.22f, .freq = body * 3.3f, .decay = 0.007f, .attack = 0.0003f});
    AddTone(b, {.amp = 0.3f, .freq = body * 0.36f, .decay = 0.015f, .attack = 0.0008f});
    Saturate(b, 1.8f);
    FadeTail(b);
    return b;
}

}  // namespace

float EarRadius(float y) {
    // Full for the lower half, then narrowing to about 60 % at the tip; a touch thinner at the base.
    float v = Mathf::Clamp01((y + kHalfLength) / (2.0f * kHalfLength));
    // At the tip v is 1, which leaves 0.58 of the base radius, about 0.37; at the very bottom the
    // next line leaves 0.92 of it, about 0.59.
    float tip = 1.0f - 0.42f * std::pow(Edge(0.35f, 1.0f, v), 1.2f);
    float base = 1.0f - 0.08f * (1.0f - Edge(0.0f, 0.12f, v));
    return kBaseRadius * tip * base;
}

std::vector<KernelPlace> KernelPlaces() {
    std::vector<KernelPlace> places;
    places.reserve(kRows * kColumns);
    // The loop draws three numbers per kernel in a fixed order; one more draw would shift the
    // jitter of every kernel after it.
    Noise::Rng rng(19);
    // Divided by the gaps between rings, not the rings, so the first and last land on -kHalfLength
    // and +kHalfLength: 4.9 / 23 is about 0.213.
    const float pitch = 2.0f * kHalfLength / (kRows - 1);
    for (int row = 0; row < kRows; ++row) {
        const float y = -kHalfLength + pitch * row;
        const float r = EarRadius(y);
        const float narrow = r / kBaseRadius;
        // Angles start at -90 degrees, so column 0 faces -z. Even columns shift forward and odd
        // ones back by 0.06 of a step, leaving gaps of 0.88 and 1.12 steps in turn before the
        // jitter.
        for (int col = 0; col < kColumns; ++col) {
            // Neighbouring rows pair up a little, as they grow on a real cob.
            float a = (col + (col % 2 ? -0.06f : 0.06f) + rng.Range(-0.04f, 0.04f)) * 2.0f * Mathf::PI / kColumns -
                      Mathf::PI * 0.5f;
            Vector3 out{std::cos(a), 0.0f, std::sin(a)};
            KernelPlace p;
            p.outward = out;
            // The centre sits half a depth inside the outline, which puts the kernel's outer face
            // on EarRadius.
            p.position = out * (r - kKernelDepth * 0.5f) + Vector3{0, y + rng.Range(-0.012f, 0.012f), 0};
            float s = rng.Range(0.93f, 1.04f);
            // Width takes the full narrowing, height a fifth of it and depth none: at the last
            // ring narrow is 0.58, giving 0.58 wide and about 0.92 high before jitter.
            p.scale = {narrow * s, (0.8f + 0.2f * narrow) * s, s};
            places.push_back(p);
        }
    }
    return places;
}

std::shared_ptr<Mesh> KernelMesh() {
    auto mesh = MeshGen::RoundedBox({kKernelWidth, kKernelHeight, kKernelDepth}, 0.078f, 3);
    // The crown bulges out a little, so light rolls over it.
    for (Vector3& v : mesh->MutableVertices())
        if (v.z > 0)
            v.z += 0.035f * (1.0f - 4.0f * v.x * v.x / (kKernelWidth * kKernelWidth)) *
                   (1.0f - 4.0f * v.y * v.y / (kKernelHeight * kKernelHeight));
    // The bulge adds up to 0.035 at the middle of the front face and nothing at its rim, so the
    // box's own normals and bounds no longer fit.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    MeshGen::ApplyVertexColor(*mesh, [](Vector3 p, Vector3) {
        // Runs from 0 at the back face to 1 at the flat front; the clamp holds the bulge beyond it
        // at 1.
        float crown = Mathf::Clamp01(p.z / kKernelDepth + 0.5f);
        Color deep = Color(0.78f, 0.55f, 0.3f, 1.0f), bright = Color::white();
        // A paler cap at the crown's upper edge, where the starch shows through.
        float cap = Edge(0.35f, 0.9f, crown) * Edge(-0.02f, 0.07f, p.y);
        Color c = Color::Lerp(deep, bright, std::pow(crown, 0.7f));
        return Color::Lerp(c, Color(1.0f, 1.0f, 0.93f, 1.0f), cap * 0.45f);
    });
    mesh->name = "CornKernel";
    return mesh;
}

std::shared_ptr<Mesh> CobMesh() {
    std::vector<Vector2> profile;
    const float bottom = -kHalfLength - 0.16f, top = kHalfLength + 0.14f;
    // Three quarters of a kernel's depth is 0.15, so under full-width rings the kernels' backs
    // sink 0.05 into the cob and no gap shows.
    const float inset = kKernelDepth * 0.75f;
    const int steps = 28;
    // The profile begins and ends on the axis, which closes both ends of the lathed shape.
    profile.push_back({0.0f, bottom - 0.04f});
    for (int i = 0; i <= steps; ++i) {
        float y = bottom + (top - bottom) * i / steps;
        // 0 at either end and 1 from 0.16 inwards; the square root makes the radius rise steeply
        // at first, which rounds the ends.
        float ends = std::sqrt(Mathf::Clamp01(std::min(y - bottom, top - y) / 0.16f));
        profile.push_back(
            {std::max(0.02f, (OutlineRadius(std::min(y, kHalfLength)) - inset) * (0.35f + 0.65f * ends)), y});
    }
    profile.push_back({0.0f, top + 0.03f});
    auto mesh = MeshGen::Lathe(profile, 40, false);
    mesh->name = "CornCob";
    return mesh;
}

std::shared_ptr<Texture> CobTexture() {
    auto t = TextureGen::PolkaDots(128, Color::Hex(0xF6EACB), Color::Hex(0xE2C690), 2, 0.42f, false, 0.0f, 0);
    t->name = "corn_cob";
    return t;
}

std::shared_ptr<Mesh> HuskMesh(const HuskDesc& d) {
    const int across = 14, along = 30;
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    Noise::Rng rng(d.seed);
    const float phase = rng.Range(0.0f, 6.28f);
    const Color base = Color::Hex(0x7DB646), tipColor = Color::Hex(0xCBDC84), vein = Color::Hex(0x5E9636),
                pale = Color::Hex(0xE4E7A8);
    for (int j = 0; j <= along; ++j) {
        const float v = static_cast<float>(j) / along;
        const float y = d.y0 + d.length * v;
        // Unless it hugs the ear, the sheet flares with the square of v, slowly at first: radius
        // 0.5 and flare 1.0 give 0.75 halfway and 1.5 at the end.
        const float r = d.hug ? OutlineRadius(y) + d.gap : d.radius + d.flare * v * v;
        // Wide along most of its length, narrowing to a point.
        const float half = d.halfWidth * (1.0f - 0.96f * std::pow(Edge(d.taperFrom, 1.0f, v), 1.3f)) * Mathf::Deg2Rad;
        for (int i = 0; i <= across; ++i) {
            const float u = static_cast<float>(i) / across;
            // u from 0 to 1 sweeps from -half to +half around the sheet's middle angle.
            const float a = d.angle * Mathf::Deg2Rad + (u * 2.0f - 1.0f) * half;
            // A faint ripple across, and edges that lift away a hair.
            const float edge = std::fabs(u * 2.0f - 1.0f);
            // The ripple is 1.8 % of the radius; the cubed edge term reaches 6 % at the rim but
            // under 1 % halfway out, so the middle keeps its curve.
            const float rr = r * (1.0f + 0.018f * std::sin(u * 23.0f + phase) + 0.06f * edge * edge * edge);
            vertices.push_back({rr * std::cos(a), y, rr * std::sin(a)});
            float veins = 0.5f + 0.5f * std::cos((u * 9.0f + 0.15f * std::sin(v * 5.0f + phase)) * 2.0f * Mathf::PI);
            Color c = Color::Lerp(base, tipColor, Edge(0.5f, 1.0f, v));
            c = Color::Lerp(c, pale, 0.35f * (1.0f - Edge(0.0f, 0.12f, v)));
            // The cosine gives nine cycles across the sheet, and the sixth power thins them to
            // lines: a value of 0.5 drops to about 0.016.
            c = Color::Lerp(c, vein, 0.35f * std::pow(veins, 6.0f));
            c = Color::Lerp(c, pale, 0.25f * edge * edge);
            colors.push_back(c);
            uv.push_back({u, v});
        }
    }
    std::vector<uint32_t> tris;
    const uint32_t row = across + 1;
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            // Vertices are stored row by row, 15 to a row, so a is on row j and b straight along
            // the sheet on the next: j = 1, i = 0 gives 15 and 30.
            uint32_t a = j * row + i, b = (j + 1) * row + i;
            // A downward sheet mirrors its rows, so its winding turns round too.
            if (d.length >= 0)
                tris.insert(tris.end(), {a, b, b + 1, a, b + 1, a + 1});
            else
                tris.insert(tris.end(), {a, b + 1, b, a, a + 1, b + 1});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetUV(uv);
    mesh->SetTriangles(tris);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->name = "CornHusk";
    return mesh;
}

std::shared_ptr<Mesh> StalkMesh() {
    const Vector2 profile[] = {{0.0f, -0.62f},  {0.17f, -0.62f}, {0.19f, -0.45f},
                               {0.24f, -0.12f}, {0.34f, 0.0f},   {0.0f, 0.02f}};
    auto mesh = MeshGen::Lathe(profile, 20, false);
    MeshGen::ApplyVertexColor(*mesh, [](Vector3 p, Vector3) {
        // Blends from the first colour at y = 0 to the second at y = -0.6.
        return Color::Lerp(Color::Hex(0xB9C46A), Color::Hex(0x86A94A), Mathf::Clamp01(-p.y / 0.6f));
    });
    mesh->name = "CornStalk";
    return mesh;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "icon_corn";
    using namespace IconPaint;
    // Shapes are laid from back to front, background, husk, ear, kernels and puffs, and each later
    // one covers what lies under it; changing the order hides parts.
    FillShape(
        *t,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.18f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0xE6F6FA), Color::Hex(0xBCE3EE), 1.0f - p.y); });
    // The husk opened behind the ear.
    const Color leaf = Color::Hex(0x7DB646), leafLight = Color::Hex(0xB5D672);
    FillShape(
        *t,
        [](Vector2 p) {
            return Capsule(p, {0.44f, 0.14f}, {0.2f, 0.55f}, 0.07f);
        },
        [&](Vector2 p) { return Color::Lerp(leaf, leafLight, p.y); });
    FillShape(
        *t,
        [](Vector2 p) {
            return Capsule(p, {0.56f, 0.14f}, {0.8f, 0.55f}, 0.07f);
        },
        [&](Vector2 p) { return Color::Lerp(leaf, leafLight, p.y); });
    // The ear: a tall golden ellipse of kernels.
    const Vector2 c{0.5f, 0.52f};
    auto ear = [c](Vector2 p) {
        // Scales the point so that the ellipse becomes a unit circle. The half width shrinks above
        // the centre, from 0.16 to 0.142 at the top.
        Vector2 q{(p.x - c.x) / (0.16f - 0.05f * std::max(0.0f, p.y - c.y)), (p.y - c.y) / 0.36f};
        // Negative inside and zero on the outline; the factor brings the ratio roughly back to
        // icon units.
        return (std::sqrt(q.x * q.x + q.y * q.y) - 1.0f) * 0.14f;
    };
    FillShape(*t, ear, [](Vector2) { return Color::Hex(0xD58E16); });
    for (int row = 0; row < 11; ++row)
        for (int col = -2; col <= 2; ++col) {
            Vector2 k{c.x + col * 0.056f * (1.0f - row * 0.03f), c.y - 0.3f + row * 0.058f};
            // Drops kernels whose centre is not clearly inside the outline. In row 0 the outer
            // columns give about +0.012 and are skipped, while columns -1 and 1 give about -0.013
            // and stay.
            if (ear(k) > -0.012f) continue;
            const float r = 0.024f * (1.0f - std::fabs(col) * 0.12f);
            FillShape(
                *t, [k, r](Vector2 p) { return Circle(p, k, r); },
                [k, r](Vector2 p) {
                    // The highlight sits up and to the left of the kernel's centre and fades out
                    // 1.4 radii away.
                    float lit = Mathf::Clamp01(1.0f - ((p - k) - Vector2{-0.3f, 0.4f} * r).magnitude() / (r * 1.4f));
                    return Color::Lerp(Color::Hex(0xF2B21E), Color::Hex(0xFFF2A8), lit);
                });
        }
    // Two kernels popped into white puffs.
    for (Vector2 puff : {Vector2{0.7f, 0.72f}, Vector2{0.3f, 0.82f}}) {
        // Four overlapping circles make one puff. Their shade depends on the height above the
        // puff's centre, not each circle's own, so they blend into one shape.
        for (Vector2 o : {Vector2{-0.03f, 0}, Vector2{0.03f, 0.01f}, Vector2{0, 0.035f}, Vector2{0.005f, -0.02f}})
            FillShape(
                *t, [puff, o](Vector2 p) { return Circle(p, puff + o, 0.038f); },
                [puff](Vector2 p) {
                    return Color::Lerp(Color::Hex(0xFFF1C9), Color::white(),
                                       Mathf::Clamp01((p.y - puff.y) * 12 + 0.5f));
                });
    }
    return t;
}

// The numbers are Pop's body, crack and length; the small kernel is higher in both pitches than
// the big one. constinit guarantees that the clips are set before any start-up code runs.
constinit const ClipDef kPopSmall{"corn_pop_small", "a small kernel bursting: a bright crack and a high 'pik'",
                                  [](Rng& r) { return Pop(r, 690, 3100, 0.12); }};
constinit const ClipDef kPopBig{"corn_pop_big", "a plump kernel bursting: a crack and a round hollow 'puk'",
                                [](Rng& r) { return Pop(r, 380, 1900, 0.17); }};
constinit const ClipDef kPopDry{"corn_pop_dry", "a dry kernel bursting: mostly crack, a short woody knock",
                                [](Rng& r) { return Pop(r, 520, 2600, 0.1); }};

}  // namespace fb::Game_19::CornArt
