#include "toys/teeth/TeethArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

namespace Game_10::TeethArt {

using namespace fb;

namespace {

constexpr float kPi = Mathf::PI;

// ---- A closed parametric surface ----

// u runs around (0..1, the seam duplicated), v from one end to the other. centreOf(v) is a point
// inside the surface near that v: normals are turned away from it, and triangles wound to match.
struct SurfaceDef {
    int around = 32, along = 24;
    std::function<Vector3(float u, float v)> at;
    std::function<Vector3(float v)> centreOf;
    std::function<Color(Vector3 p, float u, float v)> colorOf;
};

Vector3 Unit(Vector3 v) {
    const float m = v.magnitude();
    return m > 0.0f ? v * (1.0f / m) : v;
}

std::shared_ptr<Mesh> Surface(const SurfaceDef& d) {
    const int nu = d.around, nv = d.along;
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    const float e = 1e-3f;
    for (int j = 0; j <= nv; ++j) {
        const float v = static_cast<float>(j) / nv;
        // At the ends the surface closes to a point; its normal is taken just beside it.
        const float vn = std::clamp(v, 4.0f * e, 1.0f - 4.0f * e);
        for (int i = 0; i <= nu; ++i) {
            const float u = static_cast<float>(i % nu) / nu;
            const Vector3 pos = d.at(u, v);
            const Vector3 du = d.at(u + e, vn) - d.at(u - e, vn);
            const Vector3 dv = d.at(u, vn + e) - d.at(u, vn - e);
            // Scaled before the cross product: next to the ends both steps are tiny.
            Vector3 normal = Unit(Vector3::Cross(Unit(dv), Unit(du)));
            if (Vector3::Dot(normal, d.at(u, vn) - d.centreOf(vn)) < 0) normal = -normal;
            p.push_back(pos);
            n.push_back(normal);
            uv.push_back({static_cast<float>(i) / nu, v});
            if (d.colorOf) colors.push_back(d.colorOf(pos, u, v));
        }
    }
    // Every quad is wound the same way; which way is read off one in the middle.
    auto index = [nu](int i, int j) { return static_cast<uint32_t>(j * (nu + 1) + i); };
    const uint32_t a0 = index(0, nv / 2), b0 = index(1, nv / 2), c0 = index(0, nv / 2 + 1);
    const bool flip = Vector3::Dot(Vector3::Cross(p[b0] - p[a0], p[c0] - p[a0]), n[a0]) < 0;
    std::vector<uint32_t> tri;
    tri.reserve(static_cast<size_t>(nu) * nv * 6);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const uint32_t a = index(i, j), b = index(i + 1, j), c = index(i, j + 1), dd = index(i + 1, j + 1);
            if (flip)
                tri.insert(tri.end(), {a, c, b, b, c, dd});
            else
                tri.insert(tri.end(), {a, b, c, b, dd, c});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(p);
    mesh->SetNormals(n);
    mesh->SetUV(uv);
    if (!colors.empty()) mesh->SetColors(colors);
    mesh->SetTriangles(tri);
    mesh->RecalculateBounds();
    return mesh;
}

float Spow(float c, float e) { return std::copysign(std::pow(std::fabs(c), e), c); }

// A rounded box shape in -1..1 (smaller exponents give squarer shapes).
Vector3 SuperEllipsoid(float u, float v, float eAround, float eAlong) {
    const float theta = (v - 0.5f) * kPi, phi = 2.0f * kPi * u;
    // cos θ is never negative here; rounding at the ends would make it so, and the power would
    // spread the end point into a tiny inside-out fan.
    const float ct = std::pow(std::max(0.0f, std::cos(theta)), eAlong);
    return {ct * Spow(std::cos(phi), eAround), Spow(std::sin(theta), eAlong), ct * Spow(std::sin(phi), eAround)};
}

// A blob of half sizes h with a bumpy radius (bumps: fraction of the size).
SurfaceDef Blob(Vector3 h, float bumps, uint32_t seed, int cells = 6) {
    SurfaceDef d;
    d.around = 24;
    d.along = 16;
    d.at = [=](float u, float v) {
        const float theta = (v - 0.5f) * kPi, phi = 2.0f * kPi * u;
        const float ct = std::max(0.0f, std::cos(theta));
        // No bumps at the two ends, so each closes to a single point.
        const float wobble = 1.0f + bumps * ct * (2.0f * Noise::Value(u * cells, v * cells * 0.5f, seed, cells) - 1.0f);
        return Vector3{ct * std::cos(phi) * h.x, std::sin(theta) * h.y, ct * std::sin(phi) * h.z} * wobble;
    };
    d.centreOf = [](float) { return Vector3::zero(); };
    return d;
}

// A tube along path(v), its section an ellipse of radii ra (along `side`, the in-plane normal)
// and rb (along the third axis), closed at both ends unless the path is a loop.
struct TubeDef {
    std::function<Vector3(float v)> path;
    Vector3 reference;  // the tube's sections are taken across path x reference
    std::function<float(float v, float angle)> ra, rb;
    bool loop = false;
    int around = 20, along = 64;
    std::function<Color(Vector3 p, float u, float v)> colorOf;
};

std::shared_ptr<Mesh> Tube(const TubeDef& t) {
    SurfaceDef d;
    d.around = t.around;
    d.along = t.along;
    auto frame = [t](float v, Vector3& side, Vector3& third) {
        const float e = 1e-3f;
        auto at = [&](float w) { return t.path(t.loop ? w - std::floor(w) : std::clamp(w, 0.0f, 1.0f)); };
        const Vector3 tangent = (at(v + e) - at(v - e)).normalized();
        side = Vector3::Cross(t.reference, tangent).normalized();
        third = Vector3::Cross(tangent, side).normalized();
    };
    d.at = [t, frame](float u, float v) {
        const float w = t.loop ? v - std::floor(v) : std::clamp(v, 0.0f, 1.0f);
        Vector3 side, third;
        frame(w, side, third);
        const float a = 2.0f * kPi * u;
        // Open tubes close with round ends.
        const float end = t.loop ? 1.0f : std::sqrt(std::max(0.0f, 1.0f - std::pow(std::fabs(2.0f * w - 1.0f), 10.0f)));
        return t.path(w) + side * (std::cos(a) * t.ra(w, a) * end) + third * (std::sin(a) * t.rb(w, a) * end);
    };
    d.centreOf = [t](float v) { return t.path(t.loop ? v - std::floor(v) : std::clamp(v, 0.0f, 1.0f)); };
    d.colorOf = t.colorOf;
    return Surface(d);
}

float Arch(float x) { return kArchBend * x * x; }

// ---- Tool parts ----

MeshPart Part(std::shared_ptr<Mesh> mesh, Color color, Vector3 at, Vector3 euler = {}, Vector3 scale = Vector3::one()) {
    MeshGen::ApplyVertexColor(*mesh, color);
    return {mesh, Matrix4x4::TRS(at, Quaternion::Euler(euler), scale)};
}
// Along z (a cylinder's or capsule's y axis turned onto z).
constexpr Vector3 kAlongZ{90, 0, 0};

const Color kSteel = Color::Hex(0xD3D8E0), kSteelDark = Color::Hex(0xA9B1BD);

// A handpiece: the head at `head` on the z axis, a neck and a body running down -y.
void Handpiece(std::vector<MeshPart>& parts, float head, Color shell, Color band, Color ring) {
    parts.push_back(Part(MeshGen::Cylinder(0.1f, 0.2f, 28), shell, {0, 0, head}, kAlongZ));
    parts.push_back(Part(MeshGen::UVSphere(0.1f, 24, 12), shell, {0, 0, head - 0.1f}, {}, {1, 1, 0.5f}));
    parts.push_back(Part(MeshGen::Capsule(0.07f, 0.95f, 20, 6), shell, {0, -0.42f, head}));
    parts.push_back(Part(MeshGen::Cone(0.125f, 0.35f, 28, false), shell, {0, -1.2f, head}, {}, {1, 1, 1}));
    parts.push_back(Part(MeshGen::Capsule(0.125f, 1.9f, 28, 8), shell, {0, -1.95f, head}));
    parts.push_back(Part(MeshGen::Cylinder(0.132f, 0.16f, 28), band, {0, -1.2f, head}));
    for (int k = 0; k < 4; ++k)
        parts.push_back(Part(MeshGen::Torus(0.126f, 0.02f, 28, 8), ring, {0, -1.55f - 0.13f * k, head}));
    parts.push_back(Part(MeshGen::Cylinder(0.095f, 0.5f, 24), kSteelDark, {0, -3.0f, head}));
}

}  // namespace

// ---- Teeth ----

Vector3 ToothHalfSize(Tooth kind) {
    switch (kind) {
        case Tooth::Incisor:
            return {0.2f, 0.4f, 0.11f};
        case Tooth::Lateral:
            return {0.16f, 0.36f, 0.1f};
        case Tooth::Canine:
            return {0.17f, 0.41f, 0.13f};
        case Tooth::Premolar:
            return {0.17f, 0.33f, 0.17f};
        case Tooth::Molar:
        default:
            return {0.24f, 0.3f, 0.22f};
    }
}

namespace {
// How thick a tooth is at a share of its crown (0 edge .. 1 gum): front teeth thin to a blade.
float Thickness(Tooth kind, float along) {
    if (kind == Tooth::Premolar || kind == Tooth::Molar) return 0.85f + 0.15f * along;
    return 0.45f + 0.55f * std::sqrt(std::clamp(along, 0.0f, 1.0f));
}
}  // namespace

std::shared_ptr<Mesh> ToothMesh(Tooth kind) {
    const Vector3 h = ToothHalfSize(kind);
    const bool back = kind == Tooth::Premolar || kind == Tooth::Molar;
    SurfaceDef d;
    d.around = 24;
    d.along = 18;
    d.at = [=](float u, float v) {
        const Vector3 s = SuperEllipsoid(u, v, back ? 0.6f : 0.5f, 0.5f);
        const float t = 0.5f * (s.y + 1.0f);  // 0 at the edge, 1 under the gum
        float x = s.x * h.x * (1.04f - 0.22f * t * t);
        float y = t * 2.0f * h.y;
        const float z = s.z * h.z * Thickness(kind, t);
        switch (kind) {
            case Tooth::Canine:
                // Narrowing to a point at the edge.
                x *= 1.0f - 0.25f * (1.0f - t) * (1.0f - t);
                y += 0.22f * h.y * std::pow(std::fabs(s.x), 1.6f) * std::pow(1.0f - t, 3.0f);
                break;
            case Tooth::Premolar:
            case Tooth::Molar: {
                // Cusps on the biting face.
                const float cusps = kind == Tooth::Molar ? 2.0f : 1.0f;
                const float bump =
                    std::pow(std::cos(kPi * s.x * cusps * 0.5f + (kind == Tooth::Molar ? kPi * 0.5f : 0.0f)), 2.0f);
                y -= 0.14f * h.y * std::pow(1.0f - t, 6.0f) * bump * std::pow(std::cos(kPi * s.z * 0.5f), 2.0f);
                break;
            }
            default:
                break;
        }
        return Vector3{x, y, z};
    };
    d.centreOf = [h](float) { return Vector3{0, h.y, 0}; };
    d.colorOf = [h](Vector3 p, float, float) {
        const float t = std::clamp(p.y / (2.0f * h.y), 0.0f, 1.0f);
        // Pearly at the thin edge, warm ivory towards the gum.
        Color c = Color::Lerp(Color::Hex(0xFBF8F0), Color::Hex(0xEEDFC2), TextureGen::Smooth(0.2f, 1.0f, t));
        return Color::Lerp(Color::Hex(0xE8EEF3), c, TextureGen::Smooth(0.0f, 0.12f, t));
    };
    auto mesh = Surface(d);
    mesh->name = "Tooth";
    return mesh;
}

Vector3 ToothPlace::FrontPoint(float along, float across, float out) const {
    const Vector3 h = ToothHalfSize(kind);
    const float z = h.z * Thickness(kind, along) * std::sqrt(std::max(0.0f, 1.0f - across * across * 0.8f));
    return position + rotation * Vector3{across * h.x, along * 2.0f * h.y, -(z + out)};
}

Vector3 ToothPlace::Facing() const { return rotation * Vector3::back(); }

const std::vector<ToothPlace>& MouthLayout() {
    static const std::vector<ToothPlace> layout = [] {
        std::vector<ToothPlace> out;
        const Tooth half[] = {Tooth::Incisor, Tooth::Lateral, Tooth::Canine, Tooth::Premolar, Tooth::Molar};
        constexpr float kGap = 0.025f;
        for (bool upper : {true, false}) {
            // From the middle outwards on each side, by arc length along the arch.
            std::vector<ToothPlace> row;
            for (int side : {-1, 1}) {
                // x walks along the arch until the arc length from the middle reaches s.
                float x = 0.0f, walked = 0.0f, s = 0.0f;
                auto walkTo = [&](float target) {
                    while (walked < target) {
                        constexpr float dx = 0.002f;
                        walked += dx * std::sqrt(1.0f + 4.0f * kArchBend * kArchBend * x * x);
                        x += dx;
                    }
                };
                for (Tooth kind : half) {
                    const float w = ToothHalfSize(kind).x;
                    s += kGap * 0.5f + w;
                    walkTo(s);
                    const float cx = side * x;
                    // Back teeth stand a little shorter; the lower row a little shorter still.
                    float edge = 0.3f;
                    if (kind == Tooth::Lateral) edge = 0.35f;
                    if (kind == Tooth::Canine) edge = 0.27f;
                    if (kind == Tooth::Premolar) edge = 0.4f;
                    if (kind == Tooth::Molar) edge = 0.46f;
                    const float yaw = -std::atan(2.0f * kArchBend * cx) / Mathf::Deg2Rad;
                    ToothPlace place{kind, upper, {cx, upper ? edge : -edge - 0.02f, Arch(cx)}, {}};
                    place.rotation = upper ? Quaternion::Euler({0, yaw, 0}) : Quaternion::Euler({0, yaw, 180});
                    row.push_back(place);
                    s += w + kGap * 0.5f;
                }
            }
            std::sort(row.begin(), row.end(),
                      [](const ToothPlace& a, const ToothPlace& b) { return a.position.x < b.position.x; });
            out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }();
    return layout;
}

// ---- Gums, lips, throat, tongue ----

std::shared_ptr<Mesh> GumMesh(bool upper) {
    // Where neighbouring teeth meet, the gum reaches down between them.
    std::vector<float> gaps;
    const auto& layout = MouthLayout();
    for (size_t i = 0; i + 1 < layout.size(); ++i)
        if (layout[i].upper == upper && layout[i + 1].upper == upper)
            gaps.push_back(0.5f * (layout[i].position.x + layout[i + 1].position.x));
    const float sign = upper ? 1.0f : -1.0f;
    constexpr float kSpan = 2.45f;
    TubeDef t;
    t.path = [=](float v) {
        const float x = (2.0f * v - 1.0f) * kSpan;
        return Vector3{x, sign * 1.3f, Arch(x) + 0.12f};
    };
    t.reference = Vector3::up() * sign;
    t.ra = [](float, float) { return 0.36f; };
    t.rb = [=](float v, float a) {
        const float x = (2.0f * v - 1.0f) * kSpan;
        float papilla = 0.0f;
        for (float g : gaps)
            if (std::fabs(x - g) < 0.3f) papilla = std::max(papilla, std::exp(-(x - g) * (x - g) / 0.012f));
        // The side facing the teeth (sin a < 0) dips between them and arcs over each tooth.
        const float toward = std::max(0.0f, -std::sin(a));
        return 0.42f + toward * (0.06f + 0.16f * papilla);
    };
    t.around = 20;
    t.along = 96;
    t.colorOf = [sign](Vector3 p, float, float) {
        // Deeper pink towards the lips, lighter where the gum meets the teeth.
        const float k = Mathf::Clamp01((sign * p.y - 0.95f) / 0.6f);
        return Color::Lerp(Color::Hex(0xFFB3BE), Color::Hex(0xF27D93), k);
    };
    auto mesh = Tube(t);
    mesh->name = upper ? "UpperGum" : "LowerGum";
    return mesh;
}

std::shared_ptr<Mesh> LipsMesh() {
    TubeDef t;
    t.path = [](float v) {
        const float a = 2.0f * kPi * v;
        const float x = 2.85f * std::cos(a);
        float y = 2.05f * std::sin(a);
        // The cupid's bow: a dip in the middle of the upper lip.
        if (y > 0) y -= 0.18f * std::exp(-x * x / 0.2f);
        return Vector3{x, y, -0.35f + 0.35f * std::cos(a) * std::cos(a)};
    };
    t.reference = Vector3::forward();
    t.loop = true;
    t.ra = [](float v, float) {
        // Full in the middle of each lip, thin at the corners.
        const float s = std::fabs(std::sin(2.0f * kPi * v));
        return 0.16f + 0.3f * std::pow(s, 0.8f);
    };
    t.rb = [](float v, float) { return 0.22f + 0.18f * std::fabs(std::sin(2.0f * kPi * v)); };
    t.around = 20;
    t.along = 96;
    t.colorOf = [](Vector3 p, float, float) {
        const float k = Mathf::Clamp01(-p.z * 1.6f);
        return Color::Lerp(Color::Hex(0xD9546F), Color::Hex(0xF07F93), k);
    };
    auto mesh = Tube(t);
    mesh->name = "Lips";
    return mesh;
}

std::shared_ptr<Mesh> ThroatMesh() {
    SurfaceDef d = Blob({3.0f, 2.2f, 1.0f}, 0.0f, 1);
    d.colorOf = [](Vector3 p, float, float) {
        const float r = std::sqrt(p.x * p.x / 9.0f + p.y * p.y / 4.8f);
        return Color::Lerp(Color::Hex(0x4A1422), Color::Hex(0x8E3346), TextureGen::Smooth(0.2f, 1.0f, r));
    };
    auto mesh = Surface(d);
    mesh->name = "Throat";
    return mesh;
}

std::shared_ptr<Mesh> TongueMesh() {
    SurfaceDef d;
    d.around = 32;
    d.along = 20;
    d.at = [](float u, float v) {
        Vector3 s = SuperEllipsoid(u, v, 0.8f, 0.8f);
        Vector3 p{s.x * 1.5f * (1.0f - 0.25f * std::max(0.0f, -s.z)), s.y * 0.4f, s.z * 1.2f};
        // The groove down the middle of the top.
        if (p.y > 0) p.y -= 0.07f * std::exp(-p.x * p.x / 0.06f) * (s.y);
        return p;
    };
    d.centreOf = [](float) { return Vector3::zero(); };
    d.colorOf = [](Vector3 p, float u, float v) {
        const float speck = Noise::Value(u * 40.0f, v * 20.0f, 5, 40);
        return Color::Lerp(Color::Hex(0xE86F86), Color::Hex(0xF59AAA),
                           0.3f * speck + 0.4f * Mathf::Clamp01(p.y * 2.0f + 0.5f));
    };
    auto mesh = Surface(d);
    mesh->name = "Tongue";
    return mesh;
}

// ---- What the cases treat ----

std::shared_ptr<Mesh> TartarMesh(uint32_t seed) {
    SurfaceDef d = Blob({0.15f, 0.1f, 0.09f}, 0.22f, seed);
    d.colorOf = [seed](Vector3, float u, float v) {
        const float n = Noise::Value(u * 14.0f, v * 8.0f, seed + 7, 14);
        return Color::Lerp(Color::Hex(0xE9D48A), Color::Hex(0xBF9A4E), TextureGen::Smooth(0.45f, 0.8f, n));
    };
    auto mesh = Surface(d);
    mesh->name = "Tartar";
    return mesh;
}

std::shared_ptr<Mesh> StainMesh(uint32_t seed) {
    SurfaceDef d = Blob({0.12f, 0.095f, 0.03f}, 0.18f, seed, 5);
    d.colorOf = [seed](Vector3 p, float u, float v) {
        const float n = Noise::Value(u * 10.0f, v * 6.0f, seed + 3, 10);
        const float r = std::sqrt(p.x * p.x / 0.0144f + p.y * p.y / 0.009f);
        return Color::Lerp(Color::Lerp(Color::Hex(0x7A4A26), Color::Hex(0xA8743F), n), Color::Hex(0xC9A06A),
                           TextureGen::Smooth(0.6f, 1.1f, r));
    };
    auto mesh = Surface(d);
    mesh->name = "Stain";
    return mesh;
}

std::shared_ptr<Mesh> LeafBitMesh(uint32_t seed) {
    SurfaceDef d = Blob({0.12f, 0.1f, 0.025f}, 0.25f, seed, 5);
    auto base = d.at;
    // Crinkled like a wilted spinach leaf.
    d.at = [base](float u, float v) {
        Vector3 p = base(u, v);
        p.z += 0.006f * std::sin(p.x * 48.0f) * std::cos(p.y * 40.0f);
        return p;
    };
    d.colorOf = [seed](Vector3 p, float u, float v) {
        const float vein = std::pow(std::fabs(std::sin(p.x * 30.0f + p.y * 12.0f)), 12.0f);
        const float n = Noise::Value(u * 8.0f, v * 5.0f, seed, 8);
        return Color::Lerp(Color::Lerp(Color::Hex(0x2F7A31), Color::Hex(0x4E9E3F), n), Color::Hex(0x8CC56A),
                           vein * 0.6f);
    };
    auto mesh = Surface(d);
    mesh->name = "LeafBit";
    return mesh;
}

std::shared_ptr<Mesh> SeedMesh() {
    SurfaceDef d = Blob({0.05f, 0.085f, 0.032f}, 0.0f, 1);
    d.colorOf = [](Vector3 p, float, float) {
        return Color::Lerp(Color::Hex(0xF7EBC8), Color::Hex(0xDCC38E), Mathf::Clamp01(std::fabs(p.y) * 10.0f));
    };
    auto mesh = Surface(d);
    mesh->name = "Seed";
    return mesh;
}

std::shared_ptr<Mesh> DecayMesh(uint32_t seed) {
    SurfaceDef d = Blob({0.11f, 0.1f, 0.035f}, 0.15f, seed, 5);
    d.colorOf = [seed](Vector3 p, float u, float v) {
        const float r = std::sqrt(p.x * p.x / 0.0121f + p.y * p.y / 0.01f);
        const float n = Noise::Value(u * 12.0f, v * 7.0f, seed + 11, 12);
        const Color pit = Color::Lerp(Color::Hex(0x1E1410), Color::Hex(0x3B2A1E), n);
        return Color::Lerp(pit, Color::Hex(0x8A6038), TextureGen::Smooth(0.45f, 1.0f, r));
    };
    auto mesh = Surface(d);
    mesh->name = "Decay";
    return mesh;
}

// ---- Tools ----

std::shared_ptr<Mesh> DrillMesh() {
    std::vector<MeshPart> parts;
    parts.push_back(Part(MeshGen::UVSphere(0.055f, 16, 10), Color::Hex(0xE6C35C), {0, 0, -0.03f}));
    parts.push_back(Part(MeshGen::Cylinder(0.024f, 0.3f, 12), kSteel, {0, 0, -0.17f}, kAlongZ));
    Handpiece(parts, -0.4f, Color::Hex(0xF6F7F9), Color::Hex(0x62D0B8), Color::Hex(0xCBD2DC));
    auto mesh = MeshGen::Combine(parts);
    mesh->name = "Drill";
    return mesh;
}

std::shared_ptr<Mesh> FileMesh() {
    std::vector<MeshPart> parts;
    auto stone = MeshGen::Capsule(0.09f, 0.34f, 24, 6);
    MeshGen::ApplyVertexColor(*stone, [](Vector3 p, Vector3) {
        // Grit: speckles of lighter and darker grains.
        const float g = Noise::Value(p.x * 160.0f + p.y * 90.0f, p.z * 160.0f + p.y * 50.0f, 17);
        return Color::Lerp(Color::Hex(0xF28CAB), Color::Hex(0xFFD0DE), TextureGen::Smooth(0.55f, 0.85f, g));
    });
    parts.push_back({stone, Matrix4x4::TRS({0, 0, -0.14f}, Quaternion::Euler(kAlongZ), Vector3::one())});
    parts.push_back(Part(MeshGen::Cylinder(0.026f, 0.24f, 12), kSteel, {0, 0, -0.4f}, kAlongZ));
    Handpiece(parts, -0.56f, Color::Hex(0xEEE9FF), Color::Hex(0xB39DF0), Color::Hex(0xCFC5F3));
    auto mesh = MeshGen::Combine(parts);
    mesh->name = "File";
    return mesh;
}

std::shared_ptr<Mesh> ScraperMesh() {
    std::vector<MeshPart> parts;
    // The hook: up the shaft, then curving forward to a fine point.
    TubeDef hook;
    const Vector3 p0{0, -0.75f, -0.4f}, p1{0, 0.12f, -0.42f}, p2{0, 0.0f, 0.0f};
    hook.path = [=](float v) { return p0 * ((1 - v) * (1 - v)) + p1 * (2 * v * (1 - v)) + p2 * (v * v); };
    hook.reference = Vector3::right();
    hook.ra = [](float v, float) { return 0.034f * (1.0f - v) + 0.01f; };
    hook.rb = hook.ra;
    hook.around = 12;
    hook.along = 40;
    hook.colorOf = [](Vector3, float, float v) { return Color::Lerp(kSteelDark, kSteel, v); };
    parts.push_back({Tube(hook), Matrix4x4::identity()});
    parts.push_back(Part(MeshGen::Cylinder(0.036f, 0.5f, 14), kSteel, {0, -0.98f, -0.4f}));
    parts.push_back(Part(MeshGen::Cone(0.1f, 0.3f, 24, false), kSteelDark, {0, -1.5f, -0.4f}));
    parts.push_back(Part(MeshGen::Capsule(0.105f, 1.9f, 24, 8), Color::Hex(0x7FB6F2), {0, -2.3f, -0.4f}));
    for (int k = 0; k < 6; ++k)
        parts.push_back(
            Part(MeshGen::Torus(0.105f, 0.022f, 24, 8), Color::Hex(0x5C93D6), {0, -1.75f - 0.16f * k, -0.4f}));
    auto mesh = MeshGen::Combine(parts);
    mesh->name = "Scraper";
    return mesh;
}

// ---- Icon ----

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "TeethIcon";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    Tile(*tex, Color::Hex(0x9FE3D2), Color::Hex(0xD8F7EE));
    // A tooth: a rounded crown with a dip on top and two roots.
    auto tooth = [](Vector2 p) {
        float d = RoundBox(p, {0.5f, 0.58f}, {0.25f, 0.17f}, 0.13f);
        d = std::min(d, Capsule(p, {0.37f, 0.48f}, {0.39f, 0.2f}, 0.085f));
        d = std::min(d, Capsule(p, {0.63f, 0.48f}, {0.61f, 0.2f}, 0.085f));
        return std::max(d, -Circle(p, {0.5f, 0.8f}, 0.06f));
    };
    FillShape(
        *tex,
        [&](Vector2 p) {
            return tooth(p + Vector2{-0.015f, 0.02f});
        },
        [](Vector2) { return Color::Hex(0x5AAE9A, 0.55f); });
    FillShape(*tex, tooth, [](Vector2 p) {
        return Color::Lerp(Color::Hex(0xF1E6CC), Color::white(), Mathf::Clamp01((p.y - 0.2f) * 1.8f));
    });
    // Shine on the crown, and a sparkle beside it.
    FillShape(
        *tex,
        [](Vector2 p) {
            return Capsule(p, {0.34f, 0.66f}, {0.4f, 0.7f}, 0.025f);
        },
        [](Vector2) { return Color::Hex(0xFFFFFF, 0.9f); });
    for (Vector2 c : {Vector2{0.8f, 0.8f}, Vector2{0.2f, 0.3f}}) {
        const float r = c.x > 0.5f ? 0.1f : 0.06f;
        FillShape(
            *tex,
            [c, r](Vector2 p) {
                return std::min(Capsule(p, c - Vector2{r, 0}, c + Vector2{r, 0}, 0.012f),
                                Capsule(p, c - Vector2{0, r}, c + Vector2{0, r}, 0.012f));
            },
            [](Vector2) { return Color::white(); });
    }
    return tex;
}

// ---- Sounds ----

namespace {
using namespace SynthKit;

// An air-turbine handpiece: a whine near 3.4 kHz with its octave, trembling slightly, over a
// hiss of air and a faint motor.
Buf DrillLoop(Rng& rng) {
    const double L = 2.0, X = 0.15;
    Wavetable whine(std::vector<float>{1.0f, 0.32f, 0.12f, 0.05f}, rng), hum(Harmonics(220, 3000, 1.3f), rng);
    Buf tonal(L, false);
    for (int i = 0; i < tonal.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Whole cycles of the 7 Hz tremble fit the loop, so the phase closes.
        const double wob = 0.004 * 3400.0 / (kTwoPi * 7.0) * (1.0 - std::cos(kTwoPi * 7.0 * t));
        const double swell = 1.0 + 0.08 * std::sin(kTwoPi * 1.5 * t);
        tonal.l[i] =
            static_cast<float>(swell * (0.5 * whine.At(Cycles(3400.0, i) + wob)) + 0.12 * hum.At(Cycles(220.0, i)));
    }
    Buf air(L + X, false);
    Svf f, g;
    for (int i = 0; i < air.size(); ++i) {
        const float n = rng.Noise();
        air.l[i] = 0.22f * f.Run(n, 7200, 1.1f).bp + 0.08f * g.Run(n, 2400, 0.8f).bp;
    }
    FoldLoop(air, X);
    tonal.Add(air);
    Saturate(tonal, 1.2f);
    return tonal;
}

// A file on enamel: three strokes a second, each a dense gritty rasp that brightens as it
// pushes, over a dry scraping band.
Buf FileLoop(Rng& rng) {
    const double L = 2.0, X = 0.2;
    Buf b(L + X, true);
    auto stroke = [](double t) { return static_cast<float>(std::pow(std::sin(kPi * 3.0 * t), 2.0)); };
    // Grains of grit: short band-passed noise ticks, their envelopes by running products so a
    // few hundred of them stay cheap to make.
    double t = 0;
    while (t < L + X) {
        const float e = stroke(t);
        const float decay = rng.Range(0.0005f, 0.0018f);
        const float centre = rng.Range(2200, 5200) * (0.8f + 0.3f * e);
        float gl, gr;
        b.Gains(rng.Range(-0.4f, 0.4f), gl, gr);
        const int i0 = Frames(t), n = Frames(decay * 9.3);
        const float step = static_cast<float>(std::exp(-1.0 / (decay * SR)));
        float env = rng.Range(0.25f, 1.0f) * (0.12f + 0.88f * e);
        Svf grain;
        for (int i = i0; i < std::min(b.size(), i0 + n); ++i, env *= step)
            b.Add(i, env * grain.Run(rng.Noise(), centre, 1.4f).bp, gl, gr);
        t += rng.Range(0.0024f, 0.006f);
    }
    Svf fl, fr;
    for (int i = 0; i < b.size(); ++i) {
        const double u = static_cast<double>(i) / SR;
        const float e = stroke(u);
        const float n = rng.Noise();
        b.l[i] += 0.3f * e * fl.Run(n + 0.3f * rng.Noise(), 1400 + 900 * e, 1.2f).bp;
        b.r[i] += 0.3f * e * fr.Run(n + 0.3f * rng.Noise(), 1500 + 900 * e, 1.2f).bp;
    }
    RemoveDc(b);
    FoldLoop(b, X);
    Saturate(b, 1.3f);
    return b;
}

// A polishing cup: a soft hiss swirling twice a second over a low motor hum.
Buf PolishLoop(Rng& rng) {
    const double L = 2.0, X = 0.2;
    Wavetable hum(Harmonics(120, 1800, 1.4f), rng);
    Buf tonal(L, true);
    for (int i = 0; i < tonal.size(); ++i) {
        const float v = 0.16f * hum.At(Cycles(120.0, i));
        tonal.l[i] = v;
        tonal.r[i] = v;
    }
    Buf hiss(L + X, true);
    Svf fl, fr;
    OnePole soft(9000);
    for (int i = 0; i < hiss.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const float swirl = static_cast<float>(std::sin(kTwoPi * 2.0 * t));
        const float centre = 1900 + 700 * swirl;
        const float n = rng.Noise();
        const float air = soft.Lp(rng.Noise()) * 0.1f;
        hiss.l[i] = (0.7f + 0.3f * swirl) * (0.35f * fl.Run(n + 0.5f * rng.Noise(), centre, 0.7f).bp + air);
        hiss.r[i] = (0.7f - 0.3f * swirl) * (0.35f * fr.Run(n + 0.5f * rng.Noise(), centre * 1.05f, 0.7f).bp + air);
    }
    RemoveDc(hiss);
    FoldLoop(hiss, X);
    tonal.Add(hiss);
    Saturate(tonal, 1.15f);
    return tonal;
}

// Sparkling clean: a quick rising glint, then little bells up a bright major chord, each two
// partials and a shimmering twin.
Buf Finish(Rng& rng) {
    Buf b(1.3, true);
    AddTone(b, {.amp = 0.5f,
                .freq = 3950,
                .decay = 0.05f,
                .attack = 0.004f,
                .glide = 0.55f,
                .glideTime = 0.03f,
                .pan = -0.2f});
    AddTone(b, {.start = 0.02,
                .amp = 0.35f,
                .freq = 5300,
                .decay = 0.04f,
                .attack = 0.003f,
                .glide = 0.6f,
                .glideTime = 0.025f,
                .pan = 0.3f});
    const float notes[] = {1318.5f, 1661.2f, 1975.5f, 2637.0f};
    for (int k = 0; k < 4; ++k) {
        const double start = 0.06 + 0.085 * k;
        const float amp = k == 3 ? 1.0f : 0.75f, pan = k % 2 ? 0.4f : -0.4f;
        AddTone(b,
                {.start = start, .amp = 0.6f * amp, .freq = notes[k], .decay = 0.32f, .attack = 0.0015f, .pan = pan});
        AddTone(b, {.start = start,
                    .amp = 0.35f * amp,
                    .freq = notes[k] * 1.0021f,
                    .decay = 0.26f,
                    .attack = 0.0015f,
                    .pan = pan});
        AddTone(
            b,
            {.start = start, .amp = 0.2f * amp, .freq = notes[k] * 2.76f, .decay = 0.1f, .attack = 0.001f, .pan = pan});
    }
    AddBurst(b, rng, {.amp = 0.06f, .decay = 0.2f, .attack = 0.02f, .center = 9500, .q = 0.7f, .kind = Burst::High});
    RemoveDc(b);
    FadeTail(b, 0.05);
    return b;
}

}  // namespace

constinit const ClipDef kDrillLoop{"teeth_drill_loop", "dental drill: high turbine whine over an air hiss (2 s loop)",
                                   DrillLoop};
constinit const ClipDef kFileLoop{"teeth_file_loop", "file on enamel: gritty rasping strokes back and forth (2 s loop)",
                                  FileLoop};
constinit const ClipDef kPolishLoop{"teeth_polish_loop", "polishing cup: soft swirling hiss over a low hum (2 s loop)",
                                    PolishLoop};
constinit const ClipDef kFinish{"teeth_finish", "sparkling clean: a rising glint into three bright bells", Finish};

}  // namespace Game_10::TeethArt
