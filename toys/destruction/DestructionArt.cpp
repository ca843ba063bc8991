/*
 * Builds the destruction shooter's meshes, textures, materials, icons and sounds in code. The
 * material functions paint their textures on first use and afterwards hand out the same shared
 * object. The block textures start from generated patterns and end with a darkened border, which
 * gives each block face a visible outline. The two icon painters layer shapes described by
 * distance functions, so later shapes cover earlier ones. The sound functions mix tones, noise
 * bursts and bells into a buffer, then level and fade it; the clip definitions at the end tie them
 * to their names.
 */
#include "toys/destruction/DestructionArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/kit/IconPaint.h"

using namespace fb;

namespace Game_20::DestructionArt {

using Destruction::Substance;

namespace {

// Angles come in as degrees, while std::sin and std::cos take radians.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// Darkens a texture towards its edges: the worn rim of a block, so neighbours read apart.
void Rim(Texture& tex, float width, float depth) {
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x) {
            // Sampling at texel centres keeps opposite sides equally dark: with 128 texels u runs
            // from 0.0039 to 0.9961.
            const float u = (x + 0.5f) / tex.width(), v = (y + 0.5f) / tex.height();
            const float edge = std::min({u, v, 1 - u, 1 - v});
            // Full depth at the very edge, fading linearly to nothing at `width`. With width 0.09
            // and depth 0.28, an edge of 0.045 gives k = 1 - 0.28 * 0.5 = 0.86, and from 0.09
            // inwards the colour is unchanged.
            const float k = 1.0f - depth * std::clamp(1.0f - edge / width, 0.0f, 1.0f);
            Color c = tex.GetPixel(x, y);
            tex.SetPixel(x, y, {c.r * k, c.g * k, c.b * k, c.a});
        }
}

}  // namespace

std::shared_ptr<Mesh> BlockMesh(Vector3 size) {
    // Tying the radius to the thinnest side keeps the rounding from swallowing a flat plank: a
    // block of 1 x 0.5 x 0.25 gets 0.02.
    auto m = MeshGen::RoundedBox(size, std::min({size.x, size.y, size.z}) * 0.08f, 2);
    m->name = "Block";
    return m;
}

// The curved sides of the arch stone are straight chords here, so neighbouring stones meet at
// their corners. `halfAngle` is in degrees, and `depth` is split evenly either side of z = 0.
std::shared_ptr<Mesh> WedgeMesh(float innerRadius, float outerRadius, float halfAngle, float depth) {
    const float s = std::sin(halfAngle * kDeg), c = std::cos(halfAngle * kDeg);
    // Midway between the inner and outer chords, subtracted so the origin lies in the middle of
    // the stone. Radii 2 and 3 with 30 degrees give 2.165, and the corners end up at y = -0.433
    // and 0.433. Whoever places the stone in an arch has to move it out by this same distance.
    const float centre = 0.5f * (innerRadius + outerRadius) * c;
    // The four corners of the face towards -z, counter-clockwise seen from the front.
    const Vector2 corner[4] = {{-innerRadius * s, innerRadius * c - centre},
                               {innerRadius * s, innerRadius * c - centre},
                               {outerRadius * s, outerRadius * c - centre},
                               {-outerRadius * s, outerRadius * c - centre}};
    const float z = depth * 0.5f;
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    // One flat quad a face, its own four vertices, so the edges stay crisp.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 cc, Vector3 d) {
        // Taken before the insert, so it is the index of this quad's first vertex.
        const auto base = static_cast<uint32_t>(v.size());
        v.insert(v.end(), {a, b, cc, d});
        // Every face spans the whole texture, so the darkened rim falls on the edges of each face.
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Callers pass the corners counter-clockwise as seen from outside; the swapped indices
        // wind both triangles clockwise. A corner list in the other order would turn the face
        // inside out.
        t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    auto at = [&](int i, float zz) { return Vector3(corner[i].x, corner[i].y, zz); };
    quad(at(0, -z), at(1, -z), at(2, -z), at(3, -z));  // front
    quad(at(1, z), at(0, z), at(3, z), at(2, z));      // back
    // The four sides: inner chord, right, outer chord, left. j wraps from 3 back to 0 to close the
    // loop, and goes before i to keep the corner order that `quad` expects from outside.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        quad(at(j, -z), at(i, -z), at(i, z), at(j, z));
    }
    auto m = std::make_shared<Mesh>();
    m->name = "Wedge";
    m->SetVertices(v);
    m->SetUV(uv);
    m->SetTriangles(t);
    // Needs the positions and triangles set first. As no two faces share a vertex, each face gets
    // its own flat normal.
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> BallMesh(float radius) {
    auto m = MeshGen::UVSphere(radius, 28, 14);
    m->name = "Ball";
    return m;
}

