/*
 * Paints the clean and the dirty look of a car door, a window and a tiled wall from formulas, and
 * builds their meshes, two kinds of icon and one sound. Each painter takes u and v from 0 to 1,
 * with v rising from the bottom, and gives one opaque colour. CleanAt and DirtAt choose the
 * painter by surface; the textures, the swatch and the icon all sample through these two, so their
 * looks agree. The dirt painters start from the clean picture or the same view, which keeps shapes
 * in place when dirt gives way to clean. Noise seeds are fixed numbers.
 */
#include "toys/cleaning/CleaningArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureGen.h"

namespace fb::Game_16::CleaningArt {

namespace {

using TextureGen::Smooth;

// Clamps t, so painters can pass sums and slopes that leave 0 to 1 without running past either
// colour.
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, Mathf::Clamp01(t)); }
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
// Uses floor and not a cast, so negative input still lands in 0 to 1: -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }

// Round drops scattered on a lattice of `cell` world units: the coverage (0..1) of the drop
// nearest to (x, y), each with a short drip running down from it.
float Drops(float x, float y, float cell, float minR, float maxR, float chance, uint32_t seed) {
    const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
    const float ragged = 1.0f + 0.25f * (Noise::Value(x * 40.0f, y * 40.0f, seed + 5) - 0.5f);
    float cover = 0.0f;
    // One row more is searched above than below, because a drop's tail runs down and can reach a
    // pixel from further up.
    for (int j = -1; j <= 2; ++j)
        for (int i = -1; i <= 1; ++i) {
            // One hash supplies everything about a cell's drop: the low byte decides whether it
            // exists, the next two place it, the top byte sizes it, and bit 3 decides whether it
            // has a tail.
            const uint32_t h = Noise::Hash(cx + i, cy + j, seed);
            // With chance 0.55 the limit is 140.25, so the byte values 0 to 140 keep their drop
            // and the others leave the cell empty.
            if ((h & 0xFF) > chance * 255.0f) continue;
            const float ox = ((h >> 8) & 0xFF) / 255.0f, oy = ((h >> 16) & 0xFF) / 255.0f;
            const float r = minR + (maxR - minR) * (((h >> 24) & 0xFF) / 255.0f);
            const float px = (cx + i + ox) * cell, py = (cy + j + oy) * cell;
            float dx = x - px, dy = y - py;
            // Below the centre the drop runs: a narrowing tail.
            if (dy < 0.0f) dy = std::max(0.0f, -dy - r * 1.6f * ((h >> 3) & 1));
            // Distance is measured in drop radii: cover is full up to 0.8 and gone at 1. Taking
            // the maximum below lets drops overlap without adding up past full cover.
            const float d = std::sqrt(dx * dx + dy * dy) / (r * ragged);
            cover = std::max(cover, 1.0f - Smooth(0.8f, 1.0f, d));
        }
    return cover;
}

// Tiny dark specks of grit.
float Specks(float x, float y, float cell, float chance, uint32_t seed) {
    const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
    const uint32_t h = Noise::Hash(cx, cy, seed);
    if ((h & 0xFF) > chance * 255.0f) return 0.0f;
    // Only the pixel's own cell is looked up, unlike in Drops, so the centre is kept between 0.2
    // and 0.8 of the cell, away from its borders.
    const float px = (cx + 0.2f + 0.6f * ((h >> 8) & 0xFF) / 255.0f) * cell;
    const float py = (cy + 0.2f + 0.6f * ((h >> 16) & 0xFF) / 255.0f) * cell;
    const float r = cell * (0.12f + 0.18f * ((h >> 24) & 0xFF) / 255.0f);
    const float d = std::hypot(x - px, y - py);
    return 1.0f - Smooth(r * 0.6f, r, d);
}

// ---- Car door ----
constexpr float kDoorGlassFrom = 0.745f, kDoorChromeFrom = 0.72f, kDoorCrease = 0.47f;

