/*
 * Computes patterned textures pixel by pixel and returns them as shared Texture objects. A
 * generator typically clamps its size with CheckSize, builds a float-colour Canvas, colours it
 * through a function of (u, v), then calls Finish to convert the result to bytes. Plain blends of
 * two colours go through TwoTone, which wraps those steps; Glitter draws flecks over its ground
 * before finishing, and NormalMapFromHeight starts from the pixels of an existing texture. The
 * size has to be settled first, because canvas dimensions and pixel-based edge widths are derived
 * from it. Calls share no mutable state here: randomness comes from the seed or the generator
 * passed in.
 */
#include "engine/render/gen/TextureGen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/gen/Noise.h"

namespace fb::TextureGen {

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;
constexpr int kMaxSize = 4096;

float Fract(float x) { return x - std::floor(x); }

// Piecewise-linear palette lookup; cyclic palettes return to the first colour at t = 1.
Color PaletteAt(const std::vector<Color>& pal, float t, bool cyclic) {
    if (pal.empty()) return Color::white();
    if (pal.size() == 1) return pal[0];
    // Counts segments, not colours: a cyclic palette has one extra segment leading from the last
    // colour back to the first. With three colours and t = 0.5, cyclic gives f = 1.5, halfway
    // between the second and third; non-cyclic gives f = 1.0, exactly the second.
    size_t n = cyclic ? pal.size() : pal.size() - 1;
    float f = (cyclic ? Fract(t) : Mathf::Clamp01(t)) * n;
    // The min keeps f == n in the last segment with a fraction of 1, instead of indexing one past
    // it. That happens at t = 1 for non-cyclic palettes, and for cyclic ones when Fract rounds a
    // tiny negative input up to 1.
    size_t i = std::min(static_cast<size_t>(f), n - 1);
    return Color::Lerp(pal[i], pal[(i + 1) % pal.size()], f - i);
}

// f returns the blend weight: 0 shows a, 1 shows b. A caller that has already clamped its size, as
// Stripes does, passes the check here unchanged and gets no second warning.
std::shared_ptr<Texture> TwoTone(int size, Color a, Color b, const char* name, const std::function<float(float, float)>& f) {
    size = CheckSize(size, name);
    Canvas c(size, size);
    c.Each([&](float u, float v) { return Color::Lerp(a, b, f(u, v)); });
    return c.Finish(name);
}

}  // namespace

// Out-of-range sizes are corrected rather than rejected: 0 becomes 1 and 5000 becomes 4096, with a
// warning naming the generator. Callers must go on with the returned value, not their argument.
int CheckSize(int s, const char* what) {
    if (s >= 1 && s <= kMaxSize) return s;
    int fixed = Mathf::Clamp(s, 1, kMaxSize);
    Log::Warning(std::string("TextureGen: ") + what + " size " + std::to_string(s) + " clamped to " + std::to_string(fixed));
    return fixed;
}