std::shared_ptr<Texture> BrickTexture(int size) {
    auto tex = TextureGen::Fbm(size, 71, Color::Hex(0xC8553D), Color::Hex(0xE38B5C), 6, 4);
    // Sand grains pressed into the clay.
    Noise::Rng rng(7);
    // One grain for every 40 texels, 409 at size 128. A texel may be hit twice and then darkens
    // further. The fixed seeds make the result repeatable for a given size.
    for (int i = 0; i < size * size / 40; ++i) {
        const int x = static_cast<int>(rng.Next01() * size), y = static_cast<int>(rng.Next01() * size);
        Color c = tex->GetPixel(x, y);
        tex->SetPixel(x, y, Color::Lerp(c, Color::Hex(0x7E2E22), 0.35f));
    }
    // Comes after the grains, so those near the border are darkened along with the clay.
    Rim(*tex, 0.09f, 0.28f);
    tex->name = "Brick";
    return tex;
}

std::shared_ptr<Texture> StoneTexture(int size) {
    auto tex = TextureGen::Fbm(size, 23, Color::Hex(0x9FA3A8), Color::Hex(0xD9DBD6), 5, 5);
    Rim(*tex, 0.07f, 0.22f);
    tex->name = "Stone";
    return tex;
}

// The first call builds all four materials, whichever substance was asked for, so it carries the
// cost of painting three textures. The returned object is shared: changing it changes every block
// that uses it.
std::shared_ptr<Material> SubstanceMaterial(Substance substance) {
    static const auto brick = [] {
        auto m = Material::Lit(0xFFFFFF, 0.18f);
        m->name = "Brick";
        m->SetMainTexture(BrickTexture(128));
        return m;
    }();
    static const auto stone = [] {
        auto m = Material::Lit(0xFFFFFF, 0.25f);
        m->name = "Stone";
        m->SetMainTexture(StoneTexture(128));
        return m;
    }();
    static const auto wood = [] {
        auto m = Material::Lit(0xFFFFFF, 0.35f);
        m->name = "Wood";
        auto tex = TextureGen::Wood(128, 5, Color::Hex(0xF2CF95), Color::Hex(0xC98F52), 6);
        Rim(*tex, 0.06f, 0.2f);
        m->SetMainTexture(tex);
        return m;
    }();
    static const auto glass = [] {
        // Glass takes its look from a tint with alpha 0.55 and high glossiness, and has no
        // texture.
        auto m = Material::Create(Shader::Transparent, Color::Hex(0x9FE3FF, 0.55f));
        m->name = "Glass";
        m->SetFloat("_Glossiness", 0.95f);
        return m;
    }();
    switch (substance) {
        case Substance::Brick:
            return brick;
        case Substance::Stone:
            return stone;
        case Substance::Wood:
            return wood;
        case Substance::Glass:
            return glass;
    }
    // Reached only by a value outside the four cases, which then looks like stone.
    return stone;
}

std::shared_ptr<Material> BallMaterial() {
    static const auto m = [] {
        auto mat = Material::Lit(0xE8344E, 0.9f);
        mat->name = "Ball";
        return mat;
    }();
    return m;
}

