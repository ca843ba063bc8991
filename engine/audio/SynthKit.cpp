/*
 * Implements the building blocks that sound recipes combine. AddTone, AddBurst and AddBell each
 * mix one event into an existing buffer and stop at its end, whereas Whoosh creates and fills a
 * buffer of its own. Finishing steps such as Saturate, FadeTail and FoldLoop then rework the
 * samples in place, so they belong after the mixing. The noise-based parts draw from the caller's
 * generator, which makes the order of calls part of the sound.
 */
#include "engine/audio/SynthKit.h"

#include <algorithm>
#include <cmath>

namespace fb::SynthKit {

Wavetable::Wavetable(const std::vector<float>& amps, Rng& rng) : t(N + 1, 0.0f) {
    for (size_t h = 0; h < amps.size(); ++h) {
        if (amps[h] == 0.0f) continue;
        // Scattered phases keep the crest factor low, so the wave reads as a tone, not a click train.
        const double ph = h == 0 ? 0.0 : rng.Uniform() * kTwoPi;
        for (int i = 0; i < N; ++i) t[i] += amps[h] * static_cast<float>(std::sin(kTwoPi * (h + 1) * i / N + ph));
    }
    // The tiny floor keeps an all-zero amplitude list from dividing by zero.
    float peak = 1e-9f;
    for (int i = 0; i < N; ++i) peak = std::max(peak, std::fabs(t[i]));
    for (int i = 0; i < N; ++i) t[i] /= peak;
    // The extra entry repeats the first, so At can interpolate from t[N - 1] to t[N] without
    // wrapping its index.
    t[N] = t[0];
}

std::vector<float> Harmonics(float f0, float top, float slope, float evenGain) {
    std::vector<float> a;
    // The second limit is 21600 Hz, below half the sample rate, so no harmonic aliases. With f0 =
    // 440 and top = 2000 the list has four entries, up to 1760 Hz. f0 must be positive for the
    // loop to end.
    for (int n = 1; n * f0 < top && n * f0 < 0.45f * SR; ++n)
        a.push_back(static_cast<float>(std::pow(n, -slope)) * (n % 2 == 0 ? evenGain : 1.0f));
    return a;
}

void Buf::Gains(float pan, float& gl, float& gr) const {
    if (!stereo) {
        gl = 1.0f;
        gr = 0.0f;
        return;
    }
    // The factor sqrt(2) makes a centred pan give a gain of 1 on both sides; hard left gives about
    // 1.414 and 0. The squares of the gains add up to 2 at each pan.
    const double a = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    gl = static_cast<float>(std::cos(a) * std::sqrt(2.0));
    gr = static_cast<float>(std::sin(a) * std::sqrt(2.0));
}

void Buf::Add(const Buf& o, float gain) {
    for (int i = 0; i < std::min(size(), o.size()); ++i) {
        l[i] += o.l[i] * gain;
        if (stereo) r[i] += (o.stereo ? o.r[i] : o.l[i]) * gain;
    }
}

float Onset(double t, double attack) {
    if (attack <= 0 || t >= attack) return 1.0f;
    const double s = std::sin(0.5 * kPi * t / attack);
    return static_cast<float>(s * s);
}

void AddTone(Buf& b, const Tone& t) {
    float gl, gr;
    b.Gains(t.pan, gl, gr);
    const int i0 = std::max(0, Frames(t.start));
    const int len = Frames(t.attack + t.decay * 9.3);  // to -80 dB
    // Exponentials by running products: a chime's forty partials stay cheap to make.
    const double glideStep = std::exp(-1.0 / (t.glideTime * SR)), decayStep = std::exp(-1.0 / (t.decay * SR));
    const int attackEnd = Frames(t.attack);
    double phase = 0, glideLeft = t.glide - 1.0, level = 1.0;
    for (int i = i0; i < std::min(b.size(), i0 + len); ++i) {
        const int k = i - i0;
        const double u = static_cast<double>(k) / SR;
        double f = t.freq * (1.0 + glideLeft);
        if (t.vibrato != 0) f *= 1.0 + t.vibrato * std::sin(kTwoPi * t.vibratoRate * u);
        const float env = Onset(u, t.attack) * static_cast<float>(level);
        b.Add(i, t.amp * env * static_cast<float>(std::sin(phase)), gl, gr);
        // Accumulating the phase, instead of multiplying frequency by time, keeps the wave
        // continuous while glide and vibrato move the frequency.
        phase += kTwoPi * f / SR;
        glideLeft *= glideStep;
        if (k >= attackEnd) level *= decayStep;
    }
}

void AddBurst(Buf& b, Rng& rng, const Burst& n) {
    float gl, gr;
    b.Gains(n.pan, gl, gr);
    const int i0 = std::max(0, Frames(n.start));
    const int len = Frames(n.attack + n.decay * 9.3);
    Svf f;
    for (int i = i0; i < std::min(b.size(), i0 + len); ++i) {
        const double u = static_cast<double>(i - i0) / SR;
        const float env = Onset(u, n.attack) * static_cast<float>(std::exp(-std::max(0.0, u - n.attack) / n.decay));
        // The sweep is complete after three decay times and then holds: center 2000 with sweep 0.5
        // settles at 1000 Hz.
        const float c = n.center * static_cast<float>(std::pow(n.sweep, std::min(1.0, u / (n.decay * 3.0))));
        // One noise value is drawn per frame written, so changing a burst's length also changes
        // the noise of whatever draws from rng after it.
        auto o = f.Run(rng.Noise(), c, n.q);
        const float v = n.kind == Burst::Band ? o.bp : n.kind == Burst::Low ? o.lp : o.hp;
        b.Add(i, n.amp * env * v, gl, gr);
    }
}

void AddBell(Buf& b, double start, float f, float amp, float length, float pan) {
    const float ratios[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.43f};
    const float amps[] = {1.0f, 0.42f, 0.26f, 0.13f, 0.07f};
    const float decays[] = {1.0f, 0.55f, 0.33f, 0.2f, 0.12f};
    for (int k = 0; k < 5; ++k) {
        const float fk = f * ratios[k];
        if (fk > 0.45f * SR) continue;
        // The pair splits the amplitude 60 to 40. The second tone is 0.21% higher, so a 1000 Hz
        // partial beats at about 2.1 Hz.
        AddTone(b, {.start = start,
                    .amp = amp * amps[k] * 0.6f,
                    .freq = fk,
                    .decay = length * decays[k],
                    .attack = 0.0015f,
                    .pan = pan});
        AddTone(b, {.start = start,
                    .amp = amp * amps[k] * 0.4f,
                    .freq = fk * 1.0021f,
                    .decay = length * decays[k] * 0.9f,
                    .attack = 0.0015f,
                    .pan = -pan * 0.5f});
    }
}

Buf Whoosh(Rng& rng, double length, float lowHz, float highHz, float q, double peakAt) {
    Buf b(length, true);
    Svf fl, fr;
    for (int i = 0; i < b.size(); ++i) {
        const double u = static_cast<double>(i) / b.size();
        // An asymmetric bell: quicker swell, longer fade, as an object passes close and goes.
        const double x = u < peakAt ? u / peakAt : (1.0 - u) / (1.0 - peakAt);
        const float env = static_cast<float>(std::pow(std::sin(0.5 * kPi * x), 2.2));
        const float centre = lowHz * static_cast<float>(std::pow(highHz / lowHz, env));
        const float common = rng.Noise();
        const float pan = static_cast<float>(u * 1.2 - 0.6);  // passes from left to right
        const float nl = 0.8f * common + 0.2f * rng.Noise(), nr = 0.8f * common + 0.2f * rng.Noise();
        b.l[i] = env * fl.Run(nl, centre, q).bp * (1.0f - 0.4f * pan);
        b.r[i] = env * fr.Run(nr, centre * 1.03f, q).bp * (1.0f + 0.4f * pan);
    }
    FadeTail(b);
    return b;
}

float Peak(const Buf& b) {
    float p = 0;
    for (float v : b.l) p = std::max(p, std::fabs(v));
    for (float v : b.r) p = std::max(p, std::fabs(v));
    return p;
}

void Normalise(Buf& b, float peak) {
    const float p = Peak(b);
    if (p < 1e-9f) return;
    const float g = peak / p;
    b.ForEach([g](float v) { return v * g; });
}

void Saturate(Buf& b, float drive) {
    // Normalising first gives drive the same effect at any input level. Dividing by tanh(drive)
    // then maps a full-scale sample back to 1, so drive must not be zero.
    Normalise(b, 1.0f);
    const float norm = 1.0f / std::tanh(drive);
    b.ForEach([&](float v) { return std::tanh(drive * v) * norm; });
}

void RemoveDc(Buf& b) {
    OnePole dl(12.0f), dr(12.0f);
    for (float& v : b.l) v = dl.Hp(v);
    for (float& v : b.r) v = dr.Hp(v);
}

void FadeTail(Buf& b, double seconds) {
    const int n = std::min(b.size(), Frames(seconds));
    for (int k = 0; k < n; ++k) {
        const int i = b.size() - n + k;
        // At the last sample k + 1 equals n, so the cosine is -1 and the weight is exactly zero.
        const float w = static_cast<float>(0.5 + 0.5 * std::cos(kPi * (k + 1) / n));
        b.l[i] *= w;
        if (b.stereo) b.r[i] *= w;
    }
}

// The buffer must be longer than the overlap. A 5 s buffer with 1 s of overlap becomes 4 s long,
// and its first sample is almost entirely old sample len, the one that followed the new last
// sample. The squared weights add up to 1, which holds the noise power level through the fade.
void FoldLoop(Buf& b, double overlap) {
    const int x = Frames(overlap);
    const int len = b.size() - x;
    auto fold = [&](std::vector<float>& s) {
        for (int i = 0; i < x; ++i) {
            const double a = 0.5 * kPi * (i + 0.5) / x;
            s[i] = static_cast<float>(s[i] * std::sin(a) + s[len + i] * std::cos(a));
        }
        s.resize(len);
    };
    fold(b.l);
    if (b.stereo) fold(b.r);
}

}  // namespace fb::SynthKit
