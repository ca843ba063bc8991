// The mixer's output on a buffer, no device: gains, master volume, pause, loops, voice lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace fb {
namespace {

// The clips played through the mixer use this rate too, so at pitch 1 a frame reads one sample,
// and 1 ms is 48 frames.
constexpr int kRate = 48000;

// A flat signal, so each output sample is simply the value times the gains applied to it.
std::shared_ptr<AudioClip> Constant(float value, int frames, int channels = 1) {
    return AudioClip::Create("dc", kRate, channels, std::vector<float>(static_cast<size_t>(frames * channels), value));
}

// Sample i holds i / frames, so the output tells where the playhead is.
std::shared_ptr<AudioClip> Ramp(int frames) {
    std::vector<float> d(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) d[i] = static_cast<float>(i) / frames;
    return AudioClip::Create("ramp", kRate, 1, std::move(d));
}

// Log counts start from zero in each test. The mixer has 8 voices, and out holds interleaved
// stereo, two floats a frame.
struct MixerTest : ::testing::Test {
    AudioMixer mixer{kRate, 8};
    std::vector<float> out;
    void SetUp() override {
        Random::InitState(7);
        Log::SetSilent(true);
        Log::Clear();
    }
    // Flushes and mixes n frames; returns the left channel of the last frame.
    float Run(int n) {
        mixer.Flush();
        // The fill value lies outside the mixer's range, so a frame that Mix left unwritten would
        // stand out.
        out.assign(static_cast<size_t>(n) * 2, -9.0f);
        mixer.Mix(out.data(), n);
        return out[out.size() - 2];
    }
};

// Gain and master multiply: 0.6 and 0.5 on a 0.5 signal give 0.15. The mixer is shared by the
// cases, so each one stops its voice and runs on until the fade has ended; otherwise the tail
// would add to the next case.
TEST_F(MixerTest, GainAndMasterVolumeScaleTheMix) {
    struct Case {
        float gain, master;
    } cases[] = {{1, 1}, {0.5f, 1}, {1, 0.25f}, {0.6f, 0.5f}, {1, 0}, {0, 1}};
    auto clip = Constant(0.5f, kRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gain " << c.gain << " master " << c.master);
        mixer.SetMasterVolume(c.master);
        VoiceId v = mixer.Play(clip, {c.gain, 1, true});
        Run(2400);  // let the 10 ms master ramp settle
        Run(256);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.5f * c.gain * c.master, 1e-6f) << i;
        mixer.Stop(v);
        Run(1024);
        EXPECT_EQ(out[out.size() - 1], 0.0f);
    }
}

// A mono clip goes to both sides at full gain: 0.25 + 0.1 = 0.35 on the left, -0.125 + 0.1 =
// -0.025 on the right. The very first frame already has these values, so a voice started at the
// beginning of its clip has no fade-in.
TEST_F(MixerTest, VoicesAddUpAndStereoKeepsItsChannels) {
    std::vector<float> lr = {0.25f, -0.125f, 0.25f, -0.125f, 0.25f, -0.125f, 0.25f, -0.125f};
    auto stereo = AudioClip::Create("lr", kRate, 2, lr);
    auto mono = Constant(0.1f, 4);
    mixer.Play(stereo, {1, 1, true});
    mixer.Play(mono, {1, 1, true});
    Run(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[2 * i], 0.35f, 1e-6f);
        EXPECT_NEAR(out[2 * i + 1], -0.025f, 1e-6f);
    }
}

TEST_F(MixerTest, NonLoopingVoiceEndsAndFreesItsSlot) {
    auto clip = Constant(0.5f, 100);
    VoiceId v = mixer.Play(clip, {1, 1, false});
    EXPECT_EQ(mixer.busyVoices(), 1);
    Run(150);
    // Frame 99 plays the last of the 100 samples at full level; silence begins at frame 100.
    EXPECT_NEAR(out[2 * 99], 0.5f, 1e-6f);
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_EQ(out[2 * 149], 0.0f);
    // The caller lets go; the slot is free once the audio side's retirement has been read.
    mixer.Finish(v);
    Run(1);
    EXPECT_EQ(mixer.busyVoices(), 0);
    // One reference is the test's own, so the mixer has dropped its share.
    EXPECT_EQ(clip.use_count(), 1) << "the mixer still holds the clip";
}

// Neighbouring samples differ by 0.01, so the last output times 100 is the sample that was read.
TEST_F(MixerTest, LoopWrapsAndPitchSetsTheRate) {
    auto clip = Ramp(100);
    struct Case {
        float pitch;
        bool loop;
        int frames;
        float expectLast;
    } cases[] = {
        {1, true, 130, 0.29f},    // wrapped once: frame 129 reads sample 29
        {2, true, 80, 0.58f},     // 2 samples a frame: frame 79 reads 158 → 58
        {0.5f, false, 101, 0.5f}  // half speed: frame 100 reads sample 50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch);
        VoiceId v = mixer.Play(clip, {1, c.pitch, c.loop});
        EXPECT_NEAR(Run(c.frames), c.expectLast, 1e-5f);
        mixer.Stop(v);
        Run(1024);
    }
}

// Pausing does not freeze the playhead at once: it moves on for the 240 frames of the 5 ms fade,
// then stands still through the silent frames. The final frame therefore reads sample 5520, a
// value of 0.115, give or take three samples.
TEST_F(MixerTest, PauseFadesOutKeepsThePlayheadAndResumes) {
    auto clip = Ramp(kRate);
    VoiceId v = mixer.Play(clip, {1, 1, false});
    Run(4800);  // playhead at 0.1 s
    mixer.SetPaused(v, true);
    Run(480);  // 5 ms fade
    const float atPause = Run(4800);
    EXPECT_EQ(atPause, 0.0f);
    mixer.SetPaused(v, false);
    Run(480);
    // 4800 frames, 240 more while fading out, 480 after resuming: an unpaused voice would be at
    // 10560.
    EXPECT_NEAR(Run(1), 5520.0f / kRate, 3.0f / kRate);
}

