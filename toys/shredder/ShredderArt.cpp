/*
 * Generates the toy's meshes, looks, materials, icons and sounds from numbers in code. An item's
 * mesh and texture have to agree: the mesh squeezes its coordinates into the lower half of an
 * atlas, where the skin is painted, and leaves the upper half for the inside. Each item's texture
 * is painted once and shared, while its mesh and material are built afresh on every call. The clip
 * definitions at the end pair a name with a generator function, which layers bursts, tones and
 * filtered noise in a buffer and then finishes the mix.
 */
#include "toys/shredder/ShredderArt.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/Shapes2D.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

using namespace fb;

namespace Game_12::ShredderArt {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Has to be even: Atlas splits the rows into two equal halves, 0 to 127 for the skin and 128 to
// 255 for the inside.
constexpr int kItemTextureSize = 256;

// The model's own texture coordinates go to the skin half of the atlas.
std::shared_ptr<Mesh> ToSkinHalf(std::shared_ptr<Mesh> mesh, const char* name) {
    // Clamping comes before halving, so a coordinate beyond 1 ends on the skin's edge at 0.5
    // instead of running into the inside half. A v of 0.8 becomes 0.4; u is left alone.
    std::vector<Vector2> uv = mesh->uv();
    for (Vector2& t : uv) t.y = std::clamp(t.y, 0.0f, 1.0f) * 0.5f;
    mesh->SetUV(uv);
    mesh->name = name;
    return mesh;
}

// A solid of revolution from (radius, height) pairs, centred on its height.
std::shared_ptr<Mesh> Turned(std::vector<Vector2> profile, int segments) {
    // The profile must not be empty, and its first and last points must be its ends in height. A
    // can from 0 to 0.78 is shifted by 0.39 and then runs from -0.39 to 0.39.
    const float mid = 0.5f * (profile.front().y + profile.back().y);
    for (Vector2& p : profile) p.y -= mid;
    return MeshGen::Lathe(profile, segments, false);
}

float Fract(float x) { return x - std::floor(x); }

// The clamp lets painters pass a t outside 0 to 1, as scaled or shifted noise can be: 0.9 × 1.4 =
// 1.26 simply gives colour b.
Color Mix(uint32_t a, uint32_t b, float t) { return Color::Lerp(Color::Hex(a), Color::Hex(b), Mathf::Clamp01(t)); }

// Paints an atlas: skin(u, v) on the lower half, inside(u, v) on the upper one, each with v 0..1.
template <class Skin, class Inside>
std::shared_ptr<Texture> Atlas(const char* name, Skin&& skin, Inside&& inside) {
    const int n = kItemTextureSize;
    TextureGen::Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        const bool upper = y >= n / 2;
        // v restarts in each half and is taken at texel centres: rows 0 and 128 both give about
        // 0.004, rows 127 and 255 about 0.996, so neither painter sees exactly 0 or 1.
        const float v = ((y % (n / 2)) + 0.5f) / (n / 2);
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n;
            c.at(x, y) = upper ? inside(u, v) : skin(u, v);
        }
    }
    return c.Finish(name);
}

