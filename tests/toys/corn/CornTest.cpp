/*
 * Plays the corn toy in its real scene, driven by fingers and fixed frames, and checks what a
 * player would notice: the intro, popping, sounds, buzzes and the restart. A touch goes from a
 * world point through the camera to Input; after a Step the results are read from the kernels, the
 * controller's numberTotal, the shared burst and the captured trace. Play is closed until the
 * intro ends, so the tests that pop kernels first step kIntroFrames. One touch can pop several
 * kernels, so counts are compared with Popped() rather than with 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/corn/Corn.h"
#include "toys/corn/CornArt.h"
#include "toys/corn/CornController.h"
#include "toys/corn/CornScene.h"

namespace fb::test {
namespace {

using Game_19::Corn;
using Game_19::CornController;
namespace Art = Game_19::CornArt;

// Frames of 1/60 s: the slide takes 60, the leaf 30 more.
constexpr int kIntroFrames = 95;

// Loads a fresh scene for each test and leaves it one frame in, with the intro just begun and the
// trace empty.
class CornTest : public ShellTest {
protected:
    // The order matters: the build list has to exist before scene 0 is loaded, and the managers
    // are made before the Step that runs Start. The trace is cleared last, so counts cover only
    // what the test itself causes.
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList({{"Toy", BuildCornScene}});
        SceneManager::LoadScene(0);
        MakeManagers();
        Step();  // Start: the first reset puts the ear at the start point
        ctrl = FindObjectOfType<CornController>();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_NE(ctrl->_trans_Leaf.get(), nullptr);
        burst = ctrl->_corns.front()->_par.get();
        ASSERT_NE(burst, nullptr);
        Trace::ClearCaptured();
    }
    void TearDown() override {
        // A test may end with its finger still down, as the held-finger one does, and Input is not
        // part of the fixture, so the finger is lifted here before the shell goes.
        Input::FingerUp(0, finger_);
        ShellTest::TearDown();
    }
    static Vector2 ScreenOf(Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The list is stored ring by ring, so row 8, column 3 is entry 8 * kColumns + 3. Nothing
    // checks the range; row must stay below kRows and col below kColumns.
    Corn& Kernel(int row, int col) { return *ctrl->_corns[row * Art::kColumns + col]; }
    // The kernel of a ring that faces the camera.
    Corn& Front(int row) { return Kernel(row, 0); }
    /// A one-frame touch at a world point.
    void Touch(Vector3 world) {
        // The point is kept in finger_ so that the finger is lifted where it went down, here and
        // in TearDown. The call takes two frames in total, which matters to tests that count
        // frames after a pop.
        finger_ = ScreenOf(world);
        Input::FingerDown(0, finger_);
        Step();
        Input::FingerUp(0, finger_);
        Step();
    }
    int Popped() const {
        int n = 0;
        for (Corn* c : ctrl->_corns) n += c->popped() ? 1 : 0;
        return n;
    }
    /// Rubs every kernel away, one touch at a time over the first one still there.
    void PopAll() {
        // After each touch the search starts again from the first kernel, since that touch may
        // have popped others further on. The loop ends when the controller closes play; the guard
        // stops it after 2000 rounds if a kernel cannot be reached.
        for (int guard = 0; ctrl->isStart && guard < 2000; ++guard)
            for (Corn* c : ctrl->_corns)
                if (!c->popped()) {
                    Touch(c->transform().position());
                    break;
                }
    }
    static size_t Count(const char* kind) { return Trace::OfKind(kind).size(); }
    float EarProgress() const {
        // A ratio of distances from the start point: 0 there, 1 at the resting place. It has no
        // sign, so it shows how far the ear is but not in which direction.
        return (ctrl->transform().position() - ctrl->_starPos).magnitude() /
               (ctrl->_defaultPos - ctrl->_starPos).magnitude();
    }

    CornController* ctrl = nullptr;
    ParticleSystem* burst = nullptr;
    Vector2 finger_;
};

TEST_F(CornTest, TheEarHasItsKernelsInRingsAllWhole) {
    EXPECT_EQ(ctrl->_corns.size(), static_cast<size_t>(Art::kRows * Art::kColumns));
    EXPECT_GE(ctrl->_corns.size(), 200u);
    EXPECT_EQ(ctrl->numberTotal, static_cast<int>(ctrl->_corns.size()));
    for (Corn* c : ctrl->_corns) {
        ASSERT_NE(c->_renderer.get(), nullptr);
        ASSERT_NE(c->_boxCollider.get(), nullptr);
        EXPECT_TRUE(c->_renderer->enabled());
        EXPECT_TRUE(c->_boxCollider->enabled());
        EXPECT_EQ(c->_par.get(), burst);  // one emitter for the whole ear
    }
}

TEST_F(CornTest, IntroSlidesTheEarInThenBlowsTheLeafToTheStartPoint) {
    const Vector3 leafLocal = ctrl->_localPos_Leaf;
    struct Case {
        int frame;  // since the scene's first frame
        float ear;  // share of the way in
        bool leafHome, open;
    };
    const Case cases[] = {
        {0, 0.0f, true, false},        {15, 0.25f, true, false}, {30, 0.5f, true, false},
        {59, 59 / 60.0f, true, false}, {75, 1.0f, false, false}, {kIntroFrames, 1.0f, false, true},
    };
    int frame = 0;
    for (const Case& c : cases) {
        // The frames in the table are absolute, so only the difference is stepped: from 15 to 30
        // is 15 more, from 59 to 75 is 16.
        Step(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        // The tolerance is one and a half frames of the 60-frame slide, or 0.025.
        EXPECT_NEAR(EarProgress(), c.ear, 1.5f / 60.0f);
        // The local position does not change while the leaf merely rides in with the ear. At frame
        // 75 the slide is over and the leaf is 15 frames into its own flight, so it has left home
        // while play is still closed.
        EXPECT_EQ((ctrl->_trans_Leaf->localPosition() - leafLocal).magnitude() < 1e-4f, c.leafHome);
        EXPECT_EQ(ctrl->isStart, c.open);
    }
    // The leaf ended its flight next to the start point, off the screen.
    EXPECT_LT((ctrl->_trans_Leaf->position() - ctrl->_starPos).magnitude(),
              0.1f * (ctrl->_defaultPos - ctrl->_starPos).magnitude());
    EXPECT_LT(Camera::main()->WorldToViewportPoint(ctrl->_trans_Leaf->position()).y, 0.0f);
}

TEST_F(CornTest, TouchesDuringTheIntroPopNothingAndAHeldFingerPopsOncePlayOpens) {
    Step(60);  // the ear has arrived; the leaf is on its way
    finger_ = ScreenOf(Front(12).transform().position());
    Input::FingerDown(0, finger_);
    // Frame 80 of an intro that lasts 90; the next 20 frames, with the finger never lifted, carry
    // it past the end.
    Step(20);
    EXPECT_FALSE(ctrl->isStart);
    EXPECT_EQ(Popped(), 0);
    EXPECT_EQ(Count("sound"), 1u);  // only the leaf's whoosh
    EXPECT_EQ(Count("vibrate"), 0u);
    Step(20);
    EXPECT_TRUE(ctrl->isStart);
    EXPECT_TRUE(Front(12).popped());
}

TEST_F(CornTest, KernelPopsOnceAndASecondTouchThereDoesNothing) {
    Step(kIntroFrames);
    Trace::ClearCaptured();
    const int n = ctrl->numberTotal;
    Corn& k = Front(10);
    const Vector3 at = k.transform().position();
    Touch(at);
    // Read after the touch, as neighbours inside the touch's box pop along with the aimed kernel.
    const int popped = Popped();
    ASSERT_GE(popped, 1);
    EXPECT_TRUE(k.popped());
    EXPECT_FALSE(k._renderer->enabled());
    EXPECT_FALSE(k._boxCollider->enabled());
    EXPECT_EQ(ctrl->numberTotal, n - popped);
    EXPECT_EQ(burst->playCount(), popped);
    // The shared burst went off at a kernel that popped.
    EXPECT_LT((burst->transform().position() - at).magnitude(), 1.0f);
    // Again on the same spot, and once more straight at the popped kernel.
    Touch(at);
    // The message reaches the kernel without a collider, so here its own popped state has to turn
    // the hit away, not the disabled box.
    k.gameObject().SendMessage("OnHit");
    EXPECT_EQ(Popped(), popped);
    EXPECT_EQ(ctrl->numberTotal, n - popped);
    EXPECT_EQ(burst->playCount(), popped);
    EXPECT_EQ(Count("sound"), static_cast<size_t>(popped));
    EXPECT_EQ(Count("vibrate"), static_cast<size_t>(popped));
}

TEST_F(CornTest, OneBoxPopsTheKernelsThroughTheEarEachWithItsSoundAndBuzz) {
    Step(kIntroFrames);
    Trace::ClearCaptured();
    Corn& front = Front(8);
    // Half the columns further round the ring is the side facing away from the camera.
    Corn& back = Kernel(8, Art::kColumns / 2);
    Touch(front.transform().position());
    const int popped = Popped();
    EXPECT_TRUE(front.popped());
    EXPECT_TRUE(back.popped());  // the far side of the same ring
    EXPECT_GE(popped, 4);
    // Well short of the whole ear: kernels a few rings away stay.
    EXPECT_FALSE(Front(14).popped());
    EXPECT_FALSE(Front(2).popped());
    EXPECT_EQ(Count("sound"), static_cast<size_t>(popped));
    EXPECT_EQ(Count("vibrate"), static_cast<size_t>(popped));
    // Pops in the same frame must add up on the shared emitter rather than restart it: 5 pops
    // leave 5 * count particles.
    EXPECT_EQ(burst->particleCount(), popped * burst->count);
}

TEST_F(CornTest, PopsVaryAmongThePopSounds) {
    Step(kIntroFrames);
    Trace::ClearCaptured();
    // Later touches may find some kernels already gone, so the sounds are compared with the total
    // popped, not with the number of touches.
    for (int row = 1; row < Art::kRows; row += 3) Touch(Front(row).transform().position());
    std::vector<std::string> heard;
    for (const auto& e : Trace::OfKind("sound")) {
        std::string clip = e["clip"];
        bool known = false;
        for (const auto& c : ctrl->_popClips) known = known || c->name() == clip;
        EXPECT_TRUE(known) << clip;
        // Keeps each clip name once, so the size of heard is the number of different sounds.
        if (std::find(heard.begin(), heard.end(), clip) == heard.end()) heard.push_back(clip);
    }
    EXPECT_EQ(Count("sound"), static_cast<size_t>(Popped()));
    EXPECT_GE(heard.size(), 3u);
}

TEST_F(CornTest, SoundAndBuzzFollowTheSettings) {
    Step(kIntroFrames);
    struct Case {
        bool sound, vibration;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.vibration));
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        Trace::ClearCaptured();
        const int before = Popped();
        Touch(Front(row).transform().position());
        // Rows 2, 8, 14 and 20: six rings apart, each touch lands on kernels that the one before
        // left whole.
        row += 6;
        const size_t popped = static_cast<size_t>(Popped() - before);
        // Without at least one pop the cases with a setting switched off would pass for the wrong
        // reason, as 0 equals 0.
        ASSERT_GE(popped, 1u);
        EXPECT_EQ(Count("sound"), c.sound ? popped : 0u);
        EXPECT_EQ(Count("vibrate"), c.vibration ? popped : 0u);
    }
}

TEST_F(CornTest, LastKernelBringsEveryKernelBackOnceASecondLater) {
    Step(kIntroFrames);
    PopAll();
    ASSERT_EQ(Popped(), static_cast<int>(ctrl->_corns.size()));
    EXPECT_LE(ctrl->numberTotal, 0);
    EXPECT_FALSE(ctrl->isStart);
    // Rubbing the bare cob while the toy waits does nothing.
    Trace::ClearCaptured();
    finger_ = ScreenOf(ctrl->transform().position());
    Input::FingerDown(0, finger_);
    Step(50);
    Input::FingerUp(0, finger_);
    EXPECT_EQ(Count("sound"), 0u);
    EXPECT_EQ(Count("vibrate"), 0u);
    EXPECT_NEAR(EarProgress(), 1.0f, 1e-4f);
    EXPECT_EQ(Popped(), static_cast<int>(ctrl->_corns.size()));
    // The last touch's second frame plus 50: the restart is due at 60 frames after the pop.
    Step(6);
    EXPECT_EQ(Popped(), static_cast<int>(ctrl->_corns.size()));
    // That was 57 frames after the pop, with the kernels still gone; four more make 61, just past
    // the due time.
    Step(4);
    EXPECT_EQ(Popped(), 0);
    EXPECT_EQ(ctrl->numberTotal, static_cast<int>(ctrl->_corns.size()));
    for (Corn* c : ctrl->_corns) {
        EXPECT_TRUE(c->_renderer->enabled());
        EXPECT_TRUE(c->_boxCollider->enabled());
    }
    // The ear can have been sliding for only a few frames: 0.2 of the way would be 12 of 60.
    EXPECT_LT(EarProgress(), 0.2f);  // sliding in again
    EXPECT_FALSE(ctrl->isStart);
    // One restart only: play opens after the intro and the ear stays put from then on.
    Step(kIntroFrames);
    EXPECT_TRUE(ctrl->isStart);
    Step(180);
    EXPECT_TRUE(ctrl->isStart);
    EXPECT_NEAR(EarProgress(), 1.0f, 1e-4f);
    EXPECT_EQ(Popped(), 0);
}

TEST_F(CornTest, AResetDuringTheWaitReplacesThePendingRestart) {
    Step(kIntroFrames);
    PopAll();
    ASSERT_FALSE(ctrl->isStart);
    ctrl->OnReset();
    EXPECT_EQ(Popped(), 0);
    // A restart left over from the wait would fire about 59 frames in and begin the intro anew, so
    // play would still be closed after these 95 frames.
    Step(kIntroFrames);
    ASSERT_TRUE(ctrl->isStart);
    // Past the moment the first restart was due, the ear is still open for play.
    Step(60);
    EXPECT_TRUE(ctrl->isStart);
    EXPECT_NEAR(EarProgress(), 1.0f, 1e-4f);
}

TEST_F(CornTest, AStrayColliderOnTheKernelLayerIsNotCountedAsAKernel) {
    Step(kIntroFrames);
    Corn& k = Front(12);
    GameObject& stray = GameObject::Create("Stray");
    // The shared layer and position put the stray inside the box that the touch tests, so the
    // controller meets a collider with no Corn behind it.
    stray.layer = k.gameObject().layer;
    stray.transform().SetPosition(k.transform().position());
    stray.AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.05f});
    Log::Clear();
    Trace::ClearCaptured();
    Touch(k.transform().position());
    const int popped = Popped();
    ASSERT_GE(popped, 1);
    EXPECT_EQ(ctrl->numberTotal, static_cast<int>(ctrl->_corns.size()) - popped);
    EXPECT_EQ(Count("sound"), static_cast<size_t>(popped));
    // One error, not two: the finger is down for only one of the touch's two frames.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(CornTest, KernelBurstIsSharedOwnOrMissing) {
    Step(kIntroFrames);
    struct Case {
        const char* label;
        bool shared, own;
        int plays, warnings;
    };
    const Case cases[] = {
        {"shared burst", true, false, 1, 0},
        {"own burst found at reset", false, true, 1, 0},
        {"no burst at all", false, false, 0, 1},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Corn& k = Front(row);
        // Rows 1, 9 and 17, so each case starts with a kernel that no earlier case has hit.
        row += 8;
        ParticleSystem* own = c.own ? &k.gameObject().AddComponent<ParticleSystem>() : nullptr;
        k._par = c.shared ? burst : nullptr;
        // The reset keeps a burst that is already set and otherwise looks for one on the kernel
        // itself; with neither, _par stays null, which is also the value of own in that case.
        k.OnReset();
        EXPECT_EQ(k._par.get(), c.shared ? burst : own);
        Log::Clear();
        // The shared burst keeps counting across cases, so only the increase is compared.
        const int before = k._par ? k._par->playCount() : 0;
        k.OnHit();
        k.OnHit();  // already popped: no second burst
        EXPECT_TRUE(k.popped());
        EXPECT_FALSE(k._renderer->enabled());
        // Both hits are covered by this count: the second must not warn again about the missing
        // burst.
        EXPECT_EQ(Log::Count(LogLevel::Warning), c.warnings);
        if (k._par) {
            EXPECT_EQ(k._par->playCount() - before, c.plays);
        }
        // An own burst sits on the kernel's object, so it must still be at the kernel after
        // playing.
        if (own) {
            EXPECT_LT((own->transform().position() - k.transform().position()).magnitude(), 1e-4f);
        }
    }
}

}  // namespace
}  // namespace fb::test
