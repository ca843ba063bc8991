/*
 * Makes the slicing toy's meshes, pictures, cut-face mapping and cutting sound from formulas. A
 * food's shape is either a swept tube or a rounded block, and the same shape functions feed both
 * its mesh and its cross-section samples, so cut faces line up with the model. Sliced foods are
 * painted as an atlas with skin below kSkinV and inside above it; the meshes point into the lower
 * part and CrossSection::Map into the upper. FoodLookTexture holds the shared state that changes,
 * a cache filled once per food.
 */
#include "toys/slicing/SlicingArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

namespace Game_17::SlicingArt {

using namespace fb;

namespace {

using TextureGen::Canvas;
using TextureGen::Smooth;

// ---- Models ----

// A round food lying along x: circles of radius(t) (t = 0..1 from the -x end) around a centre
// line that bows up by `bow` in the middle, closed at both ends where the radius reaches 0.
struct Tube {
    float length;
    float bow;
    std::function<float(float t)> radius;
};

// A parabola: the full bow at x = 0 and nothing at the tips. The banana (length 4, bow 0.55) at x
// = 1 has s = 0.5 and a centre height of 0.4125.
float CentreY(const Tube& tube, float x) {
    const float s = 2.0f * x / tube.length;
    return tube.bow * (1.0f - s * s);
}

// How far the tube is raised so its lowest point touches the board (y = 0).
float Lift(const Tube& tube) {
    // Starting from 0 keeps the lift from going negative: a shape wholly above the board would
    // stay where it is.
    float lowest = 0.0f;
    for (int i = 0; i <= 256; ++i) {
        const float t = i / 256.0f;
        lowest = std::min(lowest, CentreY(tube, (t - 0.5f) * tube.length) - tube.radius(t));
    }
    return -lowest;
}

// Sweeps rings of kAround + 1 vertices along the centre line. The last vertex of a ring repeats
// the first position with its own v, so the skin picture wraps round without running backwards
// across one column.
std::shared_ptr<Mesh> TubeMesh(const Tube& tube) {
    constexpr int kRings = 64, kAround = 32;
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tri;
    const float lift = Lift(tube);
    for (int i = 0; i <= kRings; ++i) {
        // Rings crowd towards the round ends, where the radius turns fastest.
        const float t = 0.5f - 0.5f * std::cos(Mathf::PI * i / kRings);
        const float x = (t - 0.5f) * tube.length;
        const float r = i == 0 || i == kRings ? 0.0f : tube.radius(t);
        const float dt = 1e-3f;
        // Radius gained per unit of x, by a central difference. The divisor uses the same clamped
        // steps as the samples, so it stays right near the tips, where one side is cut short.
        const float slope = (tube.radius(std::min(t + dt, 1.0f)) - tube.radius(std::max(t - dt, 0.0f))) /
                            (tube.length * (std::min(t + dt, 1.0f) - std::max(t - dt, 0.0f)));
        // The derivative of CentreY. It must change together with that function, or the rings
        // would no longer stand square to the centre line.
        const float dy = -8.0f * tube.bow * x / (tube.length * tube.length);
        const Vector3 along = Vector3{1.0f, dy, 0.0f}.normalized();
        const Vector3 up{-along.y, along.x, 0.0f};
        const Vector3 centre{x, CentreY(tube, x) + lift, 0.0f};
        for (int k = 0; k <= kAround; ++k) {
            const float a = 2.0f * Mathf::PI * k / kAround;
            const Vector3 radial = up * std::cos(a) + Vector3{0, 0, 1} * std::sin(a);
            p.push_back(centre + radial * r);
            Vector3 normal = (radial - along * slope).normalized();
            // At a tip the whole ring is one point, so its normals take the end's own direction.
            if (i == 0) normal = -along;
            if (i == kRings) normal = along;
            n.push_back(normal);
            // v runs from 0 at the top of the tube once round to 0.49, short of kSkinV, so that
            // texture filtering does not pull in the inside half.
            uv.push_back({t, kSkinV * 0.98f * k / kAround});
        }
    }
    for (int i = 0; i < kRings; ++i)
        for (int k = 0; k < kAround; ++k) {
            const uint32_t a = i * (kAround + 1) + k, b = a + kAround + 1;
            // Clockwise seen from outside, as engine meshes wind.
            tri.insert(tri.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(p);
    mesh->SetNormals(n);
    mesh->SetUV(uv);
    mesh->SetTriangles(tri);
    mesh->RecalculateBounds();
    return mesh;
}

// Round-ended profiles: full radius in the middle, closing like a superellipse at the ends.
std::function<float(float)> Rounded(float radius, float endSharpness) {
    // Solves |s|^n + (r / radius)^n = 1 for r, with s = 1 at the tips and 0 in the middle. A
    // larger exponent makes blunter ends: at t = 0.1 (s = 0.8) an exponent of 2 gives 0.6 of the
    // radius and 3.2 about 0.81.
    return [=](float t) {
        const float s = std::fabs(2.0f * t - 1.0f);
        return radius * std::pow(std::max(0.0f, 1.0f - std::pow(s, endSharpness)), 1.0f / endSharpness);
    };
}

Tube TubeOf(Food food) {
    switch (food) {
        case Food::Cucumber:
            return {3.8f, 0.05f, Rounded(0.46f, 2.6f)};
        case Food::Carrot:
            // Thick at the leafy +x end, tapering to a point at -x.
            return {3.9f, 0.0f, [](float t) {
                        // The first root closes the thick end and the second opens the point
                        // within t = 0..1/14, so both tips reach 0. At t = 0.5 the radius is about
                        // 0.31.
                        const float body = 0.16f + 0.3f * t;
                        return body * std::sqrt(std::max(0.0f, 1.0f - std::pow(t, 10.0f))) *
                               std::sqrt(std::min(1.0f, t * 14.0f));
                    }};
        case Food::Banana:
            return {4.0f, 0.55f, Rounded(0.42f, 1.7f)};
        case Food::Sausage:
        default:
            return {3.6f, 0.25f, Rounded(0.36f, 3.2f)};
    }
}

// FoodMesh and FoodCrossSection both choose by this, so a food's model and its cut mapping agree.
// A food added to the enum counts as a tube unless it is excluded here.
bool IsTube(Food food) { return food != Food::Bread && food != Food::Cheese && food != Food::Soap; }

Vector3 BlockSize(Food food) {
    switch (food) {
        case Food::Bread:
            return {3.4f, 1.5f, 1.7f};
        case Food::Soap:
            return {2.6f, 0.95f, 1.5f};
        default:
            return {2.8f, 1.1f, 1.5f};
    }
}

float BlockRounding(Food food) {
    switch (food) {
        case Food::Bread:
            return 0.45f;
        case Food::Soap:
            return 0.3f;
        default:
            return 0.08f;
    }
}

std::shared_ptr<Mesh> BlockMesh(Food food) {
    const Vector3 size = BlockSize(food);
    auto mesh = MeshGen::RoundedBox(size, BlockRounding(food), 5);
    auto& p = mesh->MutableVertices();
    // The box is still centred on y = 0 here, so v.y > 0 picks its upper half; lifting it onto the
    // board comes second. The dome adds 0.25 at z = 0, for a top at 1.75, and FoodCrossSection
    // repeats that 0.25.
    for (Vector3& v : p) {
        // Bread rises into a domed top.
        if (food == Food::Bread && v.y > 0) v.y += 0.25f * (1.0f - std::pow(2.0f * v.z / size.z, 2.0f));
        v.y += size.y * 0.5f;
    }
    for (Vector2& t : mesh->MutableUV()) t.y *= kSkinV * 0.98f;
    mesh->MarkChanged();
    mesh->RecalculateBounds();
    return mesh;
}

// ---- Looks ----

// Skin at (u along the food, w around it, 0..1).
Color Skin(Food food, float u, float w, uint32_t seed) {
    const float grain = Noise::Fbm(u * 16.0f, w * 8.0f, seed, 4, 16, 8);
    switch (food) {
        case Food::Cucumber: {
            const float stripe = Smooth(0.3f, 0.9f, 0.5f + 0.5f * std::sin(w * 2.0f * Mathf::PI * 7.0f + grain * 2.0f));
            Color c = Color::Lerp(Color::Hex(0x2F7A36), Color::Hex(0x5FA84E), stripe * 0.6f);
            const float bump = Smooth(0.78f, 0.9f, Noise::Value(u * 60.0f, w * 28.0f, seed + 1, 60, 28));
            return Color::Lerp(c, Color::Hex(0xA9D88C), bump * 0.7f);
        }
        case Food::Carrot: {
            const float ring =
                Smooth(0.86f, 0.97f, 0.5f + 0.5f * std::sin(u * 2.0f * Mathf::PI * 22.0f + grain * 3.0f));
            return Color::Lerp(Color::Hex(0xF28A2E), Color::Hex(0xC9621C), ring * 0.8f + grain * 0.1f);
        }
        case Food::Banana: {
            // The cosine peaks five times round the peel and the 12th power thins each peak to a
            // line: at w = 0.05 it is already down to about 0.016.
            const float ridge = std::pow(std::fabs(std::cos(w * Mathf::PI * 5.0f)), 12.0f);
            Color c = Color::Lerp(Color::Hex(0xFFE16B), Color::Hex(0xE8C23F), ridge * 0.7f + grain * 0.15f);
            // A ripe banana's sugar spots: small and sparse.
            const float speck = Smooth(0.86f, 0.93f, Noise::Value(u * 110.0f, w * 50.0f, seed + 2, 110, 50));
            const float tip = Smooth(0.035f, 0.0f, std::min(u, 1.0f - u));
            return Color::Lerp(Color::Lerp(c, Color::Hex(0x8A6A34), speck * 0.55f), Color::Hex(0x5C4326), tip);
        }
        case Food::Sausage: {
            const float shine = 0.5f + 0.5f * grain;
            return Color::Lerp(Color::Hex(0xA8462E), Color::Hex(0xD0704B), shine * 0.6f);
        }
        case Food::Bread: {
            const float score = std::pow(std::fabs(std::sin(u * Mathf::PI * 5.0f + 0.6f * w)), 30.0f);
            Color c = Color::Lerp(Color::Hex(0xC9813A), Color::Hex(0xE3A65C), 0.5f + 0.5f * grain);
            return Color::Lerp(c, Color::Hex(0xF4D49A), score * 0.8f);
        }
        case Food::Cheese:
        default: {
            Color c = Color::Lerp(Color::Hex(0xF7CF4F), Color::Hex(0xFBE07C), 0.5f + 0.5f * grain);
            return c;
        }
    }
}

// Inside at (a, b): across the food (z) and up it (y), both -1..1 over its cross-section.
Color Inside(Food food, float a, float b, uint32_t seed) {
    // r is 0 in the middle, 1 on the outline of a round food and about 1.41 in the picture's
    // corners. Round foods are coloured by r, so those corners take the rim colour; bread and
    // cheese use the distance to the nearest side for their rims.
    const float r = std::sqrt(a * a + b * b);
    const float angle = std::atan2(b, a);
    const float grain = Noise::Fbm(a * 6.0f + 9.0f, b * 6.0f + 9.0f, seed + 5, 4);
    switch (food) {
        case Food::Cucumber: {
            Color c = Color::Lerp(Color::Hex(0xE6F5C4), Color::Hex(0xCBE8A0), Smooth(0.2f, 0.75f, r));
            // Three seed chambers around a translucent heart.
            const float lobe = 0.5f + 0.5f * std::cos(3.0f * angle);
            c = Color::Lerp(c, Color::Hex(0xD9EFB0), Smooth(0.5f, 0.3f, r) * (0.4f + 0.4f * lobe));
            for (int s = 0; s < 12; ++s) {
                // Odd seeds sit half a step further round and further out, which gathers the seeds
                // in pairs: 1 and 2 at 45 and 60 degrees, 3 and 4 at 105 and 120.
                const float sa = 2.0f * Mathf::PI * (s + 0.5f * (s % 2)) / 12.0f;
                const float sr = 0.36f + 0.07f * (s % 2);
                const float dx = a - sr * std::cos(sa), dy = b - sr * std::sin(sa);
                // Seeds are flat ovals pointing out from the middle.
                const float along = dx * std::cos(sa) + dy * std::sin(sa),
                            across = -dx * std::sin(sa) + dy * std::cos(sa);
                // e is 1 on the seed's outline, an oval about 0.077 long and 0.04 wide measured
                // from its centre.
                const float e = (along * along) / 0.006f + (across * across) / 0.0016f;
                c = Color::Lerp(c, Color::Hex(0xF5F8DC), Smooth(1.0f, 0.6f, e));
            }
            c = Color::Lerp(c, Color::Hex(0x8CC46A), Smooth(0.84f, 0.9f, r));
            return Color::Lerp(c, Color::Hex(0x2C6E30), Smooth(0.92f, 0.96f, r));
        }
        case Food::Carrot: {
            Color c = Color::Lerp(Color::Hex(0xF7A548), Color::Hex(0xF08A2A), Smooth(0.4f, 0.9f, r));
            c = Color::Lerp(Color::Hex(0xFBC16A), c, Smooth(0.38f, 0.46f, r + 0.03f * grain));
            // Fine spokes from the core.
            const float spoke =
                std::pow(std::fabs(std::cos(angle * 9.0f)), 20.0f) * Smooth(0.05f, 0.4f, r) * Smooth(0.46f, 0.38f, r);
            // The cosine peaks 18 times a turn, giving 18 spokes. They are faded out at the very
            // centre and again by r = 0.46, where the core ends.
            c = Color::Lerp(c, Color::Hex(0xFFD892), spoke * 0.5f);
            return Color::Lerp(c, Color::Hex(0xD96A1E), Smooth(0.93f, 0.97f, r));
        }
        case Food::Banana: {
            Color c = Color::Lerp(Color::Hex(0xFFF4D2), Color::Hex(0xF6E3A8), Smooth(0.1f, 0.85f, r));
            for (int s = 0; s < 3; ++s) {
                const float sa = 2.0f * Mathf::PI * s / 3.0f + 0.5f;
                const float dx = a - 0.12f * std::cos(sa), dy = b - 0.12f * std::sin(sa);
                c = Color::Lerp(c, Color::Hex(0x6B4A2A), Smooth(0.05f, 0.02f, std::sqrt(dx * dx + dy * dy)));
            }
            c = Color::Lerp(c, Color::Hex(0xEAD07A), Smooth(0.86f, 0.9f, r));
            return Color::Lerp(c, Color::Hex(0xF2CE45), Smooth(0.9f, 0.94f, r));
        }
        case Food::Sausage: {
            Color c = Color::Lerp(Color::Hex(0xE8918A), Color::Hex(0xD47A72), 0.5f + 0.5f * grain);
            const float fat = Smooth(0.72f, 0.8f, Noise::Value(a * 14.0f + 20.0f, b * 14.0f + 20.0f, seed + 7));
            c = Color::Lerp(c, Color::Hex(0xFBE6DE), fat);
            return Color::Lerp(c, Color::Hex(0x9A3E28), Smooth(0.93f, 0.96f, r));
        }
        case Food::Bread: {
            const float edge = 1.0f - std::max(std::fabs(a), std::fabs(b));
            const float holes = Noise::Fbm(a * 9.0f + 3.0f, b * 9.0f + 3.0f, seed + 8, 3);
            Color crumb = Color::Lerp(Color::Hex(0xFBEFD2), Color::Hex(0xE9D3A4), Smooth(-0.1f, 0.5f, holes));
            crumb = Color::Lerp(crumb, Color::Hex(0xD2B47E), Smooth(0.45f, 0.6f, holes));
            return Color::Lerp(Color::Hex(0xB86E2C), crumb, Smooth(0.05f, 0.09f, edge));
        }
        case Food::Cheese:
        default: {
            Color c = Color::Lerp(Color::Hex(0xFBD65A), Color::Hex(0xFFE482), 0.5f + 0.5f * grain);
            // The generator starts afresh from the same seed for each texel, so all texels see the
            // same nine holes. Kept running between texels, it would move the holes every time.
            Noise::Rng rng(seed + 9);
            for (int h = 0; h < 9; ++h) {
                const float hx = rng.Range(-0.8f, 0.8f), hy = rng.Range(-0.75f, 0.75f), hr = rng.Range(0.07f, 0.17f);
                // d is 1 at a hole's rim. The 0.6 makes holes about 1.29 times taller in the
                // picture, which comes out nearly round on the cheese's face, 1.1 high and 1.5
                // wide.
                const float d = std::sqrt((a - hx) * (a - hx) + (b - hy) * (b - hy) * 0.6f) / hr;
                c = Color::Lerp(c, Color::Hex(0xE0AE2E), Smooth(1.0f, 0.8f, d) * 0.9f);
            }
            const float edge = 1.0f - std::max(std::fabs(a), std::fabs(b));
            return Color::Lerp(Color::Hex(0xE9B83A), c, Smooth(0.0f, 0.04f, edge));
        }
    }
}

// Indexed by the enum's value: the names must keep Food's order, and a new food needs one here or
// the read runs past the end.
const char* FoodName(Food food) {
    static const char* const names[] = {"Cucumber", "Carrot", "Banana", "Sausage", "Bread", "Cheese", "Soap"};
    return names[static_cast<int>(food)];
}

// ---- Sounds ----

using namespace SynthKit;

// A blade through crisp food: a bright scraping band that swells with each push of the knife,
// and a crackle of tiny snaps as cells break.
Buf CutLoop(Rng& rng) {
    // The buffer is 0.25 s longer than the 2 s loop; FoldLoop uses that extra to join the loop's
    // ends.
    const double L = 2.0, X = 0.25;
    Buf b(L + X, true);
    Svf fl, fr;
    for (int i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Swings between 0.1 and 1.0 twice a second, moving the band between 2690 and 3500 Hz.
        // Four whole swings fit the loop, so the extra tail is in step with the start.
        const float push = static_cast<float>(0.55 + 0.45 * std::sin(kTwoPi * 2.0 * t / L * 2.0));
        const float centre = 2600.0f + 900.0f * push;
        const float common = rng.Noise();
        b.l[i] = push * fl.Run(common + 0.3f * rng.Noise(), centre, 2.5f).bp;
        b.r[i] = push * fr.Run(common + 0.3f * rng.Noise(), centre * 1.05f, 2.5f).bp;
    }
    // Levelled before the snaps go in, so their strengths are set against a scrape of known level.
    // The snaps also fall in the tail, so they must precede FoldLoop.
    Normalise(b, 0.35f);
    for (int k = 0; k < 160; ++k)
        AddTone(b, {.start = rng.Range(0.0f, static_cast<float>(L + X)),
                    .amp = rng.Range(0.08f, 0.3f),
                    .freq = rng.Range(1800, 4200),
                    .decay = rng.Range(0.002f, 0.006f),
                    .attack = 0.0004f,
                    .glide = 0.8f,
                    .glideTime = 0.003f,
                    .pan = rng.Range(-0.7f, 0.7f)});
    RemoveDc(b);
    FoldLoop(b, X);
    Saturate(b, 1.2f);
    return b;
}

}  // namespace

std::shared_ptr<Mesh> FoodMesh(Food food) {
    auto mesh = IsTube(food) ? TubeMesh(TubeOf(food)) : BlockMesh(food);
    mesh->name = FoodName(food);
    return mesh;
}

float FoodGloss(Food food) {
    switch (food) {
        case Food::Sausage:
            return 0.75f;
        case Food::Soap:
            return 0.65f;
        case Food::Cucumber:
        case Food::Banana:
            return 0.55f;
        case Food::Bread:
            return 0.15f;
        default:
            return 0.4f;
    }
}

std::shared_ptr<Texture> FoodTexture(Food food, int size) {
    size = TextureGen::CheckSize(size, "Slicing food");
    // Seeds lie 31 apart (cucumber 17, carrot 48, soap 203). Skin and Inside add at most 9, so the
    // seeds they pass on never coincide between two foods.
    const uint32_t seed = 17u + static_cast<uint32_t>(food) * 31u;
    // Soap has no separate skin and inside, so it leaves here and the default cases of Skin and
    // Inside serve cheese alone.
    if (food == Food::Soap) {
        auto tex = TextureGen::Swirl(
            size, seed, {Color::Hex(0xFFD1E8), Color::Hex(0xD9CCFF), Color::Hex(0xC8F2E4), Color::Hex(0xFFF6D8)}, 1.6f);
        tex->name = FoodName(food);
        return tex;
    }
    Canvas c(size, size);
    c.Each([&](float u, float v) {
        if (v < kSkinV) return Skin(food, u, v / kSkinV, seed);
        // The inside half: a = across (u), b = up ((v - 0.75) / 0.25), each -1..1.
        return Inside(food, 2.0f * u - 1.0f, (v - 0.75f) * 4.0f, seed);
    });
    return c.Finish(FoodName(food));
}

std::shared_ptr<Texture> FoodLookTexture(Food food) {
    static std::once_flag painted[std::size(kFoods)];
    static std::shared_ptr<Texture> looks[std::size(kFoods)];
    const auto i = static_cast<size_t>(food);
    // A second caller for the same food waits until the painting is done, while other foods can be
    // painted meanwhile. Nothing writes the slot afterwards, so reading it needs no lock. If
    // painting throws, the flag stays unset and the next call tries again.
    std::call_once(painted[i], [&] { looks[i] = FoodTexture(food, 512); });
    return looks[i];
}

// Turns each point's height and depth into -1..1 within the section at its x. Results are written
// by index, so both sides need room for as many entries as face.points.
void CrossSection::Map(const CutFace& face, CutFaceUv& negativeSide, CutFaceUv& positiveSide) const {
    for (size_t i = 0; i < face.points.size(); ++i) {
        const Vector3 p = face.points[i];
        auto next =
            std::lower_bound(samples.begin(), samples.end(), p.x, [](const Sample& s, float x) { return s.x < x; });
        // next is the first sample at or beyond p.x. Points past either end take the nearest
        // sample unblended, so a block's single sample at x = 0 serves its whole length.
        Sample s = next == samples.end() ? samples.back() : *next;
        if (next != samples.begin() && next != samples.end()) {
            const Sample& a = *(next - 1);
            const float t = (p.x - a.x) / std::max(next->x - a.x, 1e-6f);
            s = {p.x, Mathf::Lerp(a.centreY, s.centreY, t), Mathf::Lerp(a.halfY, s.halfY, t),
                 Mathf::Lerp(a.halfZ, s.halfZ, t)};
        }
        // The floors prevent a division by zero, and the clamps keep a point just outside the
        // sampled outline from straying into the skin half or off the picture.
        const float across = Mathf::Clamp(p.z / std::max(s.halfZ, 1e-4f), -1.0f, 1.0f);
        const float up = Mathf::Clamp((p.y - s.centreY) / std::max(s.halfY, 1e-4f), -1.0f, 1.0f);
        // The two faces of a cut are each other's mirror image, as in a real cut.
        const Vector2 uv{0.5f + 0.5f * across * 0.99f, 0.75f + 0.25f * up * 0.98f};
        for (CutFaceUv* side : {&negativeSide, &positiveSide}) {
            side->uv[i] = uv;
            side->tangents[i] = {Vector3{0, 0, 1}, 1.0f};
        }
    }
}

std::shared_ptr<const CrossSection> FoodCrossSection(Food food) {
    auto cs = std::make_shared<CrossSection>();
    if (IsTube(food)) {
        const Tube tube = TubeOf(food);
        const float lift = Lift(tube);
        // Samples go in by rising x, the order the binary search in Map relies on.
        for (int i = 0; i <= 64; ++i) {
            const float t = i / 64.0f;
            const float x = (t - 0.5f) * tube.length;
            // Not zero at the tips, so a cut through a tip still maps across the picture.
            const float r = std::max(tube.radius(t), 0.02f);
            cs->samples.push_back({x, CentreY(tube, x) + lift, r, r});
        }
    } else {
        const Vector3 size = BlockSize(food);
        const float top = food == Food::Bread ? 0.25f : 0.0f;
        // For bread, 1.5 + 0.25 gives a centre and half height of 0.875, so the section spans 0 to
        // 1.75.
        cs->samples.push_back({0.0f, (size.y + top) * 0.5f, (size.y + top) * 0.5f, size.z * 0.5f});
    }
    return cs;
}

// ---- Knife and board ----

std::shared_ptr<Mesh> BladeMesh() {
    // Outline in (height, length): the edge along length 0..kBladeLength at height 0, the spine
    // dropping to the tip at the far end.
    Outline o;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const float s = static_cast<float>(i) / steps;
        // The edge curves up into the tip over the last fifth.
        const float rise = s < 0.75f ? 0.0f : std::pow((s - 0.75f) / 0.25f, 2.0f) * kBladeHeight * 0.55f;
        // Lengths are negative because the blade runs towards -z, away from the handle. rise is 0
        // until s = 0.75 and then climbs to 0.6875 at the tip.
        o.push_back({rise, -s * kBladeLength});
    }
    o.push_back({kBladeHeight * 0.6f, -kBladeLength});
    // The spine is walked back from tip to heel, so the outline forms one loop that does not cross
    // itself. It starts dropping at s = 0.55.
    for (int i = steps; i >= 0; --i) {
        const float s = static_cast<float>(i) / steps;
        const float drop = s < 0.55f ? 0.0f : std::pow((s - 0.55f) / 0.45f, 1.6f) * kBladeHeight * 0.4f;
        o.push_back({kBladeHeight - drop, -s * kBladeLength});
    }
    ExtrudeDesc desc;
    desc.depth = kBladeThickness;
    desc.bevel = 0.025f;
    desc.bevelStyle = BevelStyle::Chamfer;
    auto mesh = MeshGen::Extrude(o, desc);
    // The slab's thickness goes across the knife (x), its outline's first axis up (y).
    MeshGen::TransformMesh(*mesh, Matrix4x4::Rotate(Quaternion::Euler({0, 0, 90})));
    mesh->name = "KnifeBlade";
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> HandleMesh() {
    auto grip = MeshGen::RoundedBox({0.28f, 0.62f, 2.1f}, 0.13f, 5);
    auto rivet = MeshGen::Cylinder(0.065f, 0.3f, 16);
    auto bolster = MeshGen::RoundedBox({0.2f, 0.7f, 0.18f}, 0.06f, 3);
    // The parts end up in one mesh under one wood material, so vertex colours set the metal apart;
    // white leaves the grip's texture unchanged.
    MeshGen::ApplyVertexColor(*grip, Color::white());
    MeshGen::ApplyVertexColor(*rivet, Color::Hex(0xE8E8F0));
    MeshGen::ApplyVertexColor(*bolster, Color::Hex(0xD8DCE6));
    const Quaternion across = Quaternion::Euler({0, 0, 90});
    // The grip spans z = 0.1 to 2.2 and the bolster -0.03 to 0.15, which covers the gap between
    // the grip and the blade's heel at z = 0.
    std::vector<MeshPart> parts{{grip, Matrix4x4::Translate({0, 0, 1.15f})},
                                {bolster, Matrix4x4::Translate({0, -0.02f, 0.06f})}};
    for (float z : {0.55f, 1.15f, 1.75f}) parts.push_back({rivet, Matrix4x4::TRS({0, 0, z}, across, Vector3::one())});
    auto mesh = MeshGen::Combine(parts);
    mesh->name = "KnifeHandle";
    return mesh;
}

std::shared_ptr<Texture> SteelTexture(int size) {
    size = TextureGen::CheckSize(size, "Slicing steel");
    Canvas c(size, size);
    c.Each([&](float u, float v) {
        // Brushed along the blade (v), a bright ground bevel near the edge (u small).
        const float brush = Noise::Value(u * 2.0f, v * 180.0f, 41, 2, 180);
        Color steel = Color::Lerp(Color::Hex(0xAEB6C4), Color::Hex(0xCDD4DE), 0.35f + 0.5f * brush);
        // The bevel is full up to u = 0.22 and gone at 0.3; the white line laid over it fades out
        // by 0.06.
        const float bevel = Smooth(0.3f, 0.22f, u);
        steel = Color::Lerp(steel, Color::Hex(0xF4F7FC), bevel * 0.85f);
        return Color::Lerp(steel, Color::white(), Smooth(0.06f, 0.0f, u));
    });
    return c.Finish("KnifeSteel");
}

std::shared_ptr<Texture> BoardTexture(int size) {
    return TextureGen::Wood(size, 23, Color::Hex(0xE9C58F), Color::Hex(0xC28E55), 6);
}

std::shared_ptr<Texture> HandleTexture(int size) {
    return TextureGen::Wood(size, 29, Color::Hex(0x9A5A32), Color::Hex(0x5E3118), 9);
}

// ---- Icon ----

std::shared_ptr<Texture> PaintIcon(int size) {
    // A size out of range is adjusted, not refused, so the picture may differ from the size asked
    // for.
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "SlicingIcon";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    const Color top = Color::Hex(0xFFF1D6), bottom = Color::Hex(0xFFD9C2);
    // Each shape is painted over the ones before it, so the drawing order is back to front.
    Tile(*tex, bottom, top);
    // The board.
    FillShape(
        *tex,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.25f}, {0.4f, 0.07f}, 0.04f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0xC99560), Color::Hex(0xE6BE87), p.y * 3.0f - 0.4f); });
    // The cucumber and two slices with their pale insides.
    FillShape(
        *tex,
        [](Vector2 p) {
            return Capsule(p, {0.14f, 0.39f}, {0.5f, 0.39f}, 0.085f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0x2F7A36), Color::Hex(0x6DB35A), (p.y - 0.3f) * 6.0f); });
    FillShape(
        *tex,
        [](Vector2 p) {
            return Circle(p, {0.585f, 0.39f}, 0.085f);
        },
        [](Vector2) { return Color::Hex(0x3E8A3F); });
    FillShape(
        *tex,
        [](Vector2 p) {
            return Circle(p, {0.585f, 0.39f}, 0.068f);
        },
        [](Vector2) { return Color::Hex(0xDDF0B8); });
    // Each slice is three discs, widest first, or the skin would hide the flesh and core. Centres
    // 0.11 apart with discs 0.14 across make the second slice overlap the first.
    for (float x : {0.72f, 0.83f}) {
        FillShape(
            *tex,
            [x](Vector2 p) {
                return Circle(p, {x, 0.36f}, 0.07f);
            },
            [](Vector2) { return Color::Hex(0x3E8A3F); });
        FillShape(
            *tex,
            [x](Vector2 p) {
                return Circle(p, {x, 0.36f}, 0.055f);
            },
            [](Vector2) { return Color::Hex(0xE6F5C4); });
        FillShape(
            *tex,
            [x](Vector2 p) {
                return Circle(p, {x, 0.36f}, 0.022f);
            },
            [](Vector2) { return Color::Hex(0xC8E39A); });
    }
    // The knife above, blade slanting down to its edge.
    FillShape(
        *tex,
        [](Vector2 p) {
            return RoundBox(p, {0.56f, 0.66f}, {0.2f, 0.1f}, 0.03f);
        },
        [](Vector2 p) {
            return Color::Lerp(Color::Hex(0xF4F7FC), Color::Hex(0xAEB6C4), Mathf::Clamp01((p.y - 0.56f) * 6.0f));
        });
    FillShape(
        *tex,
        [](Vector2 p) {
            return RoundBox(p, {0.88f, 0.7f}, {0.13f, 0.05f}, 0.04f);
        },
        [](Vector2) { return Color::Hex(0x7A4326); });
    return tex;
}

// constinit requires the definition to be set up without running code at start-up, so other files'
// static initialisers can already use it. CutLoop is stored here as a function, not called.
constinit const ClipDef kCutLoop{"slicing_cut_loop",
                                 "a blade through crisp food: scraping band, crunchy crackle (2 s loop)", CutLoop};

}  // namespace Game_17::SlicingArt