// The order of the tests inside a painter matters, because the first match returns: details come
// before the ground colour they lie on. A value outside the enum gets a null texture.
std::shared_ptr<Texture> PaintItem(Item item) {
    switch (item) {
        case Item::Soda:
            return Atlas(
                "SodaLook",
                [](float u, float v) {
                    // Red can, a white wave band, silver rims at both ends.
                    if (v < 0.1f || v > 0.9f) return Mix(0xB8C0C8, 0xEEF2F6, Fract(u * 40.0f));
                    // Two full waves round the can, so the pattern meets itself at the seam. The
                    // yellow line follows the same wave 0.11 higher, which leaves a sliver of red
                    // between 0.06 and 0.085 above the band's centre.
                    const float wave = 0.5f + 0.09f * std::sin(u * 4.0f * kPi);
                    if (std::fabs(v - wave) < 0.06f) return Color::Hex(0xFFFFFF);
                    if (std::fabs(v - wave - 0.11f) < 0.025f) return Color::Hex(0xFFC43D);
                    return Mix(0xD81E2C, 0xF0434C, v);
                },
                [](float u, float v) {
                    // Crumpled aluminium: bright folds.
                    const float n = Noise::Fbm(u * 6, v * 6, 11, 4);
                    return Mix(0x9AA3AD, 0xF2F5F8, n * 1.4f);
                });
        case Item::Bottle:
            return Atlas(
                "BottleLook",
                [](float u, float v) {
                    if (v > 0.88f) return Mix(0xE9C46A, 0xF6DD95, Fract(u * 24.0f));  // cap
                    if (v > 0.3f && v < 0.62f) return Mix(0xFFF6E0, 0xF4E2B8, v);     // label
                    return Mix(0x1E8A5A, 0x49C28A, 0.5f + 0.5f * std::sin(u * 2 * kPi));
                },
                [](float u, float v) {
                    const float n = Noise::Value(u * 18, v * 18, 7, 18);
                    // Only noise above 0.82 glints, growing with the excess: 0.92 gives 0.1 × 5 =
                    // 0.5, half way to white.
                    const float glint = n > 0.82f ? (n - 0.82f) * 5.0f : 0.0f;
                    return Color::Lerp(Mix(0x2FA56E, 0x7FE0B0, Noise::Perlin(u * 5, v * 5, 3, 5) + 0.5f),
                                       Color::white(), glint);
                });
        case Item::Block:
            return Atlas(
                "BlockLook",
                [](float u, float v) {
                    // A painted toy block: yellow faces with a blue border stripe.
                    const float fu = Fract(u * 4.0f), fv = Fract(v * 3.0f);
                    if (fu < 0.08f || fu > 0.92f || fv < 0.1f || fv > 0.9f) return Color::Hex(0x3F7FE0);
                    return Mix(0xFFD24A, 0xFFE27F, Noise::Perlin(u * 8, v * 8, 5, 8) + 0.5f);
                },
                [](float u, float v) {
                    // A sawtooth across the rings, bent by noise: the wood stays light until 0.6,
                    // darkens towards 1 and jumps back to light, so each ring has one soft and one
                    // hard edge.
                    const float ring = Fract(u * 9.0f + 0.6f * Noise::Perlin(u * 3, v * 3, 9, 3));
                    return Mix(0xE8C08A, 0xC48A52, TextureGen::Smooth(0.6f, 1.0f, ring));
                });
        case Item::Doll:
            return Atlas(
                "DollLook",
                [](float u, float v) {
                    // A nesting doll: red dress with white dots, a face on the front.
                    const float du = u - 0.75f, dv = (v - 0.74f) * 0.55f;
                    // v counts only 0.55 as much as u, so the limit of 0.006 reaches about 0.077
                    // to each side in u and 0.14 in v. The face has to be tested before the scarf,
                    // which covers the same rows above 0.6.
                    const float face = du * du + dv * dv;
                    if (v > 0.6f && face < 0.006f) {
                        const float eye = std::min(std::hypot(u - 0.725f, (v - 0.77f) * 0.55f),
                                                   std::hypot(u - 0.775f, (v - 0.77f) * 0.55f));
                        if (eye < 0.008f) return Color::Hex(0x3A2A2A);
                        if (std::hypot(u - 0.75f, (v - 0.69f) * 0.55f) < 0.01f) return Color::Hex(0xE0505A);
                        return Color::Hex(0xFFE2C6);
                    }
                    if (v > 0.6f) return Mix(0xF2B53A, 0xF8CF60, v);  // scarf
                    const float dot = std::hypot(Fract(u * 10.0f) - 0.5f, Fract(v * 6.0f) - 0.5f);
                    if (dot < 0.18f) return Color::Hex(0xFFF4EC);
                    return Mix(0xC8203A, 0xE84A5A, v);
                },
                [](float u, float v) {
                    const float grain = Fract(v * 14.0f + 0.4f * Noise::Perlin(u * 4, v * 4, 13, 4));
                    return Mix(0xF3DDB6, 0xDDBB88, TextureGen::Smooth(0.7f, 1.0f, grain));
                });
        case Item::Apple:
            return Atlas(
                "AppleLook",
                [](float u, float v) {
                    const float streak = Noise::Perlin(u * 20, v * 4, 17, 20, 4);
                    Color c = Mix(0xC81E2E, 0xF0464A, 0.5f + streak);
                    // A yellow-green blush on one side.
                    return Color::Lerp(c, Color::Hex(0xB8D84A),
                                       TextureGen::Smooth(0.25f, 0.0f, std::fabs(u - 0.2f)) * 0.6f);
                },
                [](float u, float v) {
                    // Cream flesh, a core of brown pips in the middle.
                    const float r = std::hypot(u - 0.5f, v - 0.5f);
                    const float a = std::atan2(v - 0.5f, u - 0.5f);
                    // The angle is split into five sectors of 72 degrees and a pip fills the
                    // middle 24% of each, about 17 degrees, between radius 0.08 and 0.2. This test
                    // precedes the core's, whose disc of 0.22 would otherwise cover the pips.
                    if (r < 0.2f && std::fabs(Fract(a / (2 * kPi) * 5.0f) - 0.5f) < 0.12f && r > 0.08f)
                        return Color::Hex(0x5A3418);
                    if (r < 0.22f) return Mix(0xF1E2A0, 0xE6D080, r * 4);
                    return Mix(0xFFF6D0, 0xF6E8A8, Noise::Perlin(u * 10, v * 10, 19, 10) + 0.5f);
                });
        case Item::Phone:
            return Atlas(
                "PhoneLook",
                [](float u, float v) {
                    // A glossy screen with a grid of bright app tiles, a lilac frame round it.
                    const float fu = Fract(u * 8.0f), fv = Fract(v * 12.0f);
                    if (fu > 0.2f && fu < 0.8f && fv > 0.2f && fv < 0.8f) {
                        // A step along a row adds 1 and a step to the next row adds 3, so with
                        // five colours no tile matches its direct neighbour: column 2, row 1 gives
                        // 5, colour 0, and column 3 gives colour 1.
                        const int k = static_cast<int>(u * 8.0f) + 3 * static_cast<int>(v * 12.0f);
                        static constexpr uint32_t tiles[] = {0xFF6B8B, 0x5BC0EB, 0xFDE74C, 0x9BC53D, 0xB084F5};
                        return Color::Hex(tiles[k % 5]);
                    }
                    return Mix(0x1C1E3A, 0x3A3E6E, v);
                },
                [](float u, float v) {
                    // Circuit board: green with gold traces and black chips.
                    const float fu = Fract(u * 6.0f), fv = Fract(v * 6.0f);
                    if (fu > 0.3f && fu < 0.7f && fv > 0.35f && fv < 0.65f) return Color::Hex(0x1A1A1E);
                    if (std::fabs(Fract(u * 24.0f) - 0.5f) < 0.08f || std::fabs(Fract(v * 18.0f) - 0.5f) < 0.06f)
                        return Color::Hex(0xE8B84A);
                    return Mix(0x147A4A, 0x1FA060, Noise::Value(u * 30, v * 30, 23, 30));
                });
        case Item::Parcel:
            return Atlas(
                "ParcelLook",
                [](float u, float v) {
                    // Cardboard with a strip of sticky tape.
                    if (std::fabs(Fract(u * 2.0f) - 0.5f) < 0.06f) return Mix(0xE9D9A8, 0xF6EAC2, v);
                    return Mix(0xC4925A, 0xD8A870, Noise::Fbm(u * 6, v * 6, 29, 3) + 0.3f);
                },
                [](float u, float v) {
                    // Corrugated card: wavy flutes between two liners.
                    const float flute = 0.5f + 0.5f * std::sin(u * 60.0f + 3.0f * std::sin(v * 40.0f));
                    return Mix(0xB07A44, 0xE2B47C, flute);
                });
    }
    return nullptr;
}

}  // namespace