TEST_F(MixerTest, StoppedVoiceFadesWithoutAStepAndReleasesTheClip) {
    auto clip = Constant(0.8f, kRate);
    VoiceId v = mixer.Play(clip, {1, 1, true});
    Run(256);
    mixer.Stop(v);
    Run(480);
    float maxStep = 0;
    // Steps by two to compare left samples with left samples. A hard cut would show one step of
    // 0.8; staying under 0.01 forces the fade to take more than 80 frames.
    for (size_t i = 2; i < out.size(); i += 2) maxStep = std::max(maxStep, std::fabs(out[i] - out[i - 2]));
    EXPECT_LT(maxStep, 0.01f) << "the stop clicked";
    EXPECT_EQ(out[out.size() - 2], 0.0f);
    // The extra run flushes once more, which lets the mixer read the voice's retirement and
    // release the clip.
    Run(1);
    EXPECT_EQ(clip.use_count(), 1);
    // A stale id does nothing.
    mixer.SetParams(v, {1, 1, true});
    mixer.SetPaused(v, false);
    EXPECT_EQ(Run(16), 0.0f);
}

// These voices have nothing to play out: sample 100 is one past the end of the clip, 1.0 s is far
// beyond it, and the last is paused before the first flush. Stop alone must still free the slot,
// as no Finish follows.
TEST_F(MixerTest, OddStartsStillEndAndFreeTheirVoice) {
    auto clip = Constant(0.5f, 100);
    struct Case {
        const char* what;
        double offset;
        bool loop, pauseFirst;
    } cases[] = {
        {"offset at the end", 100.0 / kRate, false, false},
        {"offset past the end", 1.0, false, false},
        {"paused before its fade-in began", 50.0 / kRate, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceId v = mixer.Play(clip, {1, 1, c.loop}, c.offset);
        if (c.pauseFirst) mixer.SetPaused(v, true);
        Run(64);
        mixer.Stop(v);
        Run(64);
        EXPECT_EQ(Run(1), 0.0f);
        EXPECT_EQ(mixer.busyVoices(), 0);
    }
}

// Nothing is flushed or mixed here, so Play itself decides from the two slots. A dropped sound
// gets an id that tests false, and the second drop adds no further warning.
TEST_F(MixerTest, BusyVoicesDropNewSoundsWithOneWarning) {
    AudioMixer small(kRate, 2);
    auto clip = Constant(0.1f, kRate);
    EXPECT_TRUE(small.Play(clip, {}));
    EXPECT_TRUE(small.Play(clip, {}));
    EXPECT_FALSE(small.Play(clip, {}));
    EXPECT_FALSE(small.Play(clip, {}));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

// The level of 0.75 stays below the soft clip's knee at 0.8, so the output shows the gain alone.
// Ten frames after the change it is still on its way down, and by the end of the 480 frames it is
// exactly zero.
TEST_F(MixerTest, GainChangesGlideInsteadOfJumping) {
    auto clip = Constant(1.0f, kRate);
    VoiceId v = mixer.Play(clip, {0.75f, 1, true});
    Run(64);
    mixer.SetParams(v, {0.0f, 1, true});
    Run(480);
    EXPECT_GT(out[2 * 10], 0.5f);
    EXPECT_LT(out[2 * 10], 0.75f);
    EXPECT_EQ(out[2 * 479], 0.0f);
}

// Up to and including 0.8 the input comes back bit for bit. Above that the curve must never fall,
// never pass 1 and be odd, so both halves of a wave are shaped alike.
TEST(SoftClip, LinearBelowTheKneeAndBoundedAbove) {
    for (float x : {-0.8f, -0.3f, 0.0f, 0.5f, 0.8f}) EXPECT_EQ(AudioMixer::SoftClip(x), x);
    float prev = AudioMixer::SoftClip(0.8f);
    for (float x = 0.81f; x < 20.0f; x *= 1.1f) {
        float y = AudioMixer::SoftClip(x);
        EXPECT_GE(y, prev);
        EXPECT_LE(y, 1.0f);
        EXPECT_EQ(AudioMixer::SoftClip(-x), -y);
        prev = y;
    }
}

// The four refusals are three channels, three samples that do not divide into stereo frames, a NaN
// sample and a zero rate; each logs one error. In the accepted clip samples() counts frames: 48000
// floats in two channels are 24000, one second at 24000 Hz.
TEST(AudioClip, RejectsMalformedData) {
    Log::SetSilent(true);
    Log::Clear();
    EXPECT_FALSE(AudioClip::Create("c3", kRate, 3, std::vector<float>(9, 0.0f)));
    EXPECT_FALSE(AudioClip::Create("odd", kRate, 2, std::vector<float>(3, 0.0f)));
    EXPECT_FALSE(AudioClip::Create("nan", kRate, 1, {0.0f, std::nanf("")}));
    EXPECT_FALSE(AudioClip::Create("rate", 0, 1, {0.0f}));
    EXPECT_EQ(Log::Count(LogLevel::Error), 4);
    auto ok = AudioClip::Create("ok", 24000, 2, std::vector<float>(24000 * 2, 0.0f));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->samples(), 24000);
    EXPECT_FLOAT_EQ(ok->length(), 1.0f);
}

}  // namespace
}  // namespace fb
