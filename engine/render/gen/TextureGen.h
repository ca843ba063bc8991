#pragma once
// Procedural textures. Every pattern is a pure function of its parameters and seed (nothing reads
// the app's global Random), and every pattern tiles: periods, counts and scatter all wrap at the
// texture's edges, so the default Repeat wrap shows no seams. Row 0 is the bottom (v = 0).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace fb {

namespace Noise {
class Rng;
}

struct GradientStop {
    /// Position along the gradient, 0..1.
    float t = 0.0f;
    Color color;
};

enum class GradientShape {
    Vertical,    ///< bottom (t = 0) to top (t = 1)
    Horizontal,  ///< left to right
    Radial,      ///< centre to the corners
};

namespace TextureGen {

/// Value noise between colours a (0) and b (1); `cells` lattice cells across the texture.
std::shared_ptr<Texture> ValueNoise(int size, uint32_t seed, Color a, Color b, int cells = 8);
/// Perlin noise between a and b.
std::shared_ptr<Texture> PerlinNoise(int size, uint32_t seed, Color a, Color b, int cells = 8);
/// Fractal Perlin noise (octaves >= 1) between a and b.
std::shared_ptr<Texture> Fbm(int size, uint32_t seed, Color a, Color b, int cells = 4, int octaves = 5);
/// Marble: soft veins across a base, bent by turbulence; `veins` bands across the texture.
std::shared_ptr<Texture> Marble(int size, uint32_t seed, Color base, Color vein, int veins = 2, float turbulence = 1.2f);
/// Swirl: colours of the palette (at least one) folded by domain-warped noise.
std::shared_ptr<Texture> Swirl(int size, uint32_t seed, const std::vector<Color>& palette, float warp = 1.5f);
/// Stripes: `count` stripe pairs across u, leaning by `slant` whole stripes over the height;
/// softness is the blurred fraction of each stripe edge (0 = hard, anti-aliased).
std::shared_ptr<Texture> Stripes(int size, Color a, Color b, int count = 6, int slant = 0, float softness = 0.08f);
/// Dots of radius `radius` (fraction of a cell, up to 0.5) on `cells` x `cells` cells; staggered
/// rows shift every other row by half a cell (the count is made even so it still tiles); jitter
/// (fraction of a cell) moves dots by the seed.
std::shared_ptr<Texture> PolkaDots(int size, Color background, Color dot, int cells = 6, float radius = 0.28f,
                                   bool staggered = true, float jitter = 0.0f, uint32_t seed = 0);
/// Checkerboard with `cells` squares along each side (even counts tile).
std::shared_ptr<Texture> Checker(int size, Color a, Color b, int cells = 8);
/// Sparkles over a softly mottled base: `sparkles` flecks in the palette's colours (white if
/// empty), the largest with a cross-shaped glint.
std::shared_ptr<Texture> Glitter(int size, uint32_t seed, Color base, int sparkles = 600,
                                 const std::vector<Color>& palette = {});
/// Gradient through the stops (sorted by t; at least one).
std::shared_ptr<Texture> Gradient(int width, int height, const std::vector<GradientStop>& stops,
                                  GradientShape shape = GradientShape::Vertical);
/// Wood grain: growth rings running along v, with wavy figure and fine streaks.
std::shared_ptr<Texture> Wood(int size, uint32_t seed, Color light, Color dark, int rings = 7);
/// Tangent-space normal map (x along +u, y along +v, z out) of a height field h(u, v) in
/// height units; strength scales the slopes (height per UV unit). Encoded as n * 0.5 + 0.5.
std::shared_ptr<Texture> NormalMap(int width, int height, const std::function<float(float u, float v)>& heightOf,
                                   float strength = 0.05f);
/// Normal map of a height texture (its luminance, read with the texture's own wrap mode).
std::shared_ptr<Texture> NormalMapFromHeight(const Texture& heightTexture, float strength = 0.05f);

// ---- Building blocks, for patterns made outside the engine (a toy's own looks) ----

/// Float working image; a pattern is composed here and quantised once by Finish.
struct Canvas {
    int w, h;
    std::vector<Color> px;
    Canvas(int w_, int h_, Color fill = Color::black()) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
    Color& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    /// Sets every texel to f(u, v) at its centre.
    template <class F>
    void Each(F&& f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = f((x + 0.5f) / w, (y + 0.5f) / h);
    }
    /// The texture of the canvas, named `name`.
    std::shared_ptr<Texture> Finish(const char* name) const;
};
/// `s` when it is a usable texture size, else the nearest one, with one warning naming `what`.
int CheckSize(int s, const char* what);
/// Smooth Hermite step from 0 at e0 to 1 at e1.
float Smooth(float e0, float e1, float x);
/// Scatters `count` sparkles in the palette's colours (white if empty) over the canvas, wrapping
/// at the edges so it still tiles; radii from minR to maxR pixels, mostly fine, and those above
/// glintAbove get a cross-shaped glint.
void Sparkle(Canvas& c, Noise::Rng& rng, int count, const std::vector<Color>& palette, float minR, float maxR,
             float glintAbove);

}  // namespace TextureGen
}  // namespace fb