const char* ItemName(Item item) {
    switch (item) {
        case Item::Soda:
            return "Soda";
        case Item::Bottle:
            return "Bottle";
        case Item::Block:
            return "Block";
        case Item::Doll:
            return "Doll";
        case Item::Apple:
            return "Apple";
        case Item::Phone:
            return "Phone";
        case Item::Parcel:
            return "Parcel";
    }
    return "Item";
}

std::shared_ptr<Mesh> ItemMesh(Item item) {
    const char* name = ItemName(item);
    switch (item) {
        case Item::Soda:
            return ToSkinHalf(
                Turned({{0.19f, 0}, {0.245f, 0.04f}, {0.26f, 0.1f}, {0.26f, 0.68f}, {0.24f, 0.74f}, {0.2f, 0.78f}}, 20),
                name);
        case Item::Bottle:
            return ToSkinHalf(Turned({{0.15f, 0},
                                      {0.23f, 0.04f},
                                      {0.25f, 0.12f},
                                      {0.25f, 0.47f},
                                      {0.22f, 0.62f},
                                      {0.15f, 0.74f},
                                      {0.1f, 0.82f},
                                      {0.07f, 0.86f}},
                                     20),
                              name);
        case Item::Block:
            return ToSkinHalf(MeshGen::RoundedBox({0.72f, 0.44f, 0.44f}, 0.05f, 1), name);
        case Item::Doll: {
            std::vector<Vector2> profile;
            constexpr int kRings = 10;
            for (int i = 0; i <= kRings; ++i) {
                const float t = static_cast<float>(i) / kRings;
                const float h = -0.42f + 0.84f * t;
                // An egg: wider low down, a flat foot and a small flat crown.
                const float e = (h + 0.06f) / 0.5f;
                // Here e runs from -0.72 at the foot to 0.96 at the crown, where the radius is
                // about 0.076. The inner max keeps the root real and the outer one keeps the
                // outline off the axis if the egg's numbers change.
                profile.push_back({std::max(0.05f, 0.27f * std::sqrt(std::max(0.0f, 1.0f - e * e))), h});
            }
            profile.front().x = 0.2f;
            return ToSkinHalf(Turned(profile, 20), name);
        }
        case Item::Apple: {
            auto m = MeshGen::UVSphere(0.34f, 18, 10);
            MeshGen::TransformMesh(*m, Matrix4x4::Scale({1.0f, 0.86f, 1.0f}));
            return ToSkinHalf(m, name);
        }
        case Item::Phone:
            return ToSkinHalf(MeshGen::RoundedBox({0.46f, 0.84f, 0.1f}, 0.04f, 1), name);
        case Item::Parcel:
            return ToSkinHalf(MeshGen::RoundedBox({0.6f, 0.48f, 0.54f}, 0.03f, 1), name);
    }
    return nullptr;
}