// Eased ramp from 0 at e0 to 1 at e1, flat at both ends; e0 and e1 must differ, as their
// difference is the divisor. Smooth(0.55, 0.95, 0.75) has t = 0.5 and returns 0.5.
float Smooth(float e0, float e1, float x) {
    float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

std::shared_ptr<Texture> Canvas::Finish(const char* name) const {
    auto tex = std::make_shared<Texture>(w, h);
    tex->name = name;
    std::vector<uint8_t>& out = tex->MutablePixels();
    for (size_t i = 0; i < px.size(); ++i) {
        const Color& c = px[i];
        out[i * 4 + 0] = Texture::ToByte(c.r);
        out[i * 4 + 1] = Texture::ToByte(c.g);
        out[i * 4 + 2] = Texture::ToByte(c.b);
        out[i * 4 + 3] = Texture::ToByte(c.a);
    }
    // Comes after the byte loop so that the change is flagged once the pixels are complete.
    tex->MarkChanged();
    return tex;
}

// Blends the flecks one after another over what the canvas already holds, so later ones cover
// earlier ones. The order of the rng draws is part of the result: adding, removing or reordering
// one changes the picture for a given seed. An empty palette gives white flecks and skips the
// colour draw.
void Sparkle(Canvas& c, Noise::Rng& rng, int count, const std::vector<Color>& palette, float minR, float maxR,
             float glintAbove) {
    for (int k = 0; k < count; ++k) {
        float cx = rng.Range(0.0f, static_cast<float>(c.w)), cy = rng.Range(0.0f, static_cast<float>(c.h));
        float size = rng.Next01();
        float r = minR + (maxR - minR) * size * size * size;  // mostly fine flecks, a few big ones
        float bright = rng.Range(0.55f, 1.0f);
        Color col = Color::white();
        if (!palette.empty()) col = palette[static_cast<size_t>(rng.Range(0, static_cast<int>(palette.size())))];
        bool glint = r > glintAbove;
        // Limits the pixels visited. At 2r the round falloff is exp(-4), about 0.018, close to the
        // 0.01 cutoff below; the arms of a glint fade more slowly and need the wider box.
        float reach = glint ? r * 4.0f : r * 2.0f;
        int x0 = static_cast<int>(std::floor(cx - reach)), x1 = static_cast<int>(std::ceil(cx + reach));
        int y0 = static_cast<int>(std::floor(cy - reach)), y1 = static_cast<int>(std::ceil(cy + reach));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                float a = std::exp(-(dx * dx + dy * dy) / (r * r));
                if (glint) {
                    // A thin cross of light: the glint of a facet catching the key light.
                    float along = std::exp(-std::fabs(dx) / (r * 1.2f)) * std::exp(-dy * dy / 0.35f) +
                                  std::exp(-std::fabs(dy) / (r * 1.2f)) * std::exp(-dx * dx / 0.35f);
                    a = std::max(a, 0.8f * along);
                }
                a *= bright;
                if (a < 0.01f) continue;
                // Wraps flecks that cross a border round to the opposite side, so the tile stays
                // seamless. The second modulo handles negatives: x = -3 on a 256 wide canvas gives
                // 253.
                Color& p = c.at(((x % c.w) + c.w) % c.w, ((y % c.h) + c.h) % c.h);
                // Touched pixels become opaque, even on a translucent ground.
                p = Color::Lerp(p, col, Mathf::Clamp01(a)).WithAlpha(1.0f);
            }
    }
}

// cells scales the coordinates and is also the last noise argument; keep the two equal when
// changing either, here and in the other noise calls.
std::shared_ptr<Texture> ValueNoise(int size, uint32_t seed, Color a, Color b, int cells) {
    cells = std::max(1, cells);
    return TwoTone(size, a, b, "ValueNoise", [&](float u, float v) { return Noise::Value(u * cells, v * cells, seed, cells); });
}

std::shared_ptr<Texture> PerlinNoise(int size, uint32_t seed, Color a, Color b, int cells) {
    cells = std::max(1, cells);
    return TwoTone(size, a, b, "PerlinNoise",
                   [&](float u, float v) { return 0.5f + 0.5f * Noise::Perlin(u * cells, v * cells, seed, cells); });
}

std::shared_ptr<Texture> Fbm(int size, uint32_t seed, Color a, Color b, int cells, int octaves) {
    cells = std::max(1, cells);
    return TwoTone(size, a, b, "Fbm", [&](float u, float v) {
        // fBm rarely reaches its bounds; stretch it so both colours actually show.
        return Mathf::Clamp01(0.5f + 0.9f * Noise::Fbm(u * cells, v * cells, seed, octaves, cells));
    });
}

std::shared_ptr<Texture> Marble(int size, uint32_t seed, Color base, Color vein, int veins, float turbulence) {
    size = CheckSize(size, "Marble");
    // A whole number of veins moves the phase by a whole number across the tile, and |sin(pi *
    // phase)| repeats with every whole step, so the veins meet at the borders.
    veins = std::max(1, veins);
    Canvas c(size, size);
    c.Each([&](float u, float v) {
        float n = Noise::Fbm(u * 2.0f, v * 2.0f, seed, 5, 2);
        float phase = veins * (u + v) + turbulence * n;
        // A soft halo round a thin dark core: veins that look worn into the stone.
        float s = 1.0f - std::fabs(std::sin(Mathf::PI * phase));
        // s is 1 at the middle of a vein, where both terms add up to 1. The high power dies off
        // quickly: at s = 0.9 the halo still gives about 0.40, the core only about 0.04.
        float line = 0.55f * std::pow(s, 3.0f) + 0.45f * std::pow(s, 24.0f);
        float cloud = 0.5f + 0.5f * Noise::Fbm(u * 3.0f, v * 3.0f, seed + 17, 4, 3);
        Color ground = Color::Lerp(base, Color::Lerp(base, vein, 0.3f), cloud * 0.5f);
        return Color::Lerp(ground, vein, line).WithAlpha(1.0f);
    });
    return c.Finish("Marble");
}