std::shared_ptr<Material> GroundMaterial() {
    static const auto m = [] {
        auto mat = Material::Lit(0xFFFFFF, 0.1f);
        mat->name = "Ground";
        mat->SetMainTexture(TextureGen::Fbm(256, 5, Color::Hex(0x9ED486), Color::Hex(0xB8E39C), 8, 4));
        // The lawn is wide: its face shows the pattern a few times over, not one stretched blur.
        mat->mainTextureScale = {6, 6};
        return mat;
    }();
    return m;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    // Zero, negative or huge requests are brought into 16 to 1024 before the texture is allocated.
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "DestructionIcon";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    Tile(*tex, Color::Hex(0xFFE2C8), Color::Hex(0xBFE4FF));
    FillShape(
        *tex,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.12f}, {0.42f, 0.05f}, 0.03f);
        },
        [](Vector2) { return Color::Hex(0x8CCB74); });
    // The tower: rows of bricks, the top right ones knocked out and falling.
    const Color brick = Color::Hex(0xD9684A), dark = Color::Hex(0xB24A33);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 3; ++col) {
            // Leaves out the right-hand brick of the top two rows, so 16 of 18 are drawn.
            if (row >= 4 && col == 2) continue;
            // Odd rows shift by half the 0.12 column spacing to give a brick bond: row 0 starts at
            // x = 0.33, row 1 at 0.39.
            const float x = 0.36f + 0.12f * col + (row % 2 ? 0.06f : 0.0f) - 0.03f;
            const float y = 0.2f + 0.085f * row;
            FillShape(
                *tex,
                [x, y](Vector2 p) {
                    return RoundBox(p, {x, y}, {0.055f, 0.036f}, 0.01f);
                },
                [&, row, col](Vector2) { return (row + col) % 2 ? dark : brick; });
        }
    struct Flying {
        float x, y, w, h;
    };
    // Loose bricks to the right of the gap, in slightly different sizes.
    for (Flying f :
         {Flying{0.74f, 0.62f, 0.05f, 0.035f}, Flying{0.82f, 0.5f, 0.045f, 0.03f}, Flying{0.7f, 0.76f, 0.04f, 0.03f}})
        FillShape(
            *tex,
            [f](Vector2 p) {
                return RoundBox(p, {f.x, f.y}, {f.w, f.h}, 0.01f);
            },
            [&](Vector2) { return brick; });
    // The ball, with a white glint, and its trail.
    FillShape(
        *tex,
        [](Vector2 p) {
            return Capsule(p, {0.14f, 0.8f}, {0.4f, 0.7f}, 0.03f);
        },
        [](Vector2 p) { return Color(1, 1, 1, std::clamp(p.x * 2.0f, 0.0f, 0.7f)); });
    // Painted after the trail to cover its end. The blend runs from about 0 at the ball's bottom,
    // y = 0.575, to about 1 at its top, y = 0.745.
    FillShape(
        *tex,
        [](Vector2 p) {
            return Circle(p, {0.5f, 0.66f}, 0.085f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0xB81F38), Color::Hex(0xF2506A), (p.y - 0.58f) * 6.0f); });
    FillShape(
        *tex,
        [](Vector2 p) {
            return Circle(p, {0.475f, 0.69f}, 0.022f);
        },
        [](Vector2) { return Color(1, 1, 1, 0.85f); });
    return tex;
}

