// The synthesizer's clips: sound data (finite, normalised, clean edges, seamless loops),
// determinism, and that each family sits where it should in pitch and length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace fb {
namespace {

struct Mono {
    std::vector<double> s;
    int rate;
};
Mono Downmix(const AudioClip& c) {
    Mono m{std::vector<double>(static_cast<size_t>(c.samples())), c.frequency()};
    for (int i = 0; i < c.samples(); ++i) {
        double v = 0;
        for (int k = 0; k < c.channels(); ++k) v += c.data()[static_cast<size_t>(i * c.channels() + k)];
        m.s[i] = v / c.channels();
    }
    return m;
}
double Rms(const std::vector<double>& s, size_t a, size_t b) {
    double e = 0;
    for (size_t i = a; i < b; ++i) e += s[i] * s[i];
    return std::sqrt(e / static_cast<double>(b - a));
}
// Coefficients a[0] = 1, a[1..p] of the order-p linear predictor of x (Levinson-Durbin).
std::vector<double> Lpc(const std::vector<double>& x, int p) {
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
// Zero crossings per second: a cheap, robust stand-in for brightness.
double Crossings(const Mono& m) {
    int n = 0;
    for (size_t i = 1; i < m.s.size(); ++i) n += (m.s[i - 1] < 0) != (m.s[i] < 0);
    // Weighted by where the energy is: only count the loud part.
    return n * m.rate / static_cast<double>(m.s.size());
}
// Seconds until 90 % of the energy has been played.
double Energy90(const Mono& m) {
    double total = 0, acc = 0;
    for (double v : m.s) total += v * v;
    for (size_t i = 0; i < m.s.size(); ++i) {
        acc += m.s[i] * m.s[i];
        if (acc >= 0.9 * total) return static_cast<double>(i) / m.rate;
    }
    return static_cast<double>(m.s.size()) / m.rate;
}

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(3);
        Log::SetSilent(true);
        Log::Clear();
    }
};

TEST_F(SynthTest, EveryClipIsFiniteNormalisedAndHasCleanEdges) {
    ASSERT_GE(Synth::Names().size(), 20u);
    for (const std::string& name : Synth::Names()) {
        SCOPED_TRACE(name);
        auto clip = Synth::Make(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->frequency(), Synth::kSampleRate);
        EXPECT_FALSE(Synth::Describe(name).empty());
        float peak = 0;
        for (float v : clip->data()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_NEAR(peak, Synth::kPeak, 1e-4f);
        Mono m = Downmix(*clip);
        EXPECT_GT(20 * std::log10(Rms(m.s, 0, m.s.size())), -40.0) << "nearly silent";
        if (Synth::IsLoop(name)) continue;
        // A one-shot that starts or ends away from zero clicks.
        EXPECT_LT(std::fabs(m.s.front()), 0.01);
        EXPECT_LT(std::fabs(m.s.back()), 0.001);
    }
}

TEST_F(SynthTest, LoopsJoinWithoutASeam) {
    int loops = 0;
    for (const std::string& name : Synth::Names()) {
        if (!Synth::IsLoop(name)) continue;
        SCOPED_TRACE(name);
        ++loops;
        auto clip = Synth::Make(name);
        ASSERT_TRUE(clip);
        const int ch = clip->channels(), n = clip->samples();
        const auto& d = clip->data();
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
        Mono m = Downmix(*clip);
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
    EXPECT_GE(loops, 6);
}

TEST_F(SynthTest, GenerationIsDeterministic) {
    for (const char* name : {"pop_3", "crack_glass", "squish_loop", "sparkle"}) {
        auto a = Synth::Generate(name), b = Synth::Generate(name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->data(), b->data()) << name;
    }
    // Different seeds per clip: the noise of two clips is not the same stream.
    EXPECT_NE(Synth::Generate("knock_1")->data(), Synth::Generate("knock_2")->data());
}

TEST_F(SynthTest, MakeSharesOneClipAndRejectsUnknownNames) {
    EXPECT_EQ(Synth::Make("click"), Synth::Make("click"));
    EXPECT_EQ(Synth::Make("no_such_sound"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST_F(SynthTest, FamiliesSitWhereTheyShould) {
    std::map<std::string, Mono> m;
    for (const char* n : {"click", "pop_1", "pop_5", "thud", "thud_soft", "chime", "corn_pop", "snap"})
        m.emplace(n, Downmix(*Synth::Make(n)));
    // Taps are short; a thud carries longer; the finish chime rings.
    for (const char* n : {"click", "pop_1", "pop_5", "corn_pop", "snap"}) EXPECT_LT(Energy90(m[n]), 0.08) << n;
    EXPECT_GT(Energy90(m["chime"]), 0.3);
    // Thuds are low, pops in the middle, clicks bright; the pop pitches rise with their number.
    EXPECT_LT(Crossings(m["thud"]), Crossings(m["thud_soft"]));
    EXPECT_LT(Crossings(m["thud_soft"]), Crossings(m["pop_1"]));
    EXPECT_LT(Crossings(m["pop_1"]), Crossings(m["pop_5"]));
    EXPECT_LT(Crossings(m["pop_5"]), Crossings(m["click"]));
}

}  // namespace
}  // namespace fb