std::shared_ptr<Texture> Swirl(int size, uint32_t seed, const std::vector<Color>& paletteIn, float warp) {
    size = CheckSize(size, "Swirl");
    std::vector<Color> palette = paletteIn;
    if (palette.empty()) {
        Log::Warning("TextureGen: Swirl needs at least one colour; using white");
        palette.push_back(Color::white());
    }
    const int P = 2;
    Canvas c(size, size);
    c.Each([&](float u, float v) {
        // P is both the coordinate scale and the noise period argument. The constant offsets and
        // separate seeds below make the warp components differ from one another; shifting a
        // periodic noise leaves its period intact.
        float x = u * P, y = v * P;
        // Two rounds of low-frequency domain warping fold broad bands into swirls.
        float qx = Noise::Fbm(x, y, seed, 3, P), qy = Noise::Fbm(x + 5.2f, y + 1.3f, seed + 1, 3, P);
        float rx = Noise::Fbm(x + warp * qx + 1.7f, y + warp * qy + 9.2f, seed + 2, 3, P);
        float ry = Noise::Fbm(x + warp * qx + 8.3f, y + warp * qy + 2.8f, seed + 3, 3, P);
        float f = Noise::Fbm(x + warp * rx, y + warp * ry, seed + 4, 3, P);
        // The cyclic lookup lets the sum run below 0 or above 1 without a hard colour edge.
        return PaletteAt(palette, 0.5f + 0.9f * f + 0.3f * rx, true);
    });
    return c.Finish("Swirl");
}

std::shared_ptr<Texture> Stripes(int size, Color a, Color b, int count, int slant, float softness) {
    // Clamped here as well as in TwoTone because the pixel width below needs the final size.
    size = CheckSize(size, "Stripes");
    count = std::max(1, count);
    // Edge blur in phase units: at least about a pixel so hard stripes are still anti-aliased.
    float pixel = (std::abs(count) + std::abs(slant)) / static_cast<float>(size);
    float width = std::max(Mathf::Clamp01(softness) * 0.25f, pixel * 0.75f);
    return TwoTone(size, a, b, "Stripes", [&](float u, float v) {
        // count and slant are integers, so the phase changes by a whole number across the tile and
        // the stripes join up; a negative slant leans them the other way.
        float phase = count * u + slant * v;
        float f = Fract(phase);
        // Distance round the unit cycle, from 0 at the middle of a to 0.5 at the middle of b. For
        // f = 0.9 the copy at 1.25 is nearest, giving 0.35, which lies on b's side of the 0.25
        // border.
        float d = std::min(std::fabs(f - 0.25f), std::min(std::fabs(f - 1.25f), std::fabs(f + 0.75f)));  // to a's centre
        return Smooth(0.25f - width, 0.25f + width, d);
    });
}

std::shared_ptr<Texture> PolkaDots(int size, Color background, Color dot, int cells, float radius, bool staggered,
                                   float jitter, uint32_t seed) {
    size = CheckSize(size, "PolkaDots");
    cells = std::max(1, cells);
    if (staggered && (cells & 1)) ++cells;  // row parity has to repeat across the edge
    radius = Mathf::Clamp(radius, 0.0f, 0.5f);
    jitter = Mathf::Clamp01(jitter);
    // One pixel measured in cells, used as the half-width of the blurred dot edge; it is above 0,
    // which Smooth relies on.
    float aa = cells / static_cast<float>(size);
    Canvas c(size, size);
    c.Each([&](float u, float v) {
        float x = u * cells, y = v * cells;
        int j0 = static_cast<int>(std::floor(y));
        float best = 1e9f;
        // A jittered centre stays within its own cell and the radius is at most half a cell, so
        // looking one cell to each side finds the dots that can cover this point.
        for (int j = j0 - 1; j <= j0 + 1; ++j) {
            int jw = ((j % cells) + cells) % cells;
            float shift = (staggered && (jw & 1)) ? 0.5f : 0.0f;
            int i0 = static_cast<int>(std::floor(x - shift));
            for (int i = i0 - 1; i <= i0 + 1; ++i) {
                int iw = ((i % cells) + cells) % cells;
                // Hashes the wrapped cell, so a dot cut by the border gets the same jitter on both
                // sides, while the distance below uses the unwrapped i and j. The low and high 16
                // bits supply the x and y offsets.
                uint32_t h = Noise::Hash(iw, jw, seed);
                float jx = jitter * (((h & 0xffff) / 65535.0f) - 0.5f), jy = jitter * (((h >> 16) / 65535.0f) - 0.5f);
                float dx = x - (i + 0.5f + shift + jx), dy = y - (j + 0.5f + jy);
                best = std::min(best, dx * dx + dy * dy);
            }
        }
        float cover = 1.0f - Smooth(radius - aa, radius + aa, std::sqrt(best));
        return Color::Lerp(background, dot, cover);
    });
    return c.Finish("PolkaDots");
}

