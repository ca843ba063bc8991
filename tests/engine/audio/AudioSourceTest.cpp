// AudioSource's state machine on the null backend, its trace, and the same frames through a
// mixer that the test pulls from.
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

// A flat mono clip; 0.5 s makes 24000 samples. In the state machine tests just its length matters,
// while the mixer tests also use the value as the level they expect.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, float value = 0.5f) {
    return AudioClip::Create(name, 48000, 1, std::vector<float>(static_cast<size_t>(seconds * 48000), value));
}

// One "sound" record of the trace. The defaulted comparison is exact, volume included, so expected
// lists must hold the very numbers the trace does.
struct SoundEvent {
    std::string clip, action;
    double volume;
    bool operator==(const SoundEvent&) const = default;
};
// Lets a failed comparison print readable events.
std::ostream& operator<<(std::ostream& o, const SoundEvent& e) {
    return o << e.action << " " << e.clip << " " << e.volume;
}

std::vector<SoundEvent> SoundTrace() {
    std::vector<SoundEvent> out;
    for (auto& e : Trace::OfKind("sound")) out.push_back({e["clip"], e["action"], e["volume"]});
    return out;
}

// Runs sources without a device: the engine's frames alone move the playback clock, so Step()
// decides exactly when a clip ends.
class AudioSourceTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallAudio(true);
    }
    AudioSource& Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        GameObject& go = GameObject::Create("Speaker");
        // The settings go in through the initialiser because a source with playOnAwake would
        // otherwise start as soon as it is enabled, before the test could turn that off.
        return go.AddComponentWith<AudioSource>([&](AudioSource& s) {
            s.clip = std::move(clip);
            s.loop = loop;
            s.playOnAwake = false;
        });
    }
};

// The frames to the end are 0.5 s * 60 / pitch: 30, 15 and 60. One frame earlier the source must
// still play, and at pitch 2 its time is then 14 / 60 * 2, about 0.467 s, since time() counts in
// clip seconds. A looping source wraps to zero at its end and stands at 10 / 60 s ten frames
// later, while a finished one reads zero.
TEST_F(AudioSourceTest, PlaysUntilTheClipEndsUnlessLooping) {
    struct Case {
        bool loop;
        float pitch;
        int framesToEnd;  // 0.5 s clip at 60 frames a second
    } cases[] = {{false, 1, 30}, {false, 2, 15}, {false, 0.5f, 60}, {true, 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " pitch " << c.pitch);
        AudioSource& s = Source(Tone("t", 0.5f), c.loop);
        s.pitch = c.pitch;
        s.Play();
        Step(c.framesToEnd - 1);
        EXPECT_TRUE(s.isPlaying());
        EXPECT_NEAR(s.time(), (c.framesToEnd - 1) / 60.0 * c.pitch, 1e-4);
        Step(1);
        EXPECT_EQ(s.isPlaying(), c.loop);
        Step(10);
        EXPECT_NEAR(s.time(), c.loop ? 10 / 60.0 : 0.0, 1e-4);
        GameObject::Destroy(&s.gameObject());
        Step();
    }
}

// 12 frames reach 0.2 s, the 30 paused frames add nothing and 6 more reach 0.3 s. Play thus has
// two meanings: it resumes a paused source but restarts a playing one. Stop, unlike Pause, rewinds
// to zero.
TEST_F(AudioSourceTest, PauseKeepsTheTimeAndBothPlayAndUnPauseResume) {
    for (bool viaPlay : {true, false}) {
        SCOPED_TRACE(viaPlay ? "Play" : "UnPause");
        AudioSource& s = Source(Tone("t", 1.0f));
        s.Play();
        Step(12);
        s.Pause();
        EXPECT_FALSE(s.isPlaying());
        Step(30);
        EXPECT_NEAR(s.time(), 0.2, 1e-4);
        viaPlay ? s.Play() : s.UnPause();
        EXPECT_TRUE(s.isPlaying());
        Step(6);
        EXPECT_NEAR(s.time(), 0.3, 1e-4);
        s.Play();  // playing: starts over
        EXPECT_NEAR(s.time(), 0.0, 1e-6);
        Step(6);
        s.Stop();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.time(), 0.0f);
        GameObject::Destroy(&s.gameObject());
        Step();
    }
}

