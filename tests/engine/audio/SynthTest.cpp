// The synthesizer: making and caching the clips of ClipDef recipes, and the toolkit's parts
// (tones, bursts, pan, finishing steps, loop folding) doing what their names promise.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipChecks.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthKit.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace fb::test {
namespace {

using namespace SynthKit;

// A small struck tone over a noise tick: enough to show seeding and normalising.
Buf TestTap(Rng& rng) {
    Buf b(0.05, false);
    AddTone(b, {.amp = 0.2f, .freq = 700, .decay = 0.008f});
    AddBurst(b, rng, {.amp = 0.3f, .decay = 0.002f, .center = 3000});
    FadeTail(b);
    return b;
}
Buf TestStereoNoise(Rng& rng) {
    Buf b(0.1, true);
    for (int i = 0; i < b.size(); ++i) {
        b.l[i] = rng.Noise();
        b.r[i] = 0.5f * rng.Noise();
    }
    return b;
}

const ClipDef kTap{"test_tap", "a test tap", TestTap};
const ClipDef kTapRenamed{"test_tap_2", "the same recipe under another name", TestTap};
const ClipDef kTapAgain{"test_tap", "the same recipe under the same name", TestTap};
const ClipDef kNoise{"test_noise", "stereo noise", TestStereoNoise};
const ClipDef kNoRecipe{"test_nothing", "declared without a recipe", nullptr};

// Zero crossings per second of a mono buffer, over [from, to) seconds.
double CrossingsOf(const Buf& b, double from, double to) {
    int n = 0;
    const int a = Frames(from), e = Frames(to);
    for (int i = a + 1; i < e; ++i) n += (b.l[i - 1] < 0) != (b.l[i] < 0);
    return n / (to - from);
}

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(3);
        Log::SetSilent(true);
        Log::Clear();
        Synth::ClearCache();
    }
};

TEST_F(SynthTest, MakeMakesEachDefinitionOnceAndGenerateRemakesTheSameData) {
    auto a = Synth::Make(kTap);
    ASSERT_TRUE(a);
    EXPECT_EQ(Synth::Make(kTap), a);
    auto fresh = Synth::Generate(kTap);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->data(), a->data());
    Synth::ClearCache();
    auto remade = Synth::Make(kTap);
    EXPECT_NE(remade, a);
    EXPECT_EQ(remade->data(), a->data());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(SynthTest, TheNameSeedsTheNoise) {
    EXPECT_NE(Synth::Generate(kTapRenamed)->data(), Synth::Generate(kTap)->data());
    EXPECT_EQ(Synth::Generate(kTapAgain)->data(), Synth::Generate(kTap)->data());
    // The app's generator plays no part.
    auto before = Synth::Generate(kNoise);
    Random::InitState(99);
    Random::value();
    EXPECT_EQ(Synth::Generate(kNoise)->data(), before->data());
}

TEST_F(SynthTest, ClipsCarryTheBuffersLayoutNormalisedToThePeak) {
    const struct {
        const ClipDef* def;
        int channels;
        int samples;
    } cases[] = {{&kTap, 1, Frames(0.05)}, {&kNoise, 2, Frames(0.1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def->name);
        auto clip = Synth::Make(*c.def);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.def->name);
        EXPECT_EQ(clip->frequency(), Synth::kSampleRate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->samples(), c.samples);
        float peak = 0;
        for (float v : clip->data()) peak = std::max(peak, std::fabs(v));
        EXPECT_NEAR(peak, Synth::kPeak, 1e-6f);
    }
    // Interleaved left-right: the quieter right channel stays quieter.
    auto stereo = Synth::Make(kNoise);
    double l = 0, r = 0;
    for (int i = 0; i < stereo->samples(); ++i) {
        l += std::fabs(stereo->data()[2 * i]);
        r += std::fabs(stereo->data()[2 * i + 1]);
    }
    EXPECT_NEAR(r / l, 0.5, 0.05);
}