std::shared_ptr<Texture> PaintResetIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "ResetIcon";
    tex->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    const Color ink = Color::Hex(0x5B6C9E);
    // Three quarters of a ring, and an arrow head at its open end.
    FillShape(
        *tex,
        [](Vector2 p) {
            const Vector2 d = p - Vector2(0.5f, 0.5f);
            // Negative inside the band, which spans radii 0.195 to 0.305. Forcing the value to at
            // least 0.02 in the open quarter puts every point there outside.
            const float ring = std::fabs(d.magnitude() - 0.25f) - 0.055f;
            // Open in the upper right quarter.
            return d.x > 0 && d.y > 0 ? std::max(ring, 0.02f) : ring;
        },
        [&](Vector2) { return ink; });
    FillShape(
        *tex,
        [](Vector2 p) {
            // A triangle pointing right, at the top of the ring.
            const Vector2 a{0.5f, 0.86f}, b{0.5f, 0.64f}, c{0.66f, 0.75f};
            // A cross product whose sign tells which side of the edge u to v the point is on. With
            // the edges taken as b-a, c-b and a-c, it is negative on the inner side.
            auto side = [&](Vector2 u, Vector2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
            // The largest of the three is negative only when the point is inside all edges.
            const float s = std::max({side(b, a), side(c, b), side(a, c)});
            // The cross product is distance times edge length, about 0.2 here, so the factor
            // brings it back to roughly a distance.
            return s * 6.0f;
        },
        [&](Vector2) { return ink; });
    return tex;
}

// ---- sounds ----

namespace {

using namespace SynthKit;

Buf Shot(Rng& rng) {
    Buf b(0.42, true);
    // A puff of air through a tube and the soft body of the launcher.
    AddTone(b, {.amp = 0.9f, .freq = 92, .decay = 0.07f, .attack = 0.003f, .glide = 2.4f, .glideTime = 0.02f});
    AddBurst(b, rng, {.amp = 0.8f, .decay = 0.05f, .attack = 0.002f, .center = 900, .q = 0.9f, .sweep = 0.4f});
    Buf air = Whoosh(rng, 0.4, 500, 2600, 1.3f, 0.25);
    b.Add(air, 0.45f);
    // The order matters: saturation changes the level and may shift the wave off centre, so offset
    // removal and levelling follow it. The fade comes last so the clip ends in silence without a
    // click.
    Saturate(b, 1.6f);
    RemoveDc(b);
    Normalise(b, 0.8f);
    FadeTail(b, 0.04);
    return b;
}

// Masonry letting go: a sharp crack, a short crunch of grit, a low knock of the block.
Buf Crumble(Rng& rng, float crack, float body, float grit) {
    Buf b(0.5, true);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.006f, .attack = 0.0003f, .center = crack, .q = 1.4f});
    // `grit` stretches the time the 14 grains are spread over, not their number: they start by
    // 0.164 s at 1.0 and by 0.1 s at 0.6. Later grains are quieter through 1 - 3t, which stays
    // positive only while `grit` is below about 2.
    for (int i = 0; i < 14; ++i) {
        const float t = 0.004f + rng.Range(0.0f, 0.16f) * grit;
        AddBurst(b, rng,
                 {.start = t,
                  .amp = rng.Range(0.15f, 0.5f) * (1.0f - t * 3.0f),
                  .decay = rng.Range(0.003f, 0.012f),
                  .center = rng.Range(crack * 0.4f, crack * 1.2f),
                  .q = 1.2f,
                  .pan = rng.Range(-0.6f, 0.6f)});
    }
    AddTone(b, {.amp = 0.7f, .freq = body, .decay = 0.06f, .attack = 0.002f, .glide = 1.6f, .glideTime = 0.015f});
    Saturate(b, 1.8f);
    RemoveDc(b);
    Normalise(b, 0.75f);
    FadeTail(b, 0.05);
    return b;
}

Buf BreakBrick(Rng& rng) { return Crumble(rng, 2400, 150, 1.0f); }
// Stone differs from brick by a higher crack and knock and by grains packed closer together.
Buf BreakStone(Rng& rng) { return Crumble(rng, 3400, 210, 0.6f); }

