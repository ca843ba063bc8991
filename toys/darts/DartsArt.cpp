#include "toys/darts/DartsArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/Shapes2D.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_3::DartsArt {

namespace {

constexpr Color kBlack = Color::Hex(0x1D1B1A), kCream = Color::Hex(0xEFDFBD), kRed = Color::Hex(0xC9262A),
                kGreen = Color::Hex(0x17804A), kNumber = Color::Hex(0xF4F1EA);

// Lathe profiles are written along y, bottom (the tail) to top (the tip at y = 0); this turns +y
// onto +z, the dart's nose.
void NoseForward(Mesh& mesh) { MeshGen::TransformMesh(mesh, Matrix4x4::Rotate(Quaternion::Euler({90, 0, 0}))); }

// A board ring's colours, by its segment (even: the black ones, the 20 first).
Color SegmentColor(int segment, bool ring) {
    const bool dark = segment % 2 == 0;
    if (ring) return dark ? kRed : kGreen;
    return dark ? kBlack : kCream;
}

// The board's colour at a point of the unit disc (x right, y up), before the sisal: segments,
// rings, bulls, the black number ring. Edges are blended over `aa` (a share of the radius).
Color FieldColor(float x, float y, float aa) {
    const float r = std::sqrt(x * x + y * y);
    if (r < kBull + aa) {
        const float t = TextureGen::Smooth(kBull - aa, kBull + aa, r);
        return Color::Lerp(kRed, kGreen, t);
    }
    if (r < kOuterBull) {
        const float t = TextureGen::Smooth(kOuterBull - aa, kOuterBull + aa, r);
        // Outer bull into the segment round it.
        const float a = std::atan2(x, y) * Mathf::Rad2Deg;
        const int seg = static_cast<int>(std::floor((a + 369.0f) / 18.0f)) % 20;
        return Color::Lerp(kGreen, SegmentColor(seg, false), t);
    }
    // Angle clockwise from the top; the 20 is centred there, so segment k spans 18k +- 9 degrees.
    const float a = std::atan2(x, y) * Mathf::Rad2Deg;
    const float s = (a + 369.0f) / 18.0f;
    const int seg = static_cast<int>(std::floor(s)) % 20;
    const float edge = std::min(s - std::floor(s), std::ceil(s) - s) * 18.0f * Mathf::Deg2Rad * r;
    auto ringAt = [&](float in, float out) {
        return TextureGen::Smooth(in - aa, in + aa, r) * (1.0f - TextureGen::Smooth(out - aa, out + aa, r));
    };
    const float ring = std::max(ringAt(kTrebleIn, kTrebleOut), ringAt(kDoubleIn, kDoubleOut));
    Color c = Color::Lerp(SegmentColor(seg, false), SegmentColor(seg, true), ring);
    // Across a segment edge, blend towards the neighbour so the edge is smooth.
    if (edge < aa && r < kDoubleOut + aa) {
        const float frac = s - std::floor(s);
        const int other = frac < 0.5f ? (seg + 19) % 20 : (seg + 1) % 20;
        const Color o = Color::Lerp(SegmentColor(other, false), SegmentColor(other, true), ring);
        c = Color::Lerp(o, c, 0.5f + 0.5f * edge / aa);
    }
    const float outside = TextureGen::Smooth(kDoubleOut - aa, kDoubleOut + aa, r);
    return Color::Lerp(c, kBlack, outside);
}

// ---- Numbers: rounded strokes in a box 0.6 wide and 1 high ----

struct Stroke {
    const Vector2* p;
    int n;
};
constexpr Vector2 kD0[] = {{0.3f, 1},      {0.08f, 0.88f}, {0, 0.5f},      {0.08f, 0.12f}, {0.3f, 0},
                           {0.52f, 0.12f}, {0.6f, 0.5f},   {0.52f, 0.88f}, {0.3f, 1}};
constexpr Vector2 kD1[] = {{0.08f, 0.78f}, {0.34f, 1}, {0.34f, 0}};
constexpr Vector2 kD2[] = {{0.03f, 0.8f},  {0.18f, 0.97f}, {0.42f, 0.98f}, {0.58f, 0.8f},
                           {0.52f, 0.58f}, {0.02f, 0.02f}, {0.62f, 0.02f}};
constexpr Vector2 kD3[] = {{0.04f, 0.88f}, {0.26f, 1},   {0.5f, 0.94f},  {0.55f, 0.74f}, {0.3f, 0.55f},
                           {0.55f, 0.4f},  {0.6f, 0.2f}, {0.46f, 0.03f}, {0.2f, 0},      {0.02f, 0.1f}};
constexpr Vector2 kD4[] = {{0.46f, 0}, {0.46f, 1}, {0.0f, 0.3f}, {0.64f, 0.3f}};
constexpr Vector2 kD5[] = {{0.58f, 1},     {0.1f, 1},      {0.05f, 0.55f}, {0.32f, 0.63f}, {0.56f, 0.48f},
                           {0.59f, 0.22f}, {0.42f, 0.03f}, {0.16f, 0.02f}, {0.0f, 0.12f}};
constexpr Vector2 kD6[] = {{0.54f, 0.94f}, {0.34f, 1},    {0.1f, 0.86f}, {0.0f, 0.5f},   {0.05f, 0.15f}, {0.27f, 0},
                           {0.5f, 0.06f},  {0.6f, 0.27f}, {0.5f, 0.5f},  {0.27f, 0.56f}, {0.03f, 0.42f}};
constexpr Vector2 kD7[] = {{0.0f, 1}, {0.62f, 1}, {0.2f, 0}};
constexpr Vector2 kD8[] = {{0.3f, 0.55f},  {0.1f, 0.66f}, {0.08f, 0.86f}, {0.3f, 1},      {0.52f, 0.86f},
                           {0.5f, 0.66f},  {0.3f, 0.55f}, {0.04f, 0.4f},  {0.04f, 0.14f}, {0.3f, 0},
                           {0.56f, 0.14f}, {0.56f, 0.4f}, {0.3f, 0.55f}};
constexpr Vector2 kD9[] = {{0.06f, 0.06f}, {0.26f, 0},    {0.5f, 0.14f}, {0.6f, 0.5f},   {0.55f, 0.85f}, {0.33f, 1},
                           {0.1f, 0.94f},  {0.0f, 0.73f}, {0.1f, 0.5f},  {0.33f, 0.44f}, {0.57f, 0.58f}};
constexpr Stroke kDigits[] = {{kD0, 9}, {kD1, 3},  {kD2, 7}, {kD3, 10}, {kD4, 4},
                              {kD5, 9}, {kD6, 11}, {kD7, 3}, {kD8, 13}, {kD9, 11}};

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float t = Mathf::Clamp01(Vector2::Dot(ap, ab) / std::max(1e-9f, Vector2::Dot(ab, ab)));
    return (ap - ab * t).magnitude();
}

