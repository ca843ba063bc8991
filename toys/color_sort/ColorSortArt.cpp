#include "toys/color_sort/ColorSortArt.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthKit.h"
#include "engine/random/Random.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_18::ColorSortArt {

namespace {

constexpr float kPi = 3.14159265f;

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToGamma(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

struct Linear {
    float r, g, b;
};

// The matrices of OKLab's definition (linear sRGB in D65).
Linear LabToLinear(Lab c) {
    const float l_ = c.L + 0.3963377774f * c.a + 0.2158037573f * c.b;
    const float m_ = c.L - 0.1055613458f * c.a - 0.0638541728f * c.b;
    const float s_ = c.L - 0.0894841775f * c.a - 1.2914855480f * c.b;
    const float l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    return {4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s,
            -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s,
            -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s};
}

bool InGamut(Lab c) {
    constexpr float e = 1e-4f;
    const Linear v = LabToLinear(c);
    return v.r >= -e && v.r <= 1 + e && v.g >= -e && v.g <= 1 + e && v.b >= -e && v.b <= 1 + e;
}

Lab FromLch(float L, float C, float hueDegrees) {
    const float h = hueDegrees * kPi / 180.0f;
    return {L, C * std::cos(h), C * std::sin(h)};
}

Lab Mix(Lab x, Lab y, float t) { return {x.L + (y.L - x.L) * t, x.a + (y.a - x.a) * t, x.b + (y.b - x.b) * t}; }

// One try at a pleasant pair: clearly different in lightness, a moderate turn of hue, chroma
// kept where colours stay clean (no muddy greys, no neon).
bool TryDeal(int count, std::vector<Color>& out) {
    const float hue0 = Random::Range(0.0f, 360.0f);
    const float turn = Random::Range(30.0f, 85.0f) * (Random::Range(0, 2) == 0 ? -1.0f : 1.0f);
    const float L0 = Random::Range(0.6f, 0.92f);
    // The dark end stays a colour, not a shadow (dark warm hues turn to browns).
    const float L1 = std::max(0.44f, L0 - Random::Range(0.28f, 0.4f));
    const Lab light = FromLch(L0, Random::Range(0.08f, 0.16f), hue0);
    const Lab dark = FromLch(L1, Random::Range(0.1f, 0.17f), hue0 + turn);
    // Half the deals run dark to light.
    const bool fromLight = Random::Range(0, 2) == 0;
    const Lab start = fromLight ? light : dark, end = fromLight ? dark : light;
    out.clear();
    for (int i = 0; i < count; ++i) {
        const Lab c = Mix(start, end, count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f);
        if (!InGamut(c)) return false;
        out.push_back(FromOklab(c));
    }
    for (int i = 1; i < count; ++i)
        if (OklabDistance(out[i - 1], out[i]) < kMinStep) return false;
    return true;
}

using namespace SynthKit;

// A decaying sine made by turning a phasor (no sine per sample), so a chime of many partials is
// made in a few milliseconds when the scene is built.
void AddPartial(Buf& b, double start, float freq, float amp, float decay, float pan) {
    float gl, gr;
    b.Gains(pan, gl, gr);
    const int i0 = std::max(0, Frames(start));
    const int len = Frames(decay * 9.3);  // to -80 dB
    const int attack = Frames(0.0015);
    const double w = kTwoPi * freq / SR;
    const double cw = std::cos(w), sw = std::sin(w), fall = std::exp(-1.0 / (decay * SR));
    double re = 1.0, im = 0.0, level = amp;
    for (int i = i0, k = 0; i < std::min(b.size(), i0 + len); ++i, ++k) {
        const double r = re * cw - im * sw;
        im = re * sw + im * cw;
        re = r;
        const double onset = k < attack ? static_cast<double>(k) / attack : 1.0;
        b.Add(i, static_cast<float>(im * level * onset), gl, gr);
        level *= fall;
    }
}

// A small bell: a few inharmonic partials, each a pair a hair apart so it shimmers.
void Bell(Buf& b, double start, float f, float amp, float length, float pan) {
    const float ratios[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.43f};
    const float amps[] = {1.0f, 0.42f, 0.26f, 0.13f, 0.07f};
    const float decays[] = {1.0f, 0.55f, 0.33f, 0.2f, 0.12f};
    for (int k = 0; k < 5; ++k) {
        AddPartial(b, start, f * ratios[k], amp * amps[k] * 0.6f, length * decays[k], pan);
        AddPartial(b, start, f * ratios[k] * 1.0021f, amp * amps[k] * 0.4f, length * decays[k] * 0.9f, -pan * 0.5f);
    }
}

Buf Solved(Rng& rng) {
    // A major arpeggio of soft bells rising to the octave, then a shimmer of high pings.
    Buf b(1.8, true);
    const float notes[] = {783.99f, 987.77f, 1174.66f, 1567.98f};
    for (int k = 0; k < 4; ++k)
        Bell(b, 0.085 * k, notes[k], k == 3 ? 1.0f : 0.75f, k == 3 ? 0.36f : 0.24f, -0.45f + 0.3f * k);
    const float glitter[] = {2349.3f, 2637.0f, 3136.0f, 3520.0f, 4186.0f};
    for (int k = 0; k < 14; ++k) {
        const double t = 0.3 + 0.045 * k + rng.Range(0.0f, 0.03f);
        const float f = glitter[static_cast<int>(rng.Uniform() * 5) % 5];
        AddPartial(b, t, f, 0.22f * static_cast<float>(std::exp(-0.12 * k)), rng.Range(0.04f, 0.08f),
                   rng.Range(-0.8f, 0.8f));
    }
    AddBurst(b, rng, {.amp = 0.05f, .decay = 0.3f, .attack = 0.03f, .center = 9000, .q = 0.7f, .kind = Burst::High});
    RemoveDc(b);
    Normalise(b, 0.85f);
    FadeTail(b, 0.05);
    return b;
}

Buf Pick(Rng& rng) {
    // A card lifted off felt: a light woody tick with a breath of air, rising a touch.
    Buf b(0.08, false);
    AddTone(b, {.amp = 0.8f, .freq = 1250, .decay = 0.008f, .attack = 0.0006f, .glide = 0.85f, .glideTime = 0.006f});
    AddTone(b, {.amp = 0.3f, .freq = 2600, .decay = 0.004f, .attack = 0.0004f});
    AddBurst(b, rng, {.amp = 0.18f, .decay = 0.01f, .attack = 0.002f, .center = 4200, .q = 0.9f, .sweep = 1.4f});
    Normalise(b, 0.5f);
    FadeTail(b);
    return b;
}

Buf Drop(Rng& rng) {
    // The card set down: a rounded low tock, a little deeper than the pick.
    Buf b(0.11, false);
    AddTone(b, {.amp = 1.0f, .freq = 520, .decay = 0.014f, .attack = 0.0008f, .glide = 1.3f, .glideTime = 0.005f});
    AddTone(b, {.amp = 0.4f, .freq = 210, .decay = 0.022f, .attack = 0.0012f});
    AddBurst(b, rng, {.amp = 0.15f, .decay = 0.002f, .center = 2400, .q = 1.2f});
    Saturate(b, 1.2f);
    Normalise(b, 0.6f);
    FadeTail(b);
    return b;
}

}  // namespace

Lab ToOklab(Color c) {
    const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Color FromOklab(Lab lab) {
    const Linear v = LabToLinear(lab);
    auto g = [](float x) { return ToGamma(std::clamp(x, 0.0f, 1.0f)); };
    return {g(v.r), g(v.g), g(v.b), 1.0f};
}

float OklabDistance(Color x, Color y) {
    const Lab p = ToOklab(x), q = ToOklab(y);
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

Color LerpOklab(Color x, Color y, float t) {
    Color c = FromOklab(Mix(ToOklab(x), ToOklab(y), t));
    c.a = x.a + (y.a - x.a) * t;
    return c;
}

std::vector<Color> DealGradient(int count) {
    std::vector<Color> out;
    // Most tries succeed; the ones that leave the gamut or come out too close are drawn again.
    for (int attempt = 0; attempt < 200; ++attempt)
        if (TryDeal(count, out)) return out;
    // Pale peach to deep blue: inside the gamut all the way and far enough apart for ten tiles.
    out.clear();
    const Lab start = FromLch(0.93f, 0.05f, 60.0f), end = FromLch(0.38f, 0.15f, 265.0f);
    for (int i = 0; i < count; ++i)
        out.push_back(FromOklab(Mix(start, end, count > 1 ? float(i) / (count - 1) : 0.0f)));
    return out;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "icon_color_sort";
    IconPaint::FillShape(
        *t,
        [](Vector2 p) {
            return IconPaint::RoundBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.18f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0xF3EEFF), Color::Hex(0xDCE6FA), 1.0f - p.y); });
    const Color a = Color::Hex(0xFFB38A), z = Color::Hex(0x5B4FC4);
    // The strip on top, the tiles below in a row, the fourth lifted out of place.
    IconPaint::FillShape(
        *t,
        [](Vector2 p) {
            return IconPaint::RoundBox(p, {0.5f, 0.77f}, {0.36f, 0.065f}, 0.05f);
        },
        [a, z](Vector2 p) { return LerpOklab(a, z, std::clamp((p.x - 0.14f) / 0.72f, 0.0f, 1.0f)); });
    const int order[] = {0, 1, 2, 4, 3};
    for (int k = 0; k < 5; ++k) {
        const float x = 0.22f + 0.14f * k;
        const float y = k == 3 ? 0.42f : 0.36f;
        const Color c = LerpOklab(a, z, order[k] / 4.0f);
        IconPaint::FillShape(
            *t,
            [x, y](Vector2 p) {
                return IconPaint::RoundBox(p, {x + 0.01f, y - 0.015f}, {0.055f, 0.2f}, 0.035f);
            },
            [](Vector2) { return Color(0.25f, 0.2f, 0.45f, 0.22f); });
        IconPaint::FillShape(
            *t,
            [x, y](Vector2 p) {
                return IconPaint::RoundBox(p, {x, y}, {0.055f, 0.2f}, 0.035f);
            },
            [c](Vector2) { return c; });
    }
    return t;
}

constinit const ClipDef kSolved{"color_sort_solved", "the row sorted: rising bell arpeggio with a glitter of pings",
                                Solved};
constinit const ClipDef kPick{"color_sort_pick", "a tile lifted: a light woody tick with a breath of air", Pick};
constinit const ClipDef kDrop{"color_sort_drop", "a tile set down: a rounded low tock", Drop};

}  // namespace fb::Game_18::ColorSortArt