TEST_F(SynthTest, ADefinitionWithoutARecipeGivesNoClipAndOneWarningPerAsk) {
    EXPECT_EQ(Synth::Make(kNoRecipe), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(Synth::Make(kNoRecipe), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
    EXPECT_FALSE(kNoRecipe.IsLoop());
    EXPECT_TRUE((ClipDef{"hum_loop", "", nullptr}).IsLoop());
}

TEST_F(SynthTest, TonesRingAtTheirPitchGlideIntoItAndDieAway) {
    Buf b(0.5, false);
    AddTone(b, {.amp = 1.0f, .freq = 1000, .decay = 0.05f, .glide = 2.0f, .glideTime = 0.01f});
    // A glide from twice the pitch: the start is higher, the settled part at 1 kHz.
    EXPECT_GT(CrossingsOf(b, 0.0, 0.005), 2 * 1000 * 1.5);
    EXPECT_NEAR(CrossingsOf(b, 0.06, 0.12), 2 * 1000, 2 * 1000 * 0.02);
    // Level falls to 1/e per decay time.
    auto peakIn = [&](double from, double to) {
        float p = 0;
        for (int i = Frames(from); i < Frames(to); ++i) p = std::max(p, std::fabs(b.l[i]));
        return p;
    };
    EXPECT_NEAR(peakIn(0.15, 0.152) / peakIn(0.1, 0.102), std::exp(-1.0), 0.02);
    // Tones stop once they are 80 dB down instead of running to the end.
    EXPECT_EQ(peakIn(0.49, 0.5), 0.0f);
}

TEST_F(SynthTest, PanSharesPowerAndBurstsLandWhereTheyArePanned) {
    Buf st(0.05, true);
    for (float pan : {-1.0f, -0.3f, 0.0f, 0.6f, 1.0f}) {
        float gl, gr;
        st.Gains(pan, gl, gr);
        EXPECT_NEAR(gl * gl + gr * gr, 2.0f, 1e-5f) << pan;
    }
    Rng rng(1);
    AddBurst(st, rng, {.amp = 1.0f, .decay = 0.004f, .pan = -1.0f});
    EXPECT_GT(Peak(st), 0.0f);
    for (float v : st.r) EXPECT_NEAR(v, 0.0f, 1e-6f);
    Buf mono(0.05, false);
    float gl, gr;
    mono.Gains(0.7f, gl, gr);
    EXPECT_EQ(gl, 1.0f);
    EXPECT_EQ(gr, 0.0f);
}

TEST_F(SynthTest, FinishingStepsShapeLevelEndsAndOffset) {
    auto noise = [](float level, float offset) {
        Buf b(0.2, false);
        Rng rng(5);
        for (float& v : b.l) v = offset + level * rng.Noise();
        return b;
    };
    Buf loud = noise(0.8f, 0.0f), quiet = noise(0.1f, 0.0f);
    Normalise(loud, 0.5f);
    EXPECT_NEAR(Peak(loud), 0.5f, 1e-6f);
    // Saturation does not care how loud its input was.
    Saturate(loud, 1.5f);
    Saturate(quiet, 1.5f);
    for (int i = 0; i < loud.size(); i += 97) EXPECT_NEAR(loud.l[i], quiet.l[i], 1e-5f);
    EXPECT_NEAR(Peak(loud), 1.0f, 1e-6f);
    FadeTail(loud, 0.01);
    EXPECT_NEAR(loud.l.back(), 0.0f, 1e-6f);
    EXPECT_NE(loud.l[loud.size() - Frames(0.01) - 1], 0.0f);
    // A DC offset is gone once the high-pass has settled.
    Buf offset = noise(0.1f, 0.4f);
    RemoveDc(offset);
    double mean = 0;
    for (int i = offset.size() / 2; i < offset.size(); ++i) mean += offset.l[i];
    EXPECT_NEAR(mean / (offset.size() / 2), 0.0, 0.03);
    // Silence stays silent instead of dividing by zero.
    Buf silent(0.01, true);
    Normalise(silent, 1.0f);
    EXPECT_EQ(Peak(silent), 0.0f);
}

TEST_F(SynthTest, FoldedNoiseLoopsWithoutASeamWhileACutDoesNot) {
    auto clipOf = [](const Buf& b) {
        std::vector<float> data(b.l.begin(), b.l.end());
        return AudioClip::Create("loop", SR, 1, std::move(data));
    };
    // Band-passed noise is predictable sample to sample, so a plain cut between its two
    // unrelated ends stands out.
    auto noise = [] {
        Buf b(1.2, false);
        Rng rng(9);
        Svf f;
        for (float& v : b.l) v = f.Run(rng.Noise(), 400, 4.0f).bp;
        return b;
    };
    Buf folded = noise();
    FoldLoop(folded, 0.2);
    EXPECT_EQ(folded.size(), Frames(1.0));
    ExpectSeamlessLoop(*clipOf(folded));

    Buf cut = noise();
    cut.l.resize(static_cast<size_t>(Frames(1.0)));
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ExpectSeamlessLoop(*clipOf(cut));
    }
    EXPECT_GT(failures.size(), 0) << "a plain cut should show a seam";
}

TEST_F(SynthTest, WavetablesAreNormalisedCyclesOfTheirHarmonics) {
    const std::vector<float> h = Harmonics(100, 1000, 1.0f, 0.5f);
    ASSERT_EQ(h.size(), 9u);  // 100 .. 900 Hz
    EXPECT_FLOAT_EQ(h[0], 1.0f);
    EXPECT_FLOAT_EQ(h[1], 0.5f * 0.5f);  // second harmonic: 1/2, even ones halved
    EXPECT_FLOAT_EQ(h[2], 1.0f / 3.0f);
    Rng rng(2);
    Wavetable w(h, rng);
    float peak = 0;
    for (int i = 0; i < Wavetable::N; ++i) peak = std::max(peak, std::fabs(w.t[i]));
    EXPECT_NEAR(peak, 1.0f, 1e-6f);
    for (double c : {0.1, 0.37, 0.8}) EXPECT_NEAR(w.At(c), w.At(c + 3.0), 1e-5f);
}

}  // namespace
}  // namespace fb::test