// Splits the door by height: glass from v 0.745 up, a chrome strip from 0.72, and paint below. The
// glass test has to come first, since the chrome test alone would also match the glass.
Color DoorClean(float u, float v) {
    const float x = u * kWidth, y = v * kHeight;
    if (v >= kDoorGlassFrom) {
        // Tinted side glass with the sky and a bright streak in it.
        const float t = (v - kDoorGlassFrom) / (1.0f - kDoorGlassFrom);
        Color glass = Mix(Color::Hex(0x1C2633), Color::Hex(0x4F6D8C), 0.35f + 0.5f * t);
        // The streak's centre moves right as it climbs: u is 0.25 at the foot of the glass and 0.7
        // halfway up.
        const float streak = std::exp(-std::pow((u - 0.9f * t - 0.25f) * 7.0f, 2.0f));
        return Mix(glass, Color::Hex(0xD9E9F5), 0.55f * streak);
    }
    if (v >= kDoorChromeFrom) {
        const float t = (v - kDoorChromeFrom) / (kDoorGlassFrom - kDoorChromeFrom);
        const float shine = std::exp(-std::pow((t - 0.4f) * 4.0f, 2.0f));
        return Mix(Color::Hex(0x8E969E), Color::Hex(0xF4F7FA), shine);
    }
    // Cherry paint: lighter towards the top, a crease that catches the light, fine metal flake.
    Color paint = Mix(Color::Hex(0x9E0E22), Color::Hex(0xE0273F), Smooth(0.0f, 0.7f, v));
    // Two thin bands make the crease look pressed out: a lit one fading out by v 0.52, and a
    // shaded one under it that starts near v 0.41.
    const float above =
        Smooth(kDoorCrease - 0.005f, kDoorCrease + 0.004f, v) * (1.0f - Smooth(kDoorCrease, kDoorCrease + 0.05f, v));
    const float below =
        (1.0f - Smooth(kDoorCrease - 0.05f, kDoorCrease, v)) * Smooth(kDoorCrease - 0.06f, kDoorCrease - 0.045f, v);
    paint = Mix(paint, Color::Hex(0xFF8C96), 0.45f * above);
    paint = paint * (1.0f - 0.22f * below);
    const float flake = Noise::Value(x * 260.0f, y * 260.0f, 31) - 0.5f;
    paint = paint * (1.0f + 0.06f * flake);
    // A soft reflection of the sky sweeping across the panel.
    const float sweep = std::exp(-std::pow((u + 0.35f * v - 0.62f) * 5.0f, 2.0f));
    return Mix(paint, Color::Hex(0xFFD3D8), 0.18f * sweep).WithAlpha(1.0f);
}

// Lays the dirt on in order, from thin dust to wet mud and grit, each layer over the last. The
// dimmed clean door goes in first and shows through faintly, so the glass and chrome edges can
// still be made out.
Color DoorDirt(float u, float v) {
    const float x = u * kWidth, y = v * kHeight;
    const Color clean = DoorClean(u, v);
    const Color dust = Color::Hex(0xB9A789), dryMud = Color::Hex(0x8F6F4B), wetMud = Color::Hex(0x5A3E24);
    const float n = Noise::Fbm(x * 1.4f, y * 1.4f, 71, 5);
    const float fine = Noise::Fbm(x * 9.0f, y * 9.0f, 72, 3);
    // Road dust over everything, mud thick along the bottom, splashes thrown up from the wheel.
    Color c = Mix(clean * 0.7f, dust, 0.72f + 0.2f * fine);
    // Runs from 1 at the bottom to 0 towards the top. Noise shifts v first, so the mud ends in a
    // ragged line and not a level one.
    const float low = 1.0f - Smooth(0.05f, 0.55f, v + 0.25f * (n - 0.5f));
    c = Mix(c, dryMud * (0.85f + 0.3f * fine), Smooth(0.2f, 0.6f, low + 0.3f * (n - 0.5f)));
    // Large and small drops are joined by maximum, so a small one inside a large one does not
    // darken it further.
    const float splash =
        std::max(Drops(x, y, 0.32f, 0.04f, 0.13f, 0.55f, 73), Drops(x, y, 0.14f, 0.015f, 0.045f, 0.5f, 74));
    // The higher edge is given first, so the step falls as v grows: splashes are full up to 0.2
    // and gone by 0.85.
    const float splashHere = splash * Smooth(0.85f, 0.2f, v);
    c = Mix(c, wetMud * (0.9f + 0.25f * fine), 0.9f * splashHere);
    c = Mix(c, wetMud * 0.8f, Smooth(0.55f, 0.8f, low) * 0.7f);
    c = Mix(c, Color::Hex(0x3A2A1A), 0.8f * Specks(x, y, 0.05f, 0.12f, 75));
    return c.WithAlpha(1.0f);
}