Buf BreakWood(Rng& rng) {
    Buf b(0.45, true);
    // A splintering crack: a run of fibres snapping, then the hollow knock of the board.
    for (int i = 0; i < 9; ++i)
        AddBurst(b, rng,
                 {.start = i * rng.Range(0.004f, 0.009f),
                  .amp = 0.9f - 0.08f * i,
                  .decay = 0.004f,
                  .center = rng.Range(1800, 4200),
                  .q = 2.0f,
                  .pan = rng.Range(-0.4f, 0.4f)});
    // Ratios that are not whole numbers keep the knock from sounding like a musical note. The
    // partials are 260, 598 and 1014 Hz, each weaker and shorter than the one before.
    const float ratios[] = {1.0f, 2.3f, 3.9f};
    for (int k = 0; k < 3; ++k)
        AddTone(b, {.start = 0.02, .amp = 0.6f / (k + 1), .freq = 260 * ratios[k], .decay = 0.05f / (k + 1)});
    RemoveDc(b);
    Normalise(b, 0.75f);
    FadeTail(b, 0.05);
    return b;
}

Buf BreakGlass(Rng& rng) {
    Buf b(0.9, true);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.005f, .center = 5200, .q = 1.0f, .kind = Burst::High});
    // Shards start between 0.01 and 0.36 s, leaving over half a second of the buffer for them to
    // ring out.
    for (int i = 0; i < 10; ++i)
        AddBell(b, 0.01 + rng.Range(0.0f, 0.35f), rng.Range(2600, 6200), rng.Range(0.12f, 0.3f), 0.35f,
                rng.Range(-0.8f, 0.8f));
    RemoveDc(b);
    Normalise(b, 0.6f);
    FadeTail(b, 0.08);
    return b;
}

Buf Impact(Rng& rng) {
    Buf b(0.32, false);
    AddTone(b, {.amp = 1.0f, .freq = 70, .decay = 0.06f, .attack = 0.002f, .glide = 2.0f, .glideTime = 0.02f});
    AddBurst(b, rng, {.amp = 0.8f, .decay = 0.02f, .attack = 0.001f, .center = 420, .q = 0.7f, .kind = Burst::Low});
    AddBurst(b, rng, {.start = 0.002, .amp = 0.3f, .decay = 0.01f, .center = 1900, .q = 1.0f});
    Saturate(b, 2.0f);
    RemoveDc(b);
    Normalise(b, 0.8f);
    FadeTail(b, 0.03);
    return b;
}

Buf Rebuild(Rng& rng) {
    // The whoosh itself provides the buffer that the bells are added to.
    Buf b = Whoosh(rng, 0.5, 300, 3000, 1.5f, 0.7);
    AddBell(b, 0.32, 1320, 0.25f, 0.6f, -0.2f);
    // At 1980 against 1320 Hz this bell is a perfect fifth above the first, on the opposite side.
    AddBell(b, 0.4, 1980, 0.2f, 0.6f, 0.2f);
    Normalise(b, 0.6f);
    FadeTail(b, 0.05);
    return b;
}

}  // namespace

// constinit guarantees these are ready before any run-time initialiser uses them. They are visible
// to other files only through the header's extern declarations, and a new clip also has to be
// added to kAll there.
constinit const ClipDef kShot{"destruction_shot", "launcher: a soft pneumatic thoomp with a rush of air", Shot};
constinit const ClipDef kBreakBrick{"destruction_break_brick",
                                    "bricks coming apart: a sharp crack, crunching grit, a low knock", BreakBrick};
constinit const ClipDef kBreakStone{"destruction_break_stone",
                                    "stone cracking: a bright snap, a little grit, a hard knock", BreakStone};
constinit const ClipDef kBreakWood{"destruction_break_wood",
                                   "wood splintering: fibres snapping in a quick run, a hollow knock", BreakWood};
constinit const ClipDef kBreakGlass{"destruction_break_glass",
                                    "glass pane shattering: a hiss of a crack, shards tinkling", BreakGlass};
constinit const ClipDef kImpact{"destruction_impact", "a heavy block landing: dull deep knock with grit", Impact};
constinit const ClipDef kRebuild{"destruction_rebuild", "a new structure: a rising sweep of air and two small bells",
                                 Rebuild};

}  // namespace Game_20::DestructionArt