// From 0.3 s, 6 frames lead to 0.4 s. After the jump to 0.45 s the end is 3 frames away, so the
// source still plays after 2 and has ended after the third.
TEST_F(AudioSourceTest, SetTimeMovesThePlayhead) {
    AudioSource& s = Source(Tone("t", 0.5f));
    s.SetTime(0.3f);  // stopped: Play starts from here
    s.Play();
    Step(6);
    EXPECT_NEAR(s.time(), 0.4, 1e-4);
    s.SetTime(0.45f);
    Step(2);
    EXPECT_TRUE(s.isPlaying());
    Step(1);
    EXPECT_FALSE(s.isPlaying());
    s.SetTime(9.0f);
    EXPECT_EQ(s.time(), 0.5f) << "clamped to the clip";
}

// Counted in frames, the first pop runs from 0 to 30, the second from 10 to 40 and the bed from 10
// to 25. isPlaying() covers the one-shots as well as the main clip, so it turns false at frame 40.
// Sounds that run out leave no record, which is why the trace holds just the three starts.
TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    AudioSource& s = Source(Tone("bed", 0.25f));
    auto pop = Tone("pop", 0.5f);
    s.PlayOneShot(pop);
    Step(10);
    s.PlayOneShot(pop, 0.5f);
    s.Play();
    Step(19);  // first one-shot at 29/60 s, main clip over at 19/60 s
    EXPECT_TRUE(s.isPlaying());
    Step(1);
    EXPECT_TRUE(s.isPlaying()) << "the second one-shot still plays";
    Step(9);
    EXPECT_TRUE(s.isPlaying());
    Step(1);
    EXPECT_FALSE(s.isPlaying());
    std::vector<SoundEvent> expected = {{"pop", "one_shot", 1.0}, {"pop", "one_shot", 0.5}, {"bed", "play", 1.0}};
    EXPECT_EQ(SoundTrace(), expected);
}

// A one-shot is traced with the source's volume times its scale, 0.8 * 0.5 = 0.4, and with 0 when
// muted. Stop writes one record, for the main clip, though it is called twice. The null one-shot
// leaves a warning and no record.
TEST_F(AudioSourceTest, TraceRecordsEveryActionWithClipAndVolume) {
    AudioSource& s = Source(Tone("hum", 2.0f), true);
    s.volume = 0.8f;
    s.Play();
    Step();
    s.Pause();
    s.Pause();  // already paused: nothing to record
    s.Play();
    s.PlayOneShot(Tone("tick", 0.1f), 0.5f);
    s.Stop();
    s.Stop();
    s.mute = true;
    s.PlayOneShot(Tone("tick", 0.1f));
    s.PlayOneShot(nullptr);
    std::vector<SoundEvent> expected = {{"hum", "play", 0.8},      {"hum", "pause", 0.8}, {"hum", "play", 0.8},
                                        {"tick", "one_shot", 0.4}, {"hum", "stop", 0.8},  {"tick", "one_shot", 0.0}};
    EXPECT_EQ(SoundTrace(), expected);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "the missing one-shot clip";
}

// Setting the same 0.25 twice still gives two records, so five calls make five events, holding the
// clamped values. NaN is refused: the volume stays at 1, nothing is traced and one warning is
// logged.
TEST_F(AudioSourceTest, MasterVolumeIsClampedAndTracedOnEveryCall) {
    struct Case {
        float set, expect;
    } cases[] = {{0.25f, 0.25f}, {0.25f, 0.25f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) AudioListener::SetVolume(c.set);
    auto events = Trace::OfKind("master_volume");
    ASSERT_EQ(events.size(), std::size(cases));
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["value"].get<float>(), cases[i].expect);
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Trace::OfKind("master_volume").size(), std::size(cases));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