std::shared_ptr<Texture> ItemTexture(Item item) {
    // The enum's value indexes both arrays, so it must stay below the number of entries in kItems.
    // With one flag per item, two threads can paint different items at once, while a second caller
    // for the same item waits for the first and gets the same texture.
    static std::once_flag once[std::size(kItems)];
    static std::shared_ptr<Texture> looks[std::size(kItems)];
    const auto i = static_cast<size_t>(item);
    std::call_once(once[i], [&] { looks[i] = PaintItem(item); });
    return looks[i];
}

// The material comes back without a texture, since ItemTexture is not called here; that leaves the
// painting to another moment or thread. White keeps a look's own colours unchanged once it is set.
std::shared_ptr<Material> ItemMaterial(Item item) {
    float gloss = 0.35f;
    switch (item) {
        case Item::Soda:
            gloss = 0.85f;
            break;
        case Item::Bottle:
            gloss = 0.95f;
            break;
        case Item::Block:
            gloss = 0.3f;
            break;
        case Item::Doll:
            gloss = 0.7f;
            break;
        case Item::Apple:
            gloss = 0.75f;
            break;
        case Item::Phone:
            gloss = 0.9f;
            break;
        case Item::Parcel:
            gloss = 0.1f;
            break;
    }
    auto m = Material::Lit(0xFFFFFF, gloss);
    m->name = ItemName(item);
    return m;
}