// Distance from p (in digit boxes) to the strokes of a number of one or two digits centred on 0.
float NumberDistance(Vector2 p, int number) {
    const int tens = number / 10, ones = number % 10;
    const float width = tens ? 1.45f : 0.6f;
    float d = 1e9f;
    auto digit = [&](int k, float left) {
        const Stroke& s = kDigits[k];
        const Vector2 q{p.x + width * 0.5f - left, p.y + 0.5f};
        for (int i = 0; i + 1 < s.n; ++i) d = std::min(d, SegmentDistance(q, s.p[i], s.p[i + 1]));
    };
    if (tens) digit(tens, 0.0f);
    digit(ones, tens ? 0.85f : 0.0f);
    return d;
}

// Pressed sisal: bristle ends packed tight, streaked along the radius, a little mottled.
float Sisal(float x, float y) {
    const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
    const float streak = Noise::Value(r * 90.0f, a * 260.0f, 71u);
    const float grain = Noise::Value(x * 420.0f, y * 420.0f, 72u);
    const float mottle = Noise::Fbm(x * 6.0f, y * 6.0f, 73u, 3);
    return 0.45f * streak + 0.4f * grain + 0.15f * (0.5f + 0.5f * mottle);
}

// ---- Sound ----

using namespace SynthKit;