// ---- Window ----
Color WindowView(float u, float v, bool blurred) {
    const float x = u * kWidth, y = v * kHeight;
    Color sky = Mix(Color::Hex(0xDDF0FB), Color::Hex(0x5FA8EA), Smooth(0.35f, 1.0f, v));
    // The lower frequency along x stretches the clouds sideways.
    const float cloud = Noise::Fbm(x * 0.7f + 3.0f, y * 1.6f, 41, blurred ? 2 : 5);
    sky = Mix(sky, Color::white(), Smooth(0.52f, 0.75f, cloud) * Smooth(0.4f, 0.6f, v));
    // Both hill lines are heights in v that depend on x alone; a pixel belongs to a hill when its
    // v lies below that line.
    const float far = 0.36f + 0.05f * std::sin(x * 1.7f + 1.0f) + 0.04f * Noise::Fbm(x * 1.5f, 2.0f, 42, 3);
    const float near = 0.22f + 0.07f * std::sin(x * 1.1f - 0.6f) + 0.03f * Noise::Fbm(x * 3.0f, 5.0f, 43, 3);
    Color c = sky;
    const float edge = blurred ? 0.03f : 0.004f;
    c = Mix(c, Mix(Color::Hex(0x8FBF9A), Color::Hex(0xA9CDB4), (v - far + 0.1f) * 4.0f),
            Smooth(far + edge, far - edge, v));
    Color grass = Mix(Color::Hex(0x3E8A3C), Color::Hex(0x6DB24F), Smooth(0.0f, near, v));
    if (!blurred) grass = grass * (0.92f + 0.16f * Noise::Fbm(x * 8.0f, y * 8.0f, 44, 3));
    c = Mix(c, grass, Smooth(near + edge, near - edge, v));
    // A round tree on the near hill.
    const float tx = x - 2.3f, ty = y - (near * kHeight + 0.55f);
    const float crown =
        std::sqrt(tx * tx + ty * ty * 1.2f) - 0.42f - 0.05f * (Noise::Value(x * 9.0f, y * 9.0f, 45) - 0.5f);
    // Negative inside the trunk, which spans ty from -0.62 to -0.15. Its foot thus reaches 0.07
    // below the hill line, leaving no gap, and its top is hidden by the crown drawn after it.
    const float trunk = std::max(std::fabs(tx) - 0.055f, std::max(ty + 0.15f, -0.62f - ty));
    c = Mix(c, Color::Hex(0x5B3A22), Smooth(edge * 4.0f, -edge * 4.0f, trunk));
    c = Mix(c, Mix(Color::Hex(0x2F7A35), Color::Hex(0x58A84A), 0.5f + ty), Smooth(edge * 4.0f, -edge * 4.0f, crown));
    return c.WithAlpha(1.0f);
}