const ClipDef& ItemSound(Item item) {
    switch (item) {
        case Item::Soda:
        case Item::Phone:
            return kGrindMetal;
        case Item::Bottle:
            return kGrindGlass;
        case Item::Apple:
            return kGrindFruit;
        // Block, doll and parcel share the wood sound, and so would an item added without a case
        // of its own.
        default:
            return kGrindWood;
    }
}

std::shared_ptr<Mesh> RollerMesh(float radius, float length, int discs) {
    std::vector<MeshPart> parts;
    // Cylinders and extrusions stand on y; a quarter turn about z lays them along x.
    const Quaternion alongX = Quaternion::Euler({0, 0, 90});
    parts.push_back({MeshGen::Cylinder(radius * 0.5f, length, 20), Matrix4x4::Rotate(alongX)});
    ExtrudeDesc disc;
    disc.depth = 0.15f;
    disc.bevel = 0.025f;
    disc.hardCornerDeg = 30.0f;
    auto discMesh = MeshGen::Extrude(Shapes2D::Star(9, radius, radius * 0.74f), disc);
    const float pitch = length / static_cast<float>(discs);
    for (int i = 0; i < discs; ++i) {
        // Discs sit in the middle of equal slots: length 2 with 8 discs gives a pitch of 0.25 and
        // x from -0.875 to 0.875. With no discs the loop is skipped and the bare core remains.
        const float x = -0.5f * length + pitch * (i + 0.5f);
        // Every other disc turned half a tooth, so the teeth stagger along the roller.
        const Quaternion turn = Quaternion::Euler({(i % 2) * 20.0f, 0, 0}) * alongX;
        // Nine teeth are 40 degrees apart, so 20 degrees is half a tooth. The turn about x is
        // applied after the disc has been laid along x; the other way round it would tilt the
        // disc.
        parts.push_back({discMesh, Matrix4x4::TRS({x, 0, 0}, turn, {1, 1, 1})});
    }
    auto m = MeshGen::Combine(parts);
    m->name = "Roller";
    return m;
}

std::shared_ptr<Material> BladeMaterial() {
    auto m = Material::Lit(0xFFFFFF, 0.9f);
    m->name = "BladeSteel";
    m->SetMainTexture(TextureGen::Stripes(128, Color::Hex(0x8E99A8), Color::Hex(0xC4CCD6), 16, 0, 0.5f));
    return m;
}

std::shared_ptr<Material> HousingMaterial() {
    auto m = Material::Lit(0x7FC8F8, 0.55f);
    m->name = "Housing";
    return m;
}

std::shared_ptr<Material> HopperMaterial() {
    auto m = Material::Lit(0x3C4660, 0.3f);
    m->name = "Hopper";
    return m;
}

std::shared_ptr<Material> BinMaterial() {
    auto m = Material::Lit(0xFFB3C7, 0.4f);
    m->name = "Bin";
    return m;
}

std::shared_ptr<Material> GlassMaterial() {
    auto m = Material::Create(Shader::Transparent, Color::Hex(0xDDF2FF, 0.22f));
    m->name = "Window";
    m->SetFloat("_Glossiness", 0.95f);
    return m;
}