std::shared_ptr<Texture> Checker(int size, Color a, Color b, int cells) {
    cells = std::max(1, cells);
    return TwoTone(size, a, b, "Checker", [&](float u, float v) {
        int i = static_cast<int>(std::floor(u * cells)), j = static_cast<int>(std::floor(v * cells));
        // Even sums give a, odd sums b: with 4 cells, (0.3, 0.6) falls in i = 1, j = 2, and the
        // sum 3 gives b.
        return static_cast<float>((i + j) & 1);
    });
}

std::shared_ptr<Texture> Glitter(int size, uint32_t seed, Color base, int sparkles, const std::vector<Color>& palette) {
    size = CheckSize(size, "Glitter");
    Canvas c(size, size);
    c.Each([&](float u, float v) {
        float n = Noise::Fbm(u * 6.0f, v * 6.0f, seed, 3, 6);
        // Alpha is put back because only the brightness should vary with the noise.
        return (base * (0.92f + 0.12f * n)).WithAlpha(base.a);
    });
    Noise::Rng rng(seed * 2654435761u + 1);
    // Fleck sizes are in pixels of a 256 texture, so bigger textures keep the same look.
    float scale = std::max(1.0f, size / 256.0f);
    // At size 1024 the scale is 4, so radii run from 2 to 9.6 pixels and flecks above 7.6 get a
    // glint. The number of flecks does not grow with the size.
    Sparkle(c, rng, std::max(0, sparkles), palette, 0.5f * scale, 2.4f * scale, 1.9f * scale);
    return c.Finish("Glitter");
}

std::shared_ptr<Texture> Gradient(int width, int height, const std::vector<GradientStop>& stopsIn, GradientShape shape) {
    width = CheckSize(width, "Gradient");
    height = CheckSize(height, "Gradient");
    std::vector<GradientStop> stops = stopsIn;
    if (stops.empty()) {
        Log::Warning("TextureGen: Gradient needs at least one stop; using white");
        stops.push_back({0.0f, Color::white()});
    }
    // A stable sort keeps stops with equal t in the caller's order, which allows hard steps: with
    // green and then blue at 0.5, t = 0.5 is green and anything just above starts from blue.
    std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& a, const GradientStop& b) { return a.t < b.t; });
    auto colorAt = [&](float t) {
        if (t <= stops.front().t) return stops.front().color;
        for (size_t i = 1; i < stops.size(); ++i)
            if (t <= stops[i].t) {
                float span = stops[i].t - stops[i - 1].t;
                return Color::Lerp(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].t) / span : 1.0f);
            }
        return stops.back().color;
    };
    Canvas c(width, height);
    c.Each([&](float u, float v) {
        // The radial case divides by the centre-to-corner distance, so t is 1 in the corners and
        // about 0.71 at the middle of a side. It measures in UV, so a non-square texture gets
        // ellipses.
        float t = shape == GradientShape::Vertical     ? v
                  : shape == GradientShape::Horizontal ? u
                                                       : std::hypot(u - 0.5f, v - 0.5f) / std::sqrt(0.5f);
        return colorAt(t);
    });
    auto tex = c.Finish("Gradient");
    tex->wrap = TextureWrap::Clamp;  // a gradient does not repeat
    return tex;
}