Color WindowClean(float u, float v) {
    // Clear glass: the view with two faint streaks of reflected light.
    Color c = WindowView(u, v, false);
    // Constant along a slanting line, so both glints lean the same way. The second has the larger
    // factor in its exponent, which makes it narrower, and it is weaker.
    const float d = u + 0.45f * v;
    const float glint =
        std::exp(-std::pow((d - 0.55f) * 16.0f, 2.0f)) + 0.6f * std::exp(-std::pow((d - 0.68f) * 28.0f, 2.0f));
    return Mix(c, Color::white(), 0.28f * glint).WithAlpha(1.0f);
}

Color WindowDirt(float u, float v) {
    const float x = u * kWidth, y = v * kHeight;
    // The view dimmed and washed out behind a film of dust, runs left by rain, specks of grit.
    Color view = WindowView(u, v, true);
    const float grey = Luma(view);
    // Takes out 60% of the colour before dimming, so the view looks faded behind the film and not
    // merely darker.
    view = Mix(view, Color(grey, grey, grey, 1.0f), 0.6f) * 0.9f;
    const float n = Noise::Fbm(x * 1.2f, y * 1.2f, 51, 5);
    const float fine = Noise::Fbm(x * 11.0f, y * 11.0f, 52, 3);
    Color dust = Mix(Color::Hex(0xB3AB98), Color::Hex(0xD2CBB8), n) * (0.92f + 0.12f * fine);
    // The dust share is about 0.62, varied by noise, with up to 0.2 more towards the bottom edge.
    Color c = Mix(view, dust, 0.62f + 0.3f * (n - 0.5f) + 0.2f * Smooth(0.5f, 0.0f, v));
    // The frequency is high across and low down the glass, which draws the noise out into long
    // vertical runs.
    const float runs = Smooth(0.62f, 0.8f, Noise::Value(x * 14.0f, y * 0.9f, 53)) * Smooth(0.9f, 0.3f, v);
    c = Mix(c, Color::Hex(0x8E8470), 0.45f * runs);
    c = Mix(c, Color::Hex(0x5E574A), 0.75f * Specks(x, y, 0.045f, 0.1f, 54));
    return c.WithAlpha(1.0f);
}

// ---- Tile ----
constexpr int kTilesAcross = 5;
constexpr float kTile = kWidth / kTilesAcross, kGrout = 0.035f;

// Distance from the tile's edge (0 on the grout line, 0.5 in the middle) and the tile's row and column.
struct TileSpot {
    // Measured in tile widths, not world units, as kGrout is.
    float edge;
    int col, row;
};
TileSpot TileAt(float x, float y) {
    // Shifts the rows by a quarter tile, so the bottom row shows just its upper three quarters.
    const float tx = x / kTile, ty = y / kTile + 0.25f;
    const float fx = Fract(tx), fy = Fract(ty);
    // The nearest of the four sides counts: fx 0.1 and fy 0.4 give an edge of 0.1.
    return {std::min({fx, 1.0f - fx, fy, 1.0f - fy}), static_cast<int>(std::floor(tx)),
            static_cast<int>(std::floor(ty))};
}

Color TileClean(float u, float v) {
    const float x = u * kWidth, y = v * kHeight;
    const TileSpot t = TileAt(x, y);
    const Color grout = Color::Hex(0xC9CFD4);
    // Hashed from column and row, so a tile keeps one shade over all its pixels and at every
    // texture size.
    const uint32_t h = Noise::Hash(t.col, t.row, 61);
    // One band of sea-glass tiles across the wall; the rest glazed white, each a shade apart.
    Color glaze = t.row == 4 ? Color::Hex(0x8FD3D6) : Color::Hex(0xF3F7F9);
    glaze = glaze * (0.97f + 0.04f * ((h & 0xFF) / 255.0f));
    // The glaze rounds over at the edges: a lit upper-left bevel and a shaded lower-right one.
    const float fx = Fract(x / kTile), fy = Fract(y / kTile + 0.25f);
    const float bevel = 1.0f - Smooth(kGrout, kGrout + 0.05f, t.edge);
    const float side = (fx < 0.5f ? 0.6f : -0.6f) * (fx < fy ? 1.0f : 1.0f) + (fy > 0.5f ? 0.6f : -0.6f);
    glaze = glaze * (1.0f + 0.06f * bevel * side);
    const float sheen = std::exp(-((fx - 0.3f) * (fx - 0.3f) + (fy - 0.72f) * (fy - 0.72f)) * 10.0f);
    glaze = Mix(glaze, Color::white(), 0.25f * sheen);
    // Grout is blended in last, hiding the bevel beneath it: pure grout up to 0.0175 from the
    // edge, pure glaze from 0.035.
    return Mix(grout, glaze, Smooth(kGrout * 0.5f, kGrout, t.edge)).WithAlpha(1.0f);
}