// Paints back to front, each shape over the ones before: tile, can, housing, mouth, teeth, bits.
// Shape positions are fractions of the side with y pointing up, so the same numbers serve every
// size. A requested side of 0 is raised to 16 and one of 5000 cut to 1024.
std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "ShredderIcon";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    const Color top = Color::Hex(0xDDF0FF), bottom = Color::Hex(0xC6E2FA);
    Tile(*tex, bottom, top);
    // The can going in, tilted, with its white band.
    FillShape(
        *tex,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.72f}, {0.11f, 0.16f}, 0.05f);
        },
        [](Vector2 p) {
            return std::fabs(p.y - 0.72f - 0.03f * std::sin(p.x * 30.0f)) < 0.025f ? Color::Hex(0xFFFFFF)
                                                                                   : Color::Hex(0xE0303C);
        });
    // The housing, its dark mouth and the two rows of teeth.
    FillShape(
        *tex,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.33f}, {0.36f, 0.2f}, 0.06f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0x5AAEE8), Color::Hex(0x8ED0FA), p.y * 2.0f); });
    FillShape(
        *tex,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.5f}, {0.3f, 0.045f}, 0.03f);
        },
        [](Vector2) { return Color::Hex(0x2E3448); });
    for (int i = 0; i < 7; ++i) {
        const float x = 0.24f + 0.087f * i;
        FillShape(
            *tex,
            [x](Vector2 p) {
                return Circle(p, {x, 0.5f}, 0.034f);
            },
            [](Vector2 p) { return Color::Lerp(Color::Hex(0xAEB8C4), Color::Hex(0xF2F6FA), (p.y - 0.47f) * 12.0f); });
    }
    // Bits of can flying out below.
    const Vector2 bits[] = {{0.32f, 0.14f}, {0.47f, 0.09f}, {0.62f, 0.15f}, {0.72f, 0.08f}};
    for (Vector2 b : bits)
        FillShape(
            *tex,
            [b](Vector2 p) {
                return RoundBox(p, b, {0.035f, 0.025f}, 0.01f);
            },
            [](Vector2) { return Color::Hex(0xE0303C); });
    return tex;
}

std::shared_ptr<Texture> PaintResetIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "ShredderReset";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    const Color ink = Color::Hex(0x3C4660);
    // Three quarters of a ring (the upper right quarter left open) with an arrow head at its top end.
    FillShape(
        *tex,
        [](Vector2 p) {
            const Vector2 d = p - Vector2{0.5f, 0.5f};
            // Below zero is inside. The max intersects the ring, radius 0.195 to 0.305, with the
            // area where x or y is negative: d = (-0.25, 0) gives max(-0.055, -0.25), inside,
            // while (0.2, 0.15) gives max(-0.055, 0.15), outside.
            return std::max(std::fabs(d.magnitude() - 0.25f) - 0.055f, std::min(d.x, d.y));
        },
        [&](Vector2) { return ink; });
    const float s = static_cast<float>(size);
    // These points are in texels, not fractions, hence the factor s. The base stands at x = 0.5
    // with its middle at 0.75, where the ring's top end lies (0.5 + 0.25), and the tip points
    // right, into the gap.
    const Outline head = {{0.5f * s, 0.89f * s}, {0.66f * s, 0.75f * s}, {0.5f * s, 0.61f * s}};
    FillOutline(*tex, head, ink);
    return tex;
}

// ---- Sounds ----
namespace {
using namespace fb::SynthKit;

// Under every break: the motor labouring as the teeth bite, a low growl with a tooth-rate flutter.
void Growl(Buf& b, Rng& rng, float f0, float level, double length) {
    Svf f;
    const int n = std::min(b.size(), Frames(length));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SR;
        const float env = static_cast<float>(Onset(t, 0.01) * std::exp(-t / (length * 0.45)));
        const float flutter = 0.6f + 0.4f * static_cast<float>(std::sin(kTwoPi * 22.0 * t));
        // Phase is frequency times elapsed time, so the slide counts twice in the pitch heard: a
        // growl of 70 Hz falls by 40%, not 20%, and ends near 42 Hz.
        const double phase = Cycles(f0 * (1.0 - 0.2 * t / length), i);
        const float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        const float v = f.Run(saw + 0.6f * rng.Noise(), 420.0f, 0.9f).lp;
        b.Add(i, level * env * flutter * v, 0.7f, 0.7f);
    }
}

// Crunches: short bursts, thick at first and thinning as the pieces drop through.
void Crunches(Buf& b, Rng& rng, double until, float lowHz, float highHz, float amp, float gapScale) {
    double t = 0.004;
    while (t < until) {
        const float life = static_cast<float>(1.0 - t / until);
        AddBurst(b, rng,
                 {.start = t,
                  .amp = rng.Range(0.3f, 1.0f) * amp * life,
                  .decay = rng.Range(0.0012f, 0.006f),
                  .center = rng.Range(lowHz, highHz),
                  .q = rng.Range(0.8f, 2.2f),
                  .pan = rng.Range(-0.5f, 0.5f)});
        // gapScale has to be positive, or t would not advance and the loop would not end. Gaps
        // widen with time: with a scale of 1 they start at about 0.004 to 0.016 s and have grown
        // to 0.0205 to 0.0325 s at t = 0.275.
        t += (rng.Range(0.004f, 0.016f) + 0.06 * t) * gapScale;
    }
}

