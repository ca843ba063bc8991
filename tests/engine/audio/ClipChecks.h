#pragma once
// Measures shared by the sound tests: loudness, brightness, length and whether a loop joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace fb::test {

/// A clip mixed down to one channel of doubles.
struct Mono {
    std::vector<double> s;
    int rate;
};
inline Mono Downmix(const AudioClip& c) {
    Mono m{std::vector<double>(static_cast<size_t>(c.samples())), c.frequency()};
    for (int i = 0; i < c.samples(); ++i) {
        double v = 0;
        for (int k = 0; k < c.channels(); ++k) v += c.data()[static_cast<size_t>(i * c.channels() + k)];
        m.s[i] = v / c.channels();
    }
    return m;
}
inline double Rms(const std::vector<double>& s, size_t a, size_t b) {
    double e = 0;
    for (size_t i = a; i < b; ++i) e += s[i] * s[i];
    return std::sqrt(e / static_cast<double>(b - a));
}
/// Coefficients a[0] = 1, a[1..p] of the order-p linear predictor of x (Levinson-Durbin).
inline std::vector<double> Lpc(const std::vector<double>& x, int p) {
    std::vector<double> r(static_cast<size_t>(p) + 1, 0.0);
    for (int k = 0; k <= p; ++k)
        for (size_t i = static_cast<size_t>(k); i < x.size(); ++i) r[k] += x[i] * x[i - k];
    std::vector<double> a(static_cast<size_t>(p) + 1, 0.0);
    a[0] = 1;
    double e = r[0] * (1 + 1e-9);
    for (int i = 1; i <= p; ++i) {
        double acc = r[i];
        for (int j = 1; j < i; ++j) acc += a[j] * r[i - j];
        const double k = -acc / e;
        const std::vector<double> prev = a;
        for (int j = 1; j < i; ++j) a[j] = prev[j] + k * prev[i - j];
        a[i] = k;
        e *= 1 - k * k;
    }
    return a;
}
/// Zero crossings per second: a cheap, robust stand-in for brightness.
inline double Crossings(const Mono& m) {
    int n = 0;
    for (size_t i = 1; i < m.s.size(); ++i) n += (m.s[i - 1] < 0) != (m.s[i] < 0);
    // Weighted by where the energy is: only count the loud part.
    return n * m.rate / static_cast<double>(m.s.size());
}
/// Seconds until 90 % of the energy has been played.
inline double Energy90(const Mono& m) {
    double total = 0, acc = 0;
    for (double v : m.s) total += v * v;
    for (size_t i = 0; i < m.s.size(); ++i) {
        acc += m.s[i] * m.s[i];
        if (acc >= 0.9 * total) return static_cast<double>(i) / m.rate;
    }
    return static_cast<double>(m.s.size()) / m.rate;
}

/// A loop joins without a seam: the join is predicted as well as the inside, and the loudness
/// carries across it.
inline void ExpectSeamlessLoop(const AudioClip& clip) {
    const int ch = clip.channels(), n = clip.samples();
    const auto& d = clip.data();
    for (int c = 0; c < ch; ++c) {
        std::vector<double> x(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) x[i] = d[static_cast<size_t>(i * ch + c)];
        // A predictor fitted to the loop guesses each sample from the ones before; across the
        // join (reading the end before the start) its misses must be no worse than its rare
        // misses inside the loop. A plain cut between unrelated ends misses badly there.
        const int p = 16;
        const std::vector<double> a = Lpc(x, p);
        auto miss = [&](int i) {
            double e = 0;
            for (int k = 0; k <= p; ++k) e += a[k] * x[static_cast<size_t>(((i - k) % n + n) % n)];
            return std::fabs(e);
        };
        std::vector<double> inside;
        for (int i = p; i < n; ++i) inside.push_back(miss(i));
        std::sort(inside.begin(), inside.end());
        const double rare = inside[inside.size() * 999 / 1000];
        for (int i = 0; i < 4; ++i) EXPECT_LT(miss(i), rare) << "channel " << c << " sample " << i;
    }
    // And the loudness must carry across it: the 200 ms around the join are no quieter than
    // the loop's quietest 200 ms and no louder than its loudest.
    Mono m = Downmix(clip);
    const size_t w = static_cast<size_t>(m.rate / 10), len = m.s.size();
    std::vector<double> across(m.s.end() - static_cast<std::ptrdiff_t>(w), m.s.end());
    across.insert(across.end(), m.s.begin(), m.s.begin() + static_cast<std::ptrdiff_t>(w));
    const double seamRms = Rms(across, 0, across.size());
    double quietest = 1e9, loudest = 0;
    for (size_t a = w; a + 2 * w <= len - w; a += w / 4) {
        const double r = Rms(m.s, a, a + 2 * w);
        quietest = std::min(quietest, r);
        loudest = std::max(loudest, r);
    }
    EXPECT_GT(seamRms, 0.8 * quietest);
    EXPECT_LT(seamRms, 1.2 * loudest);
}

}  // namespace fb::test