Color TileDirt(float u, float v) {
    const float x = u * kWidth, y = v * kHeight;
    const TileSpot t = TileAt(x, y);
    const Color clean = TileClean(u, v);
    const float n = Noise::Fbm(x * 1.3f, y * 1.3f, 81, 5);
    const float fine = Noise::Fbm(x * 10.0f, y * 10.0f, 82, 3);
    // Yellowed soap film over the glaze, black grout, mould creeping up from the bottom.
    Color film = Mix(Color::Hex(0xB89F62), Color::Hex(0xD6C48E), n) * (0.9f + 0.15f * fine);
    Color c = Mix(clean * 0.8f, film, 0.7f + 0.25f * (n - 0.5f));
    // Reaches to 0.056 from the edge where the clean grout ends at 0.035, so the black grime
    // spreads onto the glaze.
    const float grout = 1.0f - Smooth(kGrout * 0.5f, kGrout * 1.6f, t.edge);
    c = Mix(c, Color::Hex(0x3F3626) * (0.8f + 0.4f * fine), 0.92f * grout);
    // Needs both a low place and a high noise value. Grout adds 0.3 to the noise, so mould takes
    // hold in the lines before it reaches the glaze.
    const float mould = Smooth(0.45f, 0.1f, v + 0.2f * (n - 0.5f)) * Smooth(0.45f, 0.75f, fine + 0.3f * grout);
    c = Mix(c, Color::Hex(0x2C3424), 0.8f * mould);
    // The high frequency along y gives flat, level streaks; the last factor keeps them off the
    // grout.
    const float scum = Smooth(0.7f, 0.85f, Noise::Value(x * 3.0f, y * 22.0f, 83)) * (1.0f - grout);
    c = Mix(c, Color::Hex(0xE6DEC4), 0.35f * scum);
    c = Mix(c, Color::Hex(0x2A241A), 0.7f * Specks(x, y, 0.06f, 0.1f, 84));
    return c.WithAlpha(1.0f);
}

std::shared_ptr<Texture> Paint(Surface s, int size, bool dirty) {
    // The checked size replaces the one asked for, and the canvas is made from it.
    size = TextureGen::CheckSize(size, "Cleaning");
    TextureGen::Canvas c(size, size);
    c.Each([&](float u, float v) { return dirty ? DirtAt(s, u, v) : CleanAt(s, u, v); });
    auto tex = c.Finish(dirty ? "CleaningDirt" : "CleaningClean");
    // With repeat, filtering at the border would mix in the opposite edge, such as glass into the
    // door's muddy bottom.
    tex->wrap = TextureWrap::Clamp;
    tex->name = std::string(SurfaceName(s)) + (dirty ? "Dirt" : "Clean");
    return tex;
}

// The car door's outward bulge (towards −z) at local x: a gentle curve across the panel, and a
// crease pressed out along it.
float DoorBulge(float x, float y) {
    // t is -1 and 1 at the sides, where the curve is flat with z 0, and 0 in the middle, where it
    // stands out by 0.16. On the crease the ridge adds 0.025, making -0.185.
    const float t = x / (0.5f * kWidth);
    // Uses the painted crease's constant, turned into centred local height, so relief and paint
    // stay together if it changes.
    const float crease = kDoorCrease * kHeight - 0.5f * kHeight;
    const float ridge = 0.025f * std::exp(-std::pow((y - crease) / 0.06f, 2.0f));
    return -0.16f * (1.0f - t * t) - ridge;
}