std::shared_ptr<Texture> Wood(int size, uint32_t seed, Color light, Color dark, int rings) {
    size = CheckSize(size, "Wood");
    rings = std::max(1, rings);
    Canvas c(size, size);
    c.Each([&](float u, float v) {
        // Rings along v, bent slowly along the board; stretched streaks for the fibres.
        float bend = Noise::Fbm(u * 3.0f, v * 2.0f, seed, 4, 3, 2);
        float phase = rings * u + 0.9f * bend;
        float ring = Fract(phase);
        // Darkens slowly over most of a ring and drops back within its last twentieth. It is 0 at
        // both ends of the ring, so the jump of Fract from 1 to 0 leaves no seam.
        float late = Smooth(0.55f, 0.95f, ring) * (1.0f - Smooth(0.95f, 1.0f, ring));
        float fibre = 0.5f + 0.5f * Noise::Fbm(u * 48.0f, v * 3.0f, seed + 7, 3, 48, 3);
        float t = Mathf::Clamp01(0.7f * late + 0.3f * fibre * fibre);
        return Color::Lerp(light, dark, t);
    });
    return c.Finish("Wood");
}

// Takes slopes by central differences one pixel to each side, calling heightOf four times per
// pixel. The samples can fall just outside 0..1, so heightOf must cope with that; an empty
// function yields a flat map.
std::shared_ptr<Texture> NormalMap(int width, int height, const std::function<float(float, float)>& heightOf, float strength) {
    width = CheckSize(width, "NormalMap");
    height = CheckSize(height, "NormalMap");
    Canvas c(width, height);
    float du = 1.0f / width, dv = 1.0f / height;
    c.Each([&](float u, float v) {
        if (!heightOf) return Color(0.5f, 0.5f, 1.0f, 1.0f);
        float sx = (heightOf(u + du, v) - heightOf(u - du, v)) / (2.0f * du);
        float sy = (heightOf(u, v + dv) - heightOf(u, v - dv)) / (2.0f * dv);
        Vector3 n = Vector3(-strength * sx, -strength * sy, 1.0f).normalized();
        // Packs components from -1..1 into 0..1. A slope of 1 in u at strength 1 gives the normal
        // (-0.71, 0, 0.71), stored as about (0.15, 0.5, 0.85).
        return Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.0f);
    });
    auto tex = c.Finish("NormalMap");
    tex->isNormalMap = true;
    return tex;
}

std::shared_ptr<Texture> NormalMapFromHeight(const Texture& src, float strength) {
    int w = src.width(), h = src.height();
    std::vector<float> lum(static_cast<size_t>(w) * h);
    const std::vector<uint8_t>& p = src.pixels();
    for (size_t i = 0; i < lum.size(); ++i) lum[i] = (0.299f * p[i * 4] + 0.587f * p[i * 4 + 1] + 0.114f * p[i * 4 + 2]) / 255.0f;
    bool repeat = src.wrap == TextureWrap::Repeat;
    // Neighbour lookup that follows the source's wrap mode: repeating textures read across the
    // border so the slopes match at the seam, others reuse the border pixel.
    auto L = [&](int x, int y) {
        if (repeat) {
            x = ((x % w) + w) % w;
            y = ((y % h) + h) % h;
        } else {
            x = Mathf::Clamp(x, 0, w - 1);
            y = Mathf::Clamp(y, 0, h - 1);
        }
        return lum[static_cast<size_t>(y) * w + x];
    };
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Slopes per UV unit, so the strength means the same at every resolution.
            float sx = (L(x + 1, y) - L(x - 1, y)) * 0.5f * w;
            // Two pixels span 2 / h in UV, hence the factor 0.5 * h: brightness rising by 1/256
            // per row in a 256 high texture gives a slope of 1.
            float sy = (L(x, y + 1) - L(x, y - 1)) * 0.5f * h;
            Vector3 n = Vector3(-strength * sx, -strength * sy, 1.0f).normalized();
            c.at(x, y) = Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.0f);
        }
    auto tex = c.Finish("NormalMap");
    tex->isNormalMap = true;
    // The map was computed for this wrap mode, so it has to be sampled with the same one.
    tex->wrap = src.wrap;
    return tex;
}

}  // namespace fb::TextureGen