// Whichever way the source goes, the trace must hold play, one_shot and a single stop. That stop
// belongs to the main clip; the one-shot falls silent without a record of its own.
TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheSound) {
    enum Way { DeactivateObject, DisableComponent, DestroyObject, DestroyComponent, DestroyParent };
    for (Way way : {DeactivateObject, DisableComponent, DestroyObject, DestroyComponent, DestroyParent}) {
        SCOPED_TRACE(way);
        Trace::ClearCaptured();
        GameObject& parent = GameObject::Create("Parent");
        // References that turn empty once their target is destroyed, so the test can ask
        // afterwards what is still there.
        Ref<GameObject> parentRef(parent);
        GameObject& go = GameObject::Create("Speaker", &parent.transform());
        AudioSource& s = go.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        Ref<AudioSource> ref(s);
        s.clip = Tone("song", 5.0f);
        s.Play();
        s.PlayOneShot(Tone("pop", 1.0f));
        Step(3);
        switch (way) {
            case DeactivateObject:
                go.SetActive(false);
                break;
            case DisableComponent:
                s.SetEnabled(false);
                break;
            case DestroyObject:
                GameObject::Destroy(&go);
                break;
            case DestroyComponent:
                GameObject::Destroy(&s);
                break;
            case DestroyParent:
                GameObject::Destroy(&parent);
                break;
        }
        Step();
        // The component survives the first two ways and is gone after the other three.
        if (ref) {
            EXPECT_FALSE(ref->isPlaying());
        }
        ASSERT_EQ(SoundTrace().size(), 3u);
        EXPECT_EQ(SoundTrace().back(), (SoundEvent{"song", "stop", 1.0}));
        // Clears up for the next round; the parent is already gone in the DestroyParent case.
        // Taking down a source that has been stopped must not record a second stop.
        if (parentRef) GameObject::Destroy(parentRef.get());
        Step();
        EXPECT_EQ(SoundTrace().size(), 3u) << "nothing left to stop";
    }
}

// playOnAwake is left at its default, and the clip is set in the initialiser so that it is there
// when the source is first enabled. No frame is stepped: creation, deactivation and reactivation
// each act at once, and the last starts the clip again.
TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
    auto clip = Tone("loop", 1.0f);
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& s = go.AddComponentWith<AudioSource>([&](AudioSource& a) {
        a.clip = clip;
        a.loop = true;
    });
    EXPECT_TRUE(s.isPlaying());
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    std::vector<SoundEvent> expected = {{"loop", "play", 1.0}, {"loop", "stop", 1.0}, {"loop", "play", 1.0}};
    EXPECT_EQ(SoundTrace(), expected);
}

// Play and PlayOneShot are each refused with a warning and leave no trace.
TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
    AudioSource& s = Source(Tone("t", 1.0f));
    s.SetEnabled(false);
    s.Play();
    s.PlayOneShot(Tone("t", 1.0f));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(SoundTrace().empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

// With the time scale at zero, 30 frames still play the 0.5 s clip to its end, so sounds go on
// while the game's time stands still.
TEST_F(AudioSourceTest, PlaybackRunsOnUnscaledTime) {
    AudioSource& s = Source(Tone("t", 0.5f));
    Time::SetTimeScale(0.0f);
    s.Play();
    Step(30);
    EXPECT_FALSE(s.isPlaying());
    Time::SetTimeScale(1.0f);
}

// The 60 suspended frames would outlast the clip, yet the time stays at 10 frames and the last 20
// finish it. A suspended source still counts as playing, unlike a paused one.
TEST_F(AudioSourceTest, SuspendedAudioHoldsEveryClock) {
    AudioSource& s = Source(Tone("t", 0.5f));
    s.Play();
    Step(10);
    AudioSystem::current()->SetSuspended(true);
    Step(60);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 10 / 60.0, 1e-4);
    AudioSystem::current()->SetSuspended(false);
    Step(20);
    EXPECT_FALSE(s.isPlaying());
}

// The new clip is not started by the assignment: the old one is stopped, and b waits for Play. The
// trace therefore reads play a, stop a, play b.
TEST_F(AudioSourceTest, AssigningAnotherClipStopsTheOneThatPlays) {
    AudioSource& s = Source(Tone("a", 1.0f));
    s.Play();
    Step();
    s.clip = Tone("b", 1.0f);
    Step();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_EQ(SoundTrace().back(), (SoundEvent{"b", "play", 1.0}));
    EXPECT_EQ(SoundTrace()[1], (SoundEvent{"a", "stop", 1.0}));
}