std::shared_ptr<Mesh> Grid(Surface s, int res, bool colours) {
    // Fewer than two points a side would make res - 1 zero and the u and v divisions below fail.
    res = std::max(res, 2);
    const int n = res * res;
    std::vector<Vector3> pos(n);
    std::vector<Vector2> uv(n);
    for (int j = 0; j < res; ++j)
        for (int i = 0; i < res; ++i) {
            const float u = static_cast<float>(i) / (res - 1), v = static_cast<float>(j) / (res - 1);
            const float x = (u - 0.5f) * kWidth, y = (v - 0.5f) * kHeight;
            pos[j * res + i] = {x, y, s == Surface::CarDoor ? DoorBulge(x, y) : 0.0f};
            uv[j * res + i] = {u, v};
        }
    std::vector<uint32_t> tris;
    tris.reserve(static_cast<size_t>(res - 1) * (res - 1) * 6);
    for (int j = 0; j + 1 < res; ++j)
        for (int i = 0; i + 1 < res; ++i) {
            // For res 3 the first quad has a 0, b 1, c 3 and d 4, giving triangles 0, 3, 4 and 0,
            // 4, 1.
            const uint32_t a = j * res + i, b = a + 1, c = a + res, d = c + 1;
            // Clockwise seen from −z (the front): bottom-left, top-left, top-right, ...
            tris.insert(tris.end(), {a, c, d, a, d, b});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(SurfaceName(s)) + "Surface";
    mesh->SetVertices(pos);
    mesh->SetUV(uv);
    mesh->SetTriangles(tris);
    mesh->RecalculateNormals();
    // White leaves a colour-multiplying material unchanged at the start; the collider mesh skips
    // it, as physics has no use for colours.
    if (colours) mesh->SetColors(std::vector<Color>(n, Color(1.0f, 1.0f, 1.0f, 1.0f)));
    mesh->RecalculateBounds();
    return mesh;
}

using namespace SynthKit;

// A cloth drawn fast across glass: an airy sweep and two rubbery squeaks.
Buf SurfaceSwap(Rng& rng) {
    Buf b = Whoosh(rng, 0.34, 600, 2800, 1.4f, 0.35);
    AddTone(b, {.start = 0.04,
                .amp = 0.45f,
                .freq = 1320,
                .decay = 0.045f,
                .attack = 0.012f,
                .glide = 0.82f,
                .glideTime = 0.03f,
                .pan = -0.25f,
                .vibrato = 0.025f,
                .vibratoRate = 42});
    AddTone(b, {.start = 0.13,
                .amp = 0.35f,
                .freq = 1560,
                .decay = 0.04f,
                .attack = 0.01f,
                .glide = 0.86f,
                .glideTime = 0.025f,
                .pan = 0.25f,
                .vibrato = 0.03f,
                .vibratoRate = 47});
    // The order counts: removing the offset after the fade could leave the tail ending off zero
    // with a click, and the level is set last so that no later step alters it.
    RemoveDc(b);
    FadeTail(b);
    Normalise(b, 0.6f);
    return b;
}

}  // namespace

const char* SurfaceName(Surface s) {
    switch (s) {
        case Surface::CarDoor:
            return "CarDoor";
        case Surface::Window:
            return "Window";
        // Tile shares the default branch, so a value outside the enum still gets a name; the
        // painter switches below fall back the same way.
        case Surface::Tile:
        default:
            return "Tile";
    }
}

std::shared_ptr<Mesh> SurfaceMesh(Surface s, int res) { return Grid(s, res, true); }
// A fixed 33 points a side gives 32 by 32 quads, and the same bulge as the visible mesh, so
// contacts follow the curved door.
std::shared_ptr<Mesh> SurfaceColliderMesh(Surface s) { return Grid(s, 33, false); }

