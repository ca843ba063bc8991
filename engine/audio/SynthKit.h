#pragma once
// The parts sound recipes are made of: a seeded noise source, filters, a wavetable, struck tones,
// noise bursts, bells and whooshes, and the finishing steps (normalise, saturate, DC removal,
// fades, loop folding). A recipe fills a Buf from the Rng it is given; Synth turns the Buf into
// a clip. Times are in seconds, frequencies in Hz, levels linear.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace fb::SynthKit {

/// Sample rate of every clip.
constexpr int SR = 48000;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/// Sample frames in `seconds`, rounded.
inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * SR)); }

/// splitmix64: a clip seeds its own generator, so no clip depends on another or on Random.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// In [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    /// White noise in [-1, 1).
    float Noise() { return 2.0f * Uniform() - 1.0f; }
};

/// Topology-preserving state-variable filter: stays stable while its cutoff moves every sample.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float cutoffNow = -1, g = 0;  // tan() only when the cutoff moves
    struct Out {
        float lp, bp, hp;  // bp has unity gain at the centre
    };
    Out Run(float x, float cutoff, float q) {
        cutoff = std::clamp(cutoff, 10.0f, 0.45f * SR);
        if (cutoff != cutoffNow) {
            cutoffNow = cutoff;
            g = static_cast<float>(std::tan(kPi * cutoff / SR));
        }
        const float k = 1.0f / q;
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return {v2, k * v1, x - k * v1 - v2};
    }
};

/// One-pole low-pass; also gives a high-pass as input minus output.
struct OnePole {
    float z = 0, a = 0;
    explicit OnePole(float cutoff) : a(static_cast<float>(std::exp(-kTwoPi * cutoff / SR))) {}
    float Lp(float x) { return z = x + a * (z - x); }
    float Hp(float x) { return x - Lp(x); }
};

/// A band-limited single cycle built from harmonic amplitudes (the first is the fundamental),
/// peak-normalised, read at any phase.
struct Wavetable {
    static constexpr int N = 4096;
    std::vector<float> t;
    Wavetable(const std::vector<float>& amps, Rng& rng);
    /// The wave at a phase in cycles; only the fraction counts.
    float At(double cycles) const {
        double p = (cycles - std::floor(cycles)) * N;
        int i = static_cast<int>(p);
        float f = static_cast<float>(p - i);
        return t[i] + (t[i + 1] - t[i]) * f;
    }
};

/// Harmonic amplitudes 1/n^slope of f0 up to the top frequency, even ones scaled by evenGain.
std::vector<float> Harmonics(float f0, float top, float slope, float evenGain = 1.0f);

/// A phase in cycles for a tone of f Hz at sample i, exact at every sample so a loop of whole
/// cycles closes.
inline double Cycles(double f, int i) { return f * i / SR; }

/// The clip being made: one or two channels of float samples.
struct Buf {
    bool stereo = false;
    std::vector<float> l, r;
    Buf(double seconds, bool st) : stereo(st), l(static_cast<size_t>(Frames(seconds)), 0.0f) {
        if (st) r.assign(l.size(), 0.0f);
    }
    int size() const { return static_cast<int>(l.size()); }
    /// Equal-power pan gains; pan -1 left .. 1 right. A mono buffer takes everything in l.
    void Gains(float pan, float& gl, float& gr) const;
    void Add(int i, float v, float gl, float gr) {
        l[i] += v * gl;
        if (stereo) r[i] += v * gr;
    }
    /// Mixes another buffer in from the start, as far as both reach.
    void Add(const Buf& o, float gain = 1.0f);
    template <class F>
    void ForEach(F&& f) {
        for (float& v : l) v = f(v);
        for (float& v : r) v = f(v);
    }
};

/// Smooth onset: a raised-sine ramp over `attack` seconds.
float Onset(double t, double attack);

/// A struck resonance: a sine that glides from freq*glide to freq and dies away exponentially.
struct Tone {
    double start = 0;
    float amp = 1;
    float freq = 440;
    float decay = 0.1f;  ///< seconds for the level to fall to 1/e
    float attack = 0.0005f;
    float glide = 1;          ///< start frequency as a multiple of freq
    float glideTime = 0.01f;  ///< seconds for the glide to settle to 1/e
    float pan = 0;
    float vibrato = 0;  ///< depth as a fraction of freq
    float vibratoRate = 5;
};
void AddTone(Buf& b, const Tone& t);

/// A burst of filtered noise with an exponential tail.
struct Burst {
    enum Kind { Band, Low, High };
    double start = 0;
    float amp = 1;
    float decay = 0.004f;
    float attack = 0.0002f;
    float center = 2000;  ///< Hz: band centre or corner
    float q = 1;
    Kind kind = Band;
    float pan = 0;
    float sweep = 1;  ///< the centre ends at center*sweep (exponentially)
};
void AddBurst(Buf& b, Rng& rng, const Burst& n);

/// A small bell struck at `start`: a few inharmonic partials, each a pair detuned by a hair so it
/// shimmers; `length` scales how long it rings.
void AddBell(Buf& b, double start, float f, float amp, float length, float pan);

/// Air moving past, left to right: stereo band-passed noise whose centre rises from lowHz towards
/// highHz with the speed, peaking at `peakAt` (0..1) of the length, then falls away.
Buf Whoosh(Rng& rng, double length, float lowHz, float highHz, float q, double peakAt);

/// Largest absolute sample of either channel.
float Peak(const Buf& b);
/// Scales the buffer so its peak is `peak`; silence stays silent.
void Normalise(Buf& b, float peak);
/// Gentle tape-like saturation: rounds peaks, adds warm low harmonics; level-independent.
void Saturate(Buf& b, float drive);
/// Removes the DC offset (a 12 Hz high-pass).
void RemoveDc(Buf& b);
/// One-shots begin at zero by construction; this makes them also end at zero, without a step.
void FadeTail(Buf& b, double seconds = 0.012);
/// Folds the last `overlap` seconds over the head with an equal-power crossfade (right for noise,
/// whose two ends are uncorrelated). The result is `overlap` shorter and its end runs into its
/// start: sample 0 is then the continuation of the last one.
void FoldLoop(Buf& b, double overlap);

}  // namespace fb::SynthKit