// A steel point driving into packed fibre: the board's dull body knock, a dry fibrous crunch
// as the point parts the sisal, then the dart's shaft quivering a moment.
Buf Thunk(Rng& rng) {
    Buf b(0.42, false);
    AddTone(b, {.amp = 1.0f, .freq = 118, .decay = 0.045f, .attack = 0.0012f, .glide = 1.7f, .glideTime = 0.008f});
    AddTone(b, {.amp = 0.45f, .freq = 260, .decay = 0.02f, .attack = 0.0008f, .glide = 1.4f, .glideTime = 0.004f});
    AddBurst(b, rng, {.amp = 0.9f, .decay = 0.006f, .attack = 0.0006f, .center = 900, .q = 0.8f, .kind = Burst::Low});
    // The crunch: a few tiny grains of noise close together, fibre giving way.
    for (int k = 0; k < 6; ++k)
        AddBurst(b, rng,
                 {.start = 0.001 + 0.0024 * k + 0.0008 * rng.Uniform(),
                  .amp = 0.32f - 0.04f * k,
                  .decay = 0.0011f,
                  .center = 2400 + 600 * rng.Uniform(),
                  .q = 1.3f});
    // The quiver: a low hum wobbling at the sway of the shaft, fading fast.
    for (int i = Frames(0.012); i < b.size(); ++i) {
        const double u = static_cast<double>(i) / SR - 0.012;
        const float env = Onset(u, 0.015) * static_cast<float>(std::exp(-u / 0.075));
        const float sway = static_cast<float>(0.55 + 0.45 * std::sin(kTwoPi * 19.0 * u));
        b.l[i] += 0.1f * env * sway * static_cast<float>(std::sin(kTwoPi * 205.0 * u));
    }
    Saturate(b, 1.4f);
    RemoveDc(b);
    FadeTail(b, 0.03);
    return b;
}

}  // namespace

// ---- Board ----