Color CleanAt(Surface s, float u, float v) {
    switch (s) {
        case Surface::CarDoor:
            return DoorClean(u, v);
        case Surface::Window:
            return WindowClean(u, v);
        case Surface::Tile:
        default:
            return TileClean(u, v);
    }
}

Color DirtAt(Surface s, float u, float v) {
    switch (s) {
        case Surface::CarDoor:
            return DoorDirt(u, v);
        case Surface::Window:
            return WindowDirt(u, v);
        case Surface::Tile:
        default:
            return TileDirt(u, v);
    }
}

std::shared_ptr<Texture> CleanTexture(Surface s, int size) { return Paint(s, size, false); }
std::shared_ptr<Texture> DirtTexture(Surface s, int size) { return Paint(s, size, true); }

float Glossiness(Surface s) {
    switch (s) {
        case Surface::CarDoor:
            return 0.85f;
        case Surface::Window:
            return 0.95f;
        case Surface::Tile:
        default:
            return 0.75f;
    }
}

Color DirtTint(Surface s) {
    switch (s) {
        case Surface::CarDoor:
            return Color::Hex(0x9A7F5E);
        case Surface::Window:
            return Color::Hex(0xB0A897);
        case Surface::Tile:
        default:
            return Color::Hex(0xAE9A68);
    }
}