// The four grinds share one recipe: an opening bite, a layer typical of the material, crunches,
// the growl, then the finishing steps. One rng runs through the layers in turn, so an added or
// removed draw changes the random values of everything after it.
Buf GrindMetal(Rng& rng) {
    Buf b(0.7, true);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.006f, .center = 2600, .q = 0.7f});
    AddTone(b, {.amp = 0.5f, .freq = 180, .decay = 0.05f, .attack = 0.001f, .glide = 1.6f, .glideTime = 0.01f});
    // A tearing screech of sheet metal: a pair of detuned resonances sliding down.
    for (int k = 0; k < 3; ++k)
        AddTone(b, {.start = 0.01 + 0.05 * k,
                    .amp = 0.22f,
                    .freq = rng.Range(2400, 3600),
                    .decay = 0.09f,
                    .attack = 0.004f,
                    .glide = 1.25f,
                    .glideTime = 0.08f,
                    .pan = rng.Range(-0.4f, 0.4f),
                    .vibrato = 0.02f,
                    .vibratoRate = 31});
    Crunches(b, rng, 0.55, 1200, 5200, 0.8f, 1.0f);
    Growl(b, rng, 70, 0.5f, 0.65);
    // The order counts: saturating the summed layers can shift their average, so the offset is
    // removed afterwards, and the fade comes last so that the clip ends in silence.
    Saturate(b, 1.6f);
    RemoveDc(b);
    FadeTail(b, 0.04);
    return b;
}

Buf GrindWood(Rng& rng) {
    Buf b(0.65, true);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.008f, .center = 1400, .q = 0.8f});
    AddTone(b, {.amp = 0.6f, .freq = 140, .decay = 0.04f, .attack = 0.001f, .glide = 1.8f, .glideTime = 0.01f});
    // Splinters: knocks of small wooden bits.
    for (int k = 0; k < 10; ++k) {
        const double t = 0.02 + rng.Range(0.0f, 0.4f);
        AddTone(b, {.start = t,
                    .amp = rng.Range(0.15f, 0.4f),
                    .freq = rng.Range(500, 1300),
                    .decay = rng.Range(0.006f, 0.02f),
                    .attack = 0.0004f,
                    .pan = rng.Range(-0.6f, 0.6f)});
    }
    Crunches(b, rng, 0.5, 600, 3200, 0.9f, 1.1f);
    Growl(b, rng, 62, 0.55f, 0.6);
    Saturate(b, 1.5f);
    RemoveDc(b);
    FadeTail(b, 0.04);
    return b;
}

Buf GrindGlass(Rng& rng) {
    Buf b(0.75, true);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.005f, .center = 4200, .q = 0.6f, .kind = Burst::High});
    for (int k = 0; k < 36; ++k) {
        // Shards crowd at the start and thin out exponentially: a draw of 0 gives 0.003 s, 0.5
        // gives about 0.083 s and 1 about 0.42 s. The factor 0.97 keeps the logarithm's argument
        // at 0.03 or more, away from zero.
        const double t = 0.003 - 0.12 * std::log(1.0 - 0.97 * rng.Uniform());
        if (t > 0.6) continue;
        const float a = rng.Range(0.12f, 0.45f) * static_cast<float>(std::exp(-t / 0.3));
        AddTone(b, {.start = t,
                    .amp = a,
                    .freq = rng.Range(2600, 8000),
                    .decay = rng.Range(0.01f, 0.04f),
                    .attack = 0.0002f,
                    .pan = rng.Range(-0.8f, 0.8f)});
    }
    Crunches(b, rng, 0.5, 2500, 7500, 0.6f, 0.8f);
    Growl(b, rng, 75, 0.4f, 0.6);
    Saturate(b, 1.3f);
    RemoveDc(b);
    FadeTail(b, 0.04);
    return b;
}