std::shared_ptr<Mesh> BoardFaceMesh(float radius) {
    constexpr int kSegments = 96, kRings = 4;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tri;
    v.push_back({0, 0, 0});
    uv.push_back({0.5f, 0.5f});
    for (int ring = 1; ring <= kRings; ++ring) {
        const float rr = radius * static_cast<float>(ring) / kRings;
        for (int s = 0; s < kSegments; ++s) {
            const float a = Mathf::PI * 2.0f * s / kSegments;
            const float x = std::cos(a) * rr, y = std::sin(a) * rr;
            v.push_back({x, y, 0});
            uv.push_back({0.5f + 0.5f * x / radius, 0.5f + 0.5f * y / radius});
        }
    }
    n.assign(v.size(), Vector3::back());
    auto at = [&](int ring, int s) { return static_cast<uint32_t>(1 + (ring - 1) * kSegments + (s % kSegments)); };
    // Wound so the face looks towards -z.
    for (int s = 0; s < kSegments; ++s) tri.insert(tri.end(), {0u, at(1, s + 1), at(1, s)});
    for (int ring = 1; ring < kRings; ++ring)
        for (int s = 0; s < kSegments; ++s) {
            tri.insert(tri.end(), {at(ring, s), at(ring, s + 1), at(ring + 1, s + 1)});
            tri.insert(tri.end(), {at(ring, s), at(ring + 1, s + 1), at(ring + 1, s)});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "BoardFace";
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUV(uv);
    mesh->SetTriangles(tri);
    // Culling reads the bounds.
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> BoardBodyMesh(float radius, float depth) {
    // A drum with a softly rounded front edge, turned so its axis runs along z.
    const Vector2 profile[] = {{radius * 0.98f, -depth},
                               {radius, -depth + 0.05f},
                               {radius, -0.08f},
                               {radius * 0.995f, -0.03f},
                               {radius * 0.985f, -0.012f}};
    auto mesh = MeshGen::Lathe(profile, 96, false);
    MeshGen::TransformMesh(*mesh, Matrix4x4::Rotate(Quaternion::Euler({-90, 0, 0})));
    mesh->name = "BoardBody";
    return mesh;
}

std::shared_ptr<Mesh> WireMesh(float radius) {
    constexpr float kWire = 0.022f;
    std::vector<MeshPart> parts;
    // Rings lie in XZ; turned upright they face the player.
    const Quaternion upright = Quaternion::Euler({90, 0, 0});
    auto ring = std::shared_ptr<const Mesh>();
    for (float share : {kBull, kOuterBull, kTrebleIn, kTrebleOut, kDoubleIn, kDoubleOut}) {
        const float major = share * radius;
        auto torus = MeshGen::Torus(major, kWire, std::max(24, static_cast<int>(major * 40.0f)), 6);
        parts.push_back({torus, Matrix4x4::TRS({0, 0, -kWire}, upright, Vector3::one())});
    }
    // The radial wires between the segments, from the outer bull out to the doubles.
    auto wire = MeshGen::Cylinder(kWire, (kDoubleOut - kOuterBull) * radius, 6, 1, false);
    const float mid = 0.5f * (kDoubleOut + kOuterBull) * radius;
    for (int k = 0; k < 20; ++k) {
        const float a = (9.0f + 18.0f * k) * Mathf::Deg2Rad;
        const Vector3 dir{std::sin(a), std::cos(a), 0};
        // The cylinder runs along y; turning it about z by -angle lays it along dir.
        parts.push_back({wire, Matrix4x4::TRS(dir * mid + Vector3{0, 0, -kWire},
                                              Quaternion::Euler({0, 0, -9.0f - 18.0f * k}), Vector3::one())});
    }
    auto mesh = MeshGen::Combine(parts);
    mesh->name = "Wire";
    return mesh;
}

std::shared_ptr<Mesh> SurroundMesh(float radius) {
    // A thick foam ring, flattened towards the wall, its inner edge hugging the board.
    const float minor = radius * 0.24f;
    auto mesh = MeshGen::Torus(radius + minor * 0.9f, minor, 96, 16);
    MeshGen::TransformMesh(*mesh,
                           Matrix4x4::TRS({0, 0, minor * 0.35f}, Quaternion::Euler({90, 0, 0}), {1.0f, 0.35f, 1.0f}));
    mesh->name = "Surround";
    return mesh;
}

std::shared_ptr<Texture> BoardTexture(int size) {
    size = TextureGen::CheckSize(size, "dartboard");
    TextureGen::Canvas c(size, size);
    const float aa = 1.5f / size;
    const float digitHeight = 0.085f, stroke = 0.0115f;
    c.Each([&](float u, float v) {
        const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
        Color col = FieldColor(x, y, aa);
        const float r = std::sqrt(x * x + y * y);
        if (r > 0.8f && r < 0.95f) {
            // The number of the sector this texel lies in, upright at radius 0.875.
            const float a = std::atan2(x, y) * Mathf::Rad2Deg;
            const int seg = static_cast<int>(std::floor((a + 369.0f) / 18.0f)) % 20;
            const float ca = seg * 18.0f * Mathf::Deg2Rad;
            const Vector2 centre{std::sin(ca) * 0.875f, std::cos(ca) * 0.875f};
            const Vector2 p{(x - centre.x) / digitHeight, (y - centre.y) / digitHeight};
            const float d = NumberDistance(p, kNumbers[seg]) * digitHeight - stroke;
            col = Color::Lerp(col, kNumber, 1.0f - TextureGen::Smooth(-aa, aa, d));
        }
        // The sisal shows through the print; the number ring's paint sits flatter.
        const float fibre = Sisal(x, y);
        const float shade = 0.8f + 0.32f * fibre;
        col = {col.r * shade, col.g * shade, col.b * shade, 1.0f};
        // Beyond the disc: the body's black, for the texels the face's rim still reaches.
        if (r > 1.0f) col = kBlack;
        return col;
    });
    auto tex = c.Finish("DartboardFace");
    tex->wrap = TextureWrap::Clamp;
    return tex;
}

std::shared_ptr<Texture> BoardBumpTexture(int size) {
    size = TextureGen::CheckSize(size, "dartboard bump");
    auto tex = TextureGen::NormalMap(
        size, size, [](float u, float v) { return Sisal(u * 2.0f - 1.0f, v * 2.0f - 1.0f); }, 0.004f);
    tex->name = "DartboardBump";
    tex->wrap = TextureWrap::Clamp;
    return tex;
}

std::shared_ptr<Texture> WallTexture(int size) {
    size = TextureGen::CheckSize(size, "darts wall");
    TextureGen::Canvas c(size, size);
    const Color lit = Color::Hex(0xFFF0E2), dark = Color::Hex(0xD9B29B);
    c.Each([&](float u, float v) {
        // A spotlight's pool a little above the board, falling off softly.
        const float dx = u - 0.5f, dy = (v - 0.51f) * 1.1f;
        const float pool = std::exp(-(dx * dx + dy * dy) / 0.028f);
        const float plaster = Noise::Fbm(u * 40.0f, v * 40.0f, 81u, 4);
        Color col = Color::Lerp(dark, lit, pool);
        const float shade = 0.94f + 0.06f * plaster;
        return Color{col.r * shade, col.g * shade, col.b * shade, 1.0f};
    });
    auto tex = c.Finish("DartsWall");
    tex->wrap = TextureWrap::Clamp;
    return tex;
}

std::shared_ptr<Texture> FlightTexture(int size) {
    size = TextureGen::CheckSize(size, "dart flight");
    TextureGen::Canvas c(size, size);
    const Color base = Color::Hex(0xE8283A), deep = Color::Hex(0x8E1230), wing = Color::Hex(0xFFF6E8);
    const float aa = 1.5f / size;
    c.Each([&](float u, float v) {
        // u runs across both fins (0.5 on the shaft), v from the tail (0) to the front (1).
        const float across = std::fabs(u - 0.5f) * 2.0f;
        Color col = Color::Lerp(deep, base, Mathf::Clamp01(across * 1.3f));
        // A chevron pointing to the front.
        const float chevron = std::fabs(v - (0.62f - across * 0.45f)) - 0.06f;
        col = Color::Lerp(col, wing, 1.0f - TextureGen::Smooth(-aa, aa, chevron));
        // A dark trim along the tail edge.
        col = Color::Lerp(col, Color::Hex(0x2A0A12), 1.0f - TextureGen::Smooth(0.035f - aa, 0.035f + aa, v));
        return col;
    });
    return c.Finish("DartFlight");
}

// ---- Dart ----

std::shared_ptr<Mesh> PointMesh() {
    const float l = kPointLength;
    const Vector2 profile[] = {
        {0.036f, -l - 0.05f}, {0.034f, -l * 0.6f}, {0.028f, -0.12f}, {0.014f, -0.03f}, {0.0f, 0.0f}};
    auto mesh = MeshGen::Lathe(profile, 16, false);
    NoseForward(*mesh);
    mesh->name = "DartPoint";
    return mesh;
}

std::shared_ptr<Mesh> BarrelMesh() {
    // A tungsten barrel: tapered nose, a knurled grip of fine rings, a stepped tail.
    const float front = -kPointLength, back = front - kBarrelLength;
    std::vector<Vector2> p;
    p.push_back({0.05f, back});
    p.push_back({0.085f, back + 0.02f});
    p.push_back({0.1f, back + 0.08f});
    const float gripFrom = back + 0.14f, gripTo = front - 0.36f;
    constexpr int kRidges = 14;
    for (int i = 0; i <= kRidges * 2; ++i) {
        const float y = gripFrom + (gripTo - gripFrom) * static_cast<float>(i) / (kRidges * 2);
        p.push_back({i % 2 ? 0.104f : 0.116f, y});
    }
    p.push_back({0.112f, front - 0.26f});
    p.push_back({0.088f, front - 0.1f});
    p.push_back({0.05f, front - 0.01f});
    p.push_back({0.038f, front});
    auto mesh = MeshGen::Lathe(p, 24, false);
    NoseForward(*mesh);
    mesh->name = "DartBarrel";
    return mesh;
}

std::shared_ptr<Mesh> ShaftMesh() {
    const float front = -kPointLength - kBarrelLength + 0.02f, back = front - kShaftLength;
    const Vector2 profile[] = {{0.05f, back},          {0.058f, back + 0.04f}, {0.05f, back + 0.1f},
                               {0.044f, front - 0.1f}, {0.06f, front - 0.06f}, {0.05f, front}};
    auto mesh = MeshGen::Lathe(profile, 16, false);
    NoseForward(*mesh);
    mesh->name = "DartShaft";
    return mesh;
}

std::shared_ptr<Mesh> FlightMesh() {
    // A standard flight: each fin widens from the shaft to a broad tail, the outline across both
    // fins (x across, y along the dart).
    const float tail = -kDartLength, front = tail + kFlightLength;
    const Outline outline = {{-0.38f, tail}, {0.38f, tail},   {0.37f, tail + 0.32f},
                             {0.05f, front}, {-0.05f, front}, {-0.37f, tail + 0.32f}};
    ExtrudeDesc d;
    d.depth = 0.012f;
    d.bevel = 0.0f;
    auto fin = MeshGen::Extrude(outline, d);
    // Extrude lays the outline in XZ with its y along z: already along the dart. The second fin
    // pair stands upright.
    auto mesh =
        MeshGen::Combine({{fin, Matrix4x4::identity()}, {fin, Matrix4x4::Rotate(Quaternion::Euler({0, 0, 90}))}});
    mesh->name = "DartFlight";
    return mesh;
}

// ---- Icon ----

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "DartsIcon";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    const Color top = Color::Hex(0xFFF1E4), bottom = Color::Hex(0xEBC6AC);
    Tile(*tex, bottom, top);
    const Vector2 centre{0.5f, 0.5f};
    const float radius = 0.4f;
    FillShape(
        *tex, [&](Vector2 p) { return Circle(p, centre, radius); },
        [&](Vector2 p) {
            const Vector2 q = (p - centre) / radius;
            return FieldColor(q.x, q.y, 2.0f / (radius * size));
        });
    // A dart in the bull, seen from the side: point, knurled barrel, shaft and flights up to the
    // right, over its soft shadow.
    const Vector2 tip = centre, tail{0.87f, 0.85f};
    const Vector2 axis = tail - tip;
    const Vector2 across = Vector2{-axis.y, axis.x}.normalized();
    auto at = [&](float s, float side) { return tip + axis * s + across * side; };
    auto along = [&](Vector2 p) { return Vector2::Dot(p - tip, axis) / Vector2::Dot(axis, axis); };
    const Vector2 shadow{0.018f, -0.03f};
    FillShape(
        *tex, [&](Vector2 p) { return Capsule(p - shadow, at(0.1f, 0), at(0.8f, 0), 0.03f); },
        [](Vector2) { return Color(0.05f, 0.03f, 0.02f, 0.3f); });
    FillShape(
        *tex, [&](Vector2 p) { return Capsule(p, tip, at(0.2f, 0), 0.008f); },
        [](Vector2) { return Color::Hex(0xE9EDF2); });
    FillShape(
        *tex, [&](Vector2 p) { return Capsule(p, at(0.19f, 0), at(0.5f, 0), 0.032f); },
        [&](Vector2 p) {
            const float ridge = 0.5f + 0.5f * std::sin(along(p) * 160.0f);
            const float lit =
                Mathf::Clamp01(0.5f + 12.0f * Vector2::Dot(p - tip, across) / Vector2::Dot(across, across));
            return Color::Lerp(Color::Hex(0x6F7782), Color::Hex(0xE6EAEF), lit * (0.75f + 0.25f * ridge));
        });
    FillShape(
        *tex, [&](Vector2 p) { return Capsule(p, at(0.5f, 0), at(0.82f, 0), 0.015f); },
        [](Vector2) { return Color::Hex(0x2340A0); });
    const float px = static_cast<float>(size);
    Outline flight = {at(0.7f, 0) * px, at(0.94f, 0.1f) * px, at(1.0f, 0.1f) * px, at(1.0f, -0.1f) * px,
                      at(0.94f, -0.1f) * px};
    FillOutline(*tex, flight, Color::Hex(0xE8283A));
    Outline stripe = {at(0.8f, 0) * px, at(0.9f, 0.062f) * px, at(0.93f, 0.062f) * px, at(0.93f, -0.062f) * px,
                      at(0.9f, -0.062f) * px};
    FillOutline(*tex, stripe, Color::Hex(0xFFF6E8));
    return tex;
}

constinit const ClipDef kThunk{
    "dart_thunk_sisal", "dart into a sisal board: dense low thunk, dry fibre crunch, a brief shaft quiver", Thunk};

}  // namespace fb::Game_3::DartsArt
