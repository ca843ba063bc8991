/*
 * Checks how many particles a system holds over time: bursts, rate, looping, the cap, stopping and
 * gravity. The tests build a system, start it with Play and step whole frames of 1/60 s, then
 * compare the count and the playing state. These two are separate: a system can be playing with no
 * particles left, or stopped while its particles live on.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace fb {
namespace {

class ParticleSystemTest : public test::RenderTest {
protected:
    ParticleSystem& MakeBurst(float lifetime = 0.5f, int count = 10) {
        GameObject& go = GameObject::Create("fx");
        go.transform().SetPosition({0, 0, 5});
        // The values are set in the callback because a system may start playing while it is being
        // added, as the test of playOnAwake shows.
        return go.AddComponentWith<ParticleSystem>([&](ParticleSystem& ps) {
            ps.count = count;
            ps.startLifetime = lifetime;
            ps.jitter = 0;  // every particle lives exactly `lifetime`
        });
    }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeThenStops) {
    ParticleSystem& ps = MakeBurst(0.5f, 10);
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_EQ(ps.playCount(), 1);
    Step(20);  // 0.33 s
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPlaying());
    Step(15);  // 0.58 s: particles are gone, but the 1 s cycle still emits (nothing more)
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isPlaying());
    Step(30);  // past the cycle
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, PlayingAgainAddsABurstAndStopLetsParticlesLiveOut) {
    // Without a camera nothing would be drawn, and the quad count below would stay at 0.
    MakeCamera();
    ParticleSystem& ps = MakeBurst(1.0f, 8);
    ps.Play();
    Step(6);
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 16);
    EXPECT_EQ(ps.playCount(), 2);
    Step();
    EXPECT_EQ(stats().particleQuads, 16);  // drawn as one quad each

    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 16);
    // One second, the full lifetime, so even the younger burst has run out.
    Step(60);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    // Passing true removes the particles at once instead of letting them live out.
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmissionRulesTable) {
    struct Case {
        const char* name;
        bool looping;
        float rate;
        int maxParticles;
        int frames;
        int expected;
    };
    // 61 frames pass the 1 s cycle once, which gives 10 + 10; a rate of 30 over 30 frames adds 30
    // × 0.5 = 15 to the burst.
    const Case cases[] = {
        {"burst only", false, 0, 100, 30, 10},
        {"looping re-bursts each 1 s cycle", true, 0, 100, 61, 20},
        {"rate adds per second", false, 30, 100, 30, 10 + 15},
        {"the cap holds", true, 100, 12, 90, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lifetime of 5 s outlasts the longest run, 90 frames or 1.5 s, so no particle dies and
        // the count shows emission alone.
        ParticleSystem& ps = MakeBurst(5.0f, 10);
        ps.looping = c.looping;
        ps.rateOverTime = c.rate;
        ps.maxParticles = c.maxParticles;
        ps.Play();
        Step(c.frames);
        EXPECT_EQ(ps.particleCount(), c.expected);
        // The object goes before the next case, so only one system is alive at a time.
        GameObject::Destroy(&ps.gameObject());
        Step();
    }
}

TEST_F(ParticleSystemTest, GravityPullsDownAndInactiveSystemsDoNotPlay) {
    ParticleSystem& ps = MakeBurst(2.0f, 20);
    ps.gravityModifier = 1;
    // With no speed and no radius, all particles start at the emitter's height and only gravity
    // moves them.
    ps.startSpeed = 0;
    ps.shapeRadius = 0;
    ps.Play();
    Step(30);
    for (int i = 0; i < ps.particleCount(); ++i) EXPECT_LT(ps.particles()[i].position.y, -0.5f);

    ParticleSystem& idle = MakeBurst();
    idle.gameObject().SetActive(false);
    idle.Play();
    EXPECT_FALSE(idle.isPlaying());
    EXPECT_EQ(idle.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject& go = GameObject::Create("auto");
    auto& ps = go.AddComponentWith<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = true; });
    // No step has run yet, so the burst must come out while the component is added.
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), ps.count);
}

}  // namespace
}  // namespace fb