// The copy shares the clip and takes over the settings, but starts stopped at zero, and the
// original plays on undisturbed. Source() has turned playOnAwake off, so that cannot start the
// copy.
TEST_F(AudioSourceTest, ClonesCopyTheSettingsNotThePlayback) {
    AudioSource& s = Source(Tone("t", 1.0f), true);
    s.volume = 0.3f;
    s.pitch = 1.5f;
    s.Play();
    Step(5);
    GameObject& copy = GameObject::Instantiate(s.gameObject());
    AudioSource* c = copy.GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, s.clip);
    EXPECT_EQ(c->volume, 0.3f);
    EXPECT_EQ(c->pitch, 1.5f);
    EXPECT_TRUE(c->loop);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->time(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
}

// The same source through a mixer: what the frames ask for is what comes out.
class AudioSourceMixTest : public test::EngineTest {
protected:
    // The test takes the place of the audio device and borrows the mixer from the installed
    // system. Changes made to a source reach the mixer during a frame, so the order is: change,
    // Step(), then Pull().
    void InstallBackends() override { mixer = InstallAudioOffline(48000).mixer(); }
    // Pulls n frames; returns the last left sample.
    float Pull(int n = 2400) {
        out.assign(static_cast<size_t>(n) * 2, 0.0f);
        mixer->Mix(out.data(), n);
        return out[out.size() - 2];
    }
    AudioMixer* mixer = nullptr;
    std::vector<float> out;
};

// The bed comes out as sample 0.5 * volume 0.5 * master 0.5 = 0.125. The one-shot has gain 1, so
// it adds 0.5 * 0.5 = 0.25. Mute silences both. The default pull of 2400 frames, 50 ms, leaves the
// gain ramps time to settle before the last sample is read.
TEST_F(AudioSourceMixTest, VolumeOneShotsMuteAndMasterVolumeReachTheOutput) {
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& s = go.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.clip = Tone("bed", 10.0f);
        a.loop = true;
        a.volume = 0.5f;
    });
    AudioListener::SetVolume(0.5f);
    Step();
    EXPECT_NEAR(Pull(), 0.5f * 0.5f * 0.5f, 1e-6f);
    s.PlayOneShot(Tone("pop", 1.0f), 2.0f);  // scale 2 × volume 0.5 → gain 1
    Step();
    EXPECT_NEAR(Pull(), 0.125f + 0.25f, 1e-6f);
    s.mute = true;
    Step();
    EXPECT_NEAR(Pull(), 0.0f, 1e-6f);
    s.mute = false;
    AudioListener::SetVolume(0.0f);
    Step();
    EXPECT_NEAR(Pull(), 0.0f, 1e-6f);
}

TEST_F(AudioSourceMixTest, DestroyedSourcesFallSilentAndGiveTheirVoicesBack) {
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& s = go.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.clip = Tone("bed", 10.0f);
        a.loop = true;
    });
    s.PlayOneShot(Tone("pop", 5.0f));
    Step();
    // Two tones of 0.5 add up to 1.0, above the soft clip's knee at 0.8, so the condition holds
    // and the shaped value is expected.
    EXPECT_NEAR(Pull(), 1.0f * 0.5f + 0.5f > 0.8f ? AudioMixer::SoftClip(1.0f) : 1.0f, 1e-6f);
    EXPECT_EQ(mixer->busyVoices(), 2);
    GameObject::Destroy(&go);
    Step();
    EXPECT_EQ(Pull(), 0.0f);
    // The first Step passes the stop on and the pull plays the fade out; this second one lets the
    // audio system read back that the voices have retired.
    Step();
    EXPECT_EQ(mixer->busyVoices(), 0);
}

// The 0.1 s clip is 4800 samples, or 6 engine frames. The pull plays it out completely before the
// source's own clock gets there, and the slot must come free without any Stop.
TEST_F(AudioSourceMixTest, NaturalEndFreesTheVoiceWithoutCuttingIt) {
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& s = go.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    s.PlayOneShot(Tone("pop", 0.1f));
    Step();
    Pull(4800);  // the device plays it to the end
    Step(6);     // the state machine sees the end
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(mixer->busyVoices(), 0);
}

}  // namespace
}  // namespace fb