Buf GrindFruit(Rng& rng) {
    Buf b(0.6, true);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.01f, .center = 1800, .q = 0.9f});
    // Squelches: low band bursts whose centre drops, like juice pressed out.
    for (int k = 0; k < 7; ++k)
        AddBurst(b, rng,
                 {.start = 0.01 + 0.06 * k + rng.Range(0.0f, 0.03f),
                  .amp = rng.Range(0.4f, 0.8f),
                  .decay = 0.025f,
                  .attack = 0.004f,
                  .center = rng.Range(500, 900),
                  .q = 3.0f,
                  .pan = rng.Range(-0.4f, 0.4f),
                  .sweep = 0.45f});
    Crunches(b, rng, 0.4, 1500, 4500, 0.7f, 1.0f);
    Growl(b, rng, 66, 0.45f, 0.55);
    Saturate(b, 1.4f);
    RemoveDc(b);
    FadeTail(b, 0.04);
    return b;
}
// The motor: a 50 Hz hum rich in harmonics, a gear whine and a soft pulse of the teeth passing
// (4 a second); every tone makes whole cycles in the loop, and the noise is folded over its start.
Buf MotorLoop(Rng& rng) {
    // L is the loop's length, X the extra noise folded over its start. A tone must make whole
    // cycles in L to join up: 50 Hz makes 100, the 600 Hz whine 1200 and the pulse 8, whereas 50.3
    // Hz would make 100.6 and click.
    const double L = 2.0, X = 0.2;
    Wavetable hum(Harmonics(50, 1600, 1.3f), rng);
    auto teeth = [](double t) { return static_cast<float>(0.75 + 0.25 * std::pow(std::sin(kPi * 4.0 * t), 2.0)); };
    Buf b(L, true);
    for (int i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const float whine = 0.05f * static_cast<float>(std::sin(kTwoPi * Cycles(600.0, i)));
        const float v = teeth(t) * (0.3f * hum.At(Cycles(50.0, i)) + whine);
        b.l[i] = v;
        b.r[i] = v;
    }
    Buf grit(L + X, true);
    Svf fl, fr;
    for (int i = 0; i < grit.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Left and right draw their own noise through their own filters, at 900 and 950 Hz, so the
        // grit spreads wide while the hum, equal in both channels, stays in the middle.
        grit.l[i] = 0.12f * teeth(t) * fl.Run(rng.Noise(), 900, 0.7f).bp;
        grit.r[i] = 0.12f * teeth(t) * fr.Run(rng.Noise(), 950, 0.7f).bp;
    }
    RemoveDc(grit);
    // The teeth's pulse stands at the same point at 2.0 s as at 0, so the folded tail keeps step
    // with the start. Folding comes before the mix because the grit is longer than the loop until
    // then.
    FoldLoop(grit, X);
    b.Add(grit);
    // There is no fade here, unlike in the grinds: it would leave a dip each time the loop comes
    // round.
    Saturate(b, 1.2f);
    return b;
}
}  // namespace

// constinit has these definitions ready before any dynamic initialisation, so ItemSound can hand
// out references to them at any time. They hold only the generator function, so defining a clip
// costs no synthesis.
constinit const ClipDef kMotorLoop{"shred_motor_loop",
                                   "shredder motor: a low hum, a gear whine, the teeth's pulse (2 s loop)", MotorLoop};
constinit const ClipDef kGrindMetal{"shred_metal", "metal in a shredder: a hard bite, a screech and rattling bits",
                                    GrindMetal};
constinit const ClipDef kGrindWood{"shred_wood", "wood in a shredder: splintering cracks and a thick crunch",
                                   GrindWood};
constinit const ClipDef kGrindGlass{"shred_glass", "glass in a shredder: a sharp crack and shards ground down",
                                    GrindGlass};
constinit const ClipDef kGrindFruit{"shred_fruit", "fruit in a shredder: a wet crunch with juicy squelches",
                                    GrindFruit};

}  // namespace Game_12::ShredderArt