std::shared_ptr<Texture> Swatch(Surface s, int size) {
    size = std::clamp(size, 16, 512);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = std::string(SurfaceName(s)) + "Swatch";
    tex->wrap = TextureWrap::Clamp;
    // Works in pixels. For size 128 the disc's radius is 63, one short of the border so that its
    // soft edge fits, and the white rim starts at about 54.
    const float c = 0.5f * size, outer = 0.5f * size - 1.0f, ring = outer * 0.86f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float alpha = Mathf::Clamp01(outer - r + 0.5f);
            // Pixels outside the disc keep the clear colour the texture was made with, and skip
            // the costly painting.
            if (alpha <= 0) continue;
            // A window of the surface's middle; a wavy wipe runs across it from lower left.
            const float u = 0.25f + 0.5f * (x + 0.5f) / size, v = 0.3f + 0.5f * (y + 0.5f) / size;
            const float nx = dx / ring, ny = dy / ring;
            // Negative within 0.3 ring radii of the wavy line, measured along y; that strip is the
            // clean part.
            const float wipe = std::fabs(ny - 0.55f * nx - 0.12f * std::sin(nx * 5.0f)) - 0.3f;
            // Times ring turns the distance back into pixels, so the edge of the wipe is two
            // pixels soft at any size.
            const float cleanness = Mathf::Clamp01(0.5f - wipe * ring * 0.5f);
            Color inner = Mix(DirtAt(s, u, v), CleanAt(s, u, v), cleanness);
            const float hx = (dx + 0.3f * ring) / ring, hy = (dy - 0.35f * ring) / ring;
            // Scaled by cleanness, so the highlight appears on the wiped strip and not on the
            // grime.
            const float glint = std::exp(-(hx * hx + hy * hy) * 9.0f) * 0.4f * cleanness;
            inner = Mix(inner, Color::white(), glint).WithAlpha(1.0f);
            const float t = Mathf::Clamp01(r - ring + 0.5f);
            tex->SetPixel(x, y, Mix(inner, Color::white(), t).WithAlpha(alpha));
        }
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "CleaningIcon";
    tex->wrap = TextureWrap::Clamp;
    // Here distances are fractions of the icon, and aa is 1.5 pixels in that unit, so edges stay
    // equally soft at every size.
    const float s = static_cast<float>(size), aa = 1.5f / s;
    const Color back = Color::Hex(0xDFF3FF);
    const Color sponge = Color::Hex(0xFFD24A), spongeDark = Color::Hex(0xE9A92A), pad = Color::Hex(0x3FAE6B);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / s, v = (y + 0.5f) / s;
            Color px = back;
            // The tile wall, grimy, with a clean wave wiped through it.
            const float wall = std::max(std::fabs(u - 0.5f) - 0.4f, std::fabs(v - 0.5f) - 0.4f) - 0.02f;
            // Beyond aa the blend below would give zero anyway, so the tile painters are run only
            // where the wall shows.
            if (wall < aa) {
                const float tu = 0.15f + 0.55f * (u - 0.1f) / 0.8f, tv = 0.2f + 0.55f * (v - 0.1f) / 0.8f;
                const float wipe = std::fabs(v - 0.52f - 0.5f * (u - 0.5f) - 0.05f * std::sin(u * 14.0f)) - 0.13f;
                const float cleanness = Mathf::Clamp01(0.5f - wipe / aa * 0.5f);
                Color wallPx = Mix(DirtAt(Surface::Tile, tu, tv), CleanAt(Surface::Tile, tu, tv), cleanness);
                px = Mix(px, wallPx, Mathf::Clamp01(0.5f - wall / aa * 0.5f));
            }
            // A sparkle on the clean wipe.
            const float sx = u - 0.33f, sy = v - 0.44f;
            // Two thin crossed diamonds: each reaches 1/9 of the icon along its long axis and 1/60
            // across. Doubling the sum makes the centre solid white.
            const float star = std::max(0.0f, 1.0f - (std::fabs(sx) * 9.0f + std::fabs(sy) * 60.0f)) +
                               std::max(0.0f, 1.0f - (std::fabs(sx) * 60.0f + std::fabs(sy) * 9.0f));
            px = Mix(px, Color::white(), Mathf::Clamp01(star * 2.0f));
            // The sponge resting on the wipe: a soft yellow block with a green scrub pad on top.
            const float bx = u - 0.68f, by = v - 0.66f;
            // Turns the offset by about 20 degrees into the sponge's own axes, so the box, shading
            // and pad below can be written as if it lay level.
            const float rx = bx * 0.94f + by * 0.34f, ry = -bx * 0.34f + by * 0.94f;
            // Distance to a rounded box: half sizes 0.15 and 0.08 plus the 0.04 corner radius, so
            // 0.19 by 0.12 in all.
            const float block =
                std::hypot(std::max(std::fabs(rx) - 0.15f, 0.0f), std::max(std::fabs(ry) - 0.08f, 0.0f)) - 0.04f;
            if (block < aa) {
                Color body = Mix(sponge, spongeDark, Mathf::Clamp01(0.5f - ry * 4.0f));
                const float hole = Noise::Value(u * 40.0f, v * 40.0f, 9);
                body = body * (hole > 0.78f ? 0.86f : 1.0f);
                if (ry > 0.035f) body = Mix(pad, Color::Hex(0x2E8A52), (ry - 0.035f) * 10.0f);
                px = Mix(px, body.WithAlpha(1.0f), Mathf::Clamp01(0.5f - block / aa * 0.5f));
            }
            // Rounded corners of the icon itself.
            const float corner =
                std::hypot(std::max(std::fabs(u - 0.5f) - 0.36f, 0.0f), std::max(std::fabs(v - 0.5f) - 0.36f, 0.0f)) -
                0.14f;
            tex->SetPixel(x, y, px.WithAlpha(Mathf::Clamp01(0.5f - corner / aa * 0.5f)));
        }
    tex->MarkChanged();
    return tex;
}

// Being constinit, it is ready before any dynamic initialisation, so other static objects can
// refer to it.
constinit const ClipDef kSurfaceSwap{
    "cleaning_surface_swap", "a cloth drawn fast across glass: an airy sweep and two rubbery squeaks", SurfaceSwap};

}  // namespace fb::Game_16::CleaningArt
