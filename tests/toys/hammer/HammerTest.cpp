#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/hammer/HammerController.h"
#include "toys/hammer/HammerScene.h"
#include "toys/hammer/Rusty.h"

namespace fb::test {
namespace {

using Game_4::HammerController;
using Game_4::Rusty;
using HC = HammerController;

// One tap's three blows take 0.3 s (18 frames); this is that and a little more.
constexpr int kSequenceFrames = 30;
// The board change: 0.35 s (21 frames) and a little more.
constexpr int kSlideFrames = 24;

class HammerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList({{"Hammer", BuildHammerScene}});
        SceneManager::LoadScene(0);
        MakeManagers();
        Step(kSlideFrames + 2);  // the opening board change stands the nails up
        ctrl = HammerController::Instance();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_EQ(ctrl->_rusties.size(), 8u);
        Trace::ClearCaptured();
    }

    static Vector2 ScreenOf(Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// Presses and lifts a finger over a world point.
    void TapAt(Vector3 world) {
        const Vector2 p = ScreenOf(world);
        Input::FingerDown(0, p);
        Step();
        Input::FingerUp(0, p);
    }
    void TapNail(const Rusty& r) { TapAt(r.transform().position()); }
    Rusty& Nail(size_t i) const { return *ctrl->_rusties.at(i); }
    /// A point of the board in view with no nail near it.
    Vector3 BarePoint() const {
        for (float y = -6.0f; y <= 8.0f; y += 0.5f)
            for (float x = -7.0f; x <= 7.0f; x += 0.5f) {
                const Vector3 p{x, y, ctrl->boardFaceZ};
                bool clear = true;
                for (const Ref<Rusty>& r : ctrl->_rusties) {
                    const Vector3 n = r->transform().position();
                    clear = clear && Vector2(p.x - n.x, p.y - n.y).magnitude() > 2.5f;
                }
                if (clear) return p;
            }
        ADD_FAILURE() << "no bare spot on the board";
        return {};
    }
    /// The active nail heads on the board in view (its children after the plank).
    std::vector<GameObject*> HeadsInView() const {
        std::vector<GameObject*> out;
        Transform& board = *ctrl->_currentBG;
        for (int i = 1; i < board.childCount(); ++i)
            if (board.GetChild(i).gameObject().activeSelf()) out.push_back(&board.GetChild(i).gameObject());
        return out;
    }
    static std::vector<std::string> OneShots() {
        std::vector<std::string> clips;
        for (const auto& e : Trace::OfKind("sound"))
            if (e["action"] == "one_shot") clips.push_back(e["clip"].get<std::string>());
        return clips;
    }
    static size_t Vibrations() { return Trace::OfKind("vibrate").size(); }
    /// Drives every nail of the board in, one tap each.
    void DriveAll() {
        for (size_t i = 0; i < ctrl->_rusties.size(); ++i) {
            TapNail(Nail(i));
            Step(kSequenceFrames);
        }
    }

    HammerController* ctrl = nullptr;
};

TEST_F(HammerTest, ThirdBlowSinksTheNailLeavesACleanHeadAndCountsOnce) {
    Rusty& r = Nail(3);
    const Vector3 start = r.transform().position();
    EXPECT_FLOAT_EQ(start.z, HC::kNailZ);
    TapNail(r);
    // Straight above the nail at once, raised, before the first blow lands.
    EXPECT_TRUE(ctrl->isTab);
    const Vector3 hammer = ctrl->_hammer->position();
    EXPECT_FLOAT_EQ(hammer.x, start.x);
    EXPECT_NEAR(hammer.y, start.y + ctrl->yAxis, 1e-4f);
    EXPECT_GT(hammer.z, HC::kRaisedZ - 1e-4f);

    // Blow by blow: the nail sinks 1.5 each time and counts only on the third.
    int blows = 0;
    for (int frame = 0; frame < 60 && ctrl->isTab; ++frame) {
        Step();
        if (r.numberState == blows) continue;
        ++blows;
        SCOPED_TRACE("blow " + std::to_string(blows));
        EXPECT_EQ(r.numberState, blows);
        EXPECT_EQ(r.isDone.value, blows == 3);
        EXPECT_EQ(r.boxCollider->enabled(), blows < 3);
        EXPECT_NEAR(r.transform().position().z, start.z + 1.5f * blows, 1e-4f);
        EXPECT_EQ(ctrl->Number(), blows == 3 ? 1 : 0);
    }
    EXPECT_EQ(blows, 3);
    EXPECT_FALSE(ctrl->isTab);
    EXPECT_EQ(ctrl->numberText->text(), "1");
    // The nail rings lower while it stands out: the third clip first.
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"nail_strike_low", "nail_strike_mid", "nail_strike_high"}));
    EXPECT_EQ(ctrl->_parEffect->playCount(), 3);
    EXPECT_EQ(Vibrations(), 1u);
    // One clean head, on the board in view, where the hammer stood when down.
    std::vector<GameObject*> heads = HeadsInView();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0]->name, "NailTop(Clone)");
    EXPECT_EQ(heads[0]->transform().position(), Vector3(start.x, start.y + ctrl->yAxis, HC::kDownZ));

    // The done nail no longer reacts: a tap on its place strikes the wood behind it.
    Trace::ClearCaptured();
    TapAt({start.x, start.y, ctrl->boardFaceZ});
    Step(kSequenceFrames);
    EXPECT_EQ(r.numberState, 3);
    EXPECT_EQ(ctrl->Number(), 1);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"board_thud", "board_thud", "board_thud"}));
    EXPECT_EQ(HeadsInView().size(), 1u);
}

TEST_F(HammerTest, TapsDuringARunningSequenceAreIgnored) {
    Rusty &a = Nail(0), &b = Nail(5);
    TapNail(a);
    Step(5);
    TapNail(b);  // within the 0.3 s of a's blows
    Step(kSequenceFrames);
    EXPECT_TRUE(a.isDone);
    EXPECT_EQ(b.numberState, 0);
    EXPECT_EQ(OneShots().size(), 3u);
    TapNail(b);  // the hammer is free again
    Step(kSequenceFrames);
    EXPECT_TRUE(b.isDone);
    EXPECT_EQ(ctrl->Number(), 2);
}

TEST_F(HammerTest, BlowOnBareBoardFliesThereSoundsTheWoodAndLeavesNothing) {
    const std::string before = ctrl->numberText->text();
    const Vector3 from = ctrl->_hammer->position();
    const Vector3 spot = BarePoint();
    TapAt(spot);
    // Not placed first: after one frame of the 0.05 s flight it is on its way.
    const Vector3 now = ctrl->_hammer->position();
    EXPECT_NE(now, from);
    EXPECT_GT(Vector2(now.x - spot.x, now.y + -ctrl->yAxis - spot.y).magnitude(), 0.01f);
    Step(kSequenceFrames);
    const Vector3 rest = ctrl->_hammer->position();
    EXPECT_NEAR(rest.x, spot.x, 1e-3f);
    EXPECT_NEAR(rest.y, spot.y + ctrl->yAxis, 1e-3f);
    EXPECT_FLOAT_EQ(rest.z, HC::kRaisedZ);
    EXPECT_FALSE(ctrl->isTab);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"board_thud", "board_thud", "board_thud"}));
    EXPECT_EQ(ctrl->_parEffect->playCount(), 3);
    EXPECT_EQ(Vibrations(), 1u);
    EXPECT_TRUE(HeadsInView().empty());
    EXPECT_EQ(ctrl->Number(), 0);
    EXPECT_EQ(ctrl->numberText->text(), before);  // never written before the first nail
    for (const Ref<Rusty>& r : ctrl->_rusties) EXPECT_EQ(r->numberState, 0);
}

TEST_F(HammerTest, SoundAndVibrationFollowTheSettingsParticlesAlwaysPlay) {
    struct Case {
        bool sound, vibration;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    size_t nail = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound ? "sound on" : "sound off") + ", " +
                     (c.vibration ? "vibration on" : "vibration off"));
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        for (bool onNail : {true, false}) {
            Trace::ClearCaptured();
            const int plays = ctrl->_parEffect->playCount();
            if (onNail)
                TapNail(Nail(nail++));
            else
                TapAt(BarePoint());
            Step(kSequenceFrames);
            EXPECT_EQ(OneShots().size(), c.sound ? 3u : 0u);
            EXPECT_EQ(Vibrations(), c.vibration ? 1u : 0u);
            EXPECT_EQ(ctrl->_parEffect->playCount(), plays + 3);
        }
    }
}

TEST_F(HammerTest, TapThatHitsNothingLeavesTheToyIdle) {
    // Far above the board, where the pick meets no collider.
    Input::FingerDown(0, ScreenOf({0, 60, ctrl->boardFaceZ}));
    Step();
    Input::FingerUp(0, ScreenOf({0, 60, ctrl->boardFaceZ}));
    Step(kSequenceFrames);
    EXPECT_FALSE(ctrl->isTab);
    EXPECT_TRUE(OneShots().empty());
    EXPECT_EQ(Vibrations(), 0u);
    EXPECT_EQ(ctrl->_parEffect->playCount(), 0);
}

TEST_F(HammerTest, LastNailSlidesTheBoardsAndStandsTheNailsUpAgain) {
    Transform* first = ctrl->_currentBG.get();
    Transform* second = ctrl->_nextBG.get();
    EXPECT_NEAR(first->position().x, HC::kBoardInX, 1e-4f);
    EXPECT_NEAR(second->position().x, HC::kBoardWaitX, 1e-4f);
    for (size_t i = 0; i + 1 < ctrl->_rusties.size(); ++i) {
        TapNail(Nail(i));
        Step(kSequenceFrames);
    }
    EXPECT_NEAR(first->position().x, HC::kBoardInX, 1e-4f);  // nothing moves before the last nail
    TapNail(Nail(7));
    for (int frame = 0; frame < 60 && ctrl->Number() < 8; ++frame) Step();
    Step(3);  // the third blow has landed and the slide has begun
    ASSERT_EQ(ctrl->Number(), 8);
    const float mid = first->position().x;
    EXPECT_LT(mid, HC::kBoardInX);
    EXPECT_GT(mid, HC::kBoardOutX);
    // The boards touch all the way, so the nails between them stay in wood.
    EXPECT_NEAR(second->position().x - mid, HC::kBoardWaitX - HC::kBoardInX, 1e-3f);
    EXPECT_FLOAT_EQ(second->position().y, first->position().y);
    EXPECT_FLOAT_EQ(second->position().z, first->position().z);
    // The hammer is done (and the last head on the leaving board) before the slide ends.
    for (int frame = 0; frame < 60 && ctrl->isTab; ++frame) Step();
    EXPECT_EQ(ctrl->_currentBG.get(), first);
    EXPECT_EQ(HeadsInView().size(), 8u);
    Step(kSlideFrames);

    EXPECT_EQ(ctrl->_currentBG.get(), second);
    EXPECT_EQ(ctrl->_nextBG.get(), first);
    EXPECT_NEAR(second->position().x, HC::kBoardInX, 1e-4f);
    EXPECT_NEAR(first->position().x, HC::kBoardWaitX, 1e-4f);
    // Every head of the old board went to the pool; its plank stayed.
    EXPECT_EQ(ctrl->nailsPools.size(), 8u);
    for (const Ref<GameObject>& head : ctrl->nailsPools) {
        ASSERT_TRUE(head);
        EXPECT_FALSE(head->activeSelf());
        EXPECT_EQ(head->transform().parent(), first);
    }
    EXPECT_TRUE(first->GetChild(0).gameObject().activeSelf());
    EXPECT_TRUE(HeadsInView().empty());
    for (const Ref<Rusty>& r : ctrl->_rusties) {
        EXPECT_FALSE(r->isDone);
        EXPECT_EQ(r->numberState, 0);
        EXPECT_TRUE(r->boxCollider->enabled());
        const Vector3 p = r->transform().position();
        EXPECT_FLOAT_EQ(p.z, HC::kNailZ);
        EXPECT_GE(p.x, HC::kNailMinX);
        EXPECT_LE(p.x, HC::kNailMaxX);
        EXPECT_GE(p.y, HC::kNailMinY);
        EXPECT_LE(p.y, HC::kNailMaxY);
    }
    EXPECT_EQ(ctrl->Number(), 8);  // never reset while the scene lives
    EXPECT_FALSE(ctrl->isTab);
}

TEST_F(HammerTest, LaterBoardsReuseThePooledHeadsFirstInFirstOut) {
    DriveAll();
    Step(kSlideFrames);
    ASSERT_EQ(ctrl->nailsPools.size(), 8u);
    std::vector<GameObject*> pooled;
    for (const Ref<GameObject>& head : ctrl->nailsPools) pooled.push_back(head.get());
    const std::set<GameObject*> distinct(pooled.begin(), pooled.end());
    EXPECT_EQ(distinct.size(), 8u);

    // Each nail of the new board takes the next pooled head, active again, on the board in view.
    for (size_t i = 0; i < 3; ++i) {
        const Vector3 nail = Nail(i).transform().position();
        TapNail(Nail(i));
        Step(kSequenceFrames);
        std::vector<GameObject*> heads = HeadsInView();
        ASSERT_EQ(heads.size(), i + 1);
        EXPECT_EQ(heads.back(), pooled[i]);
        EXPECT_EQ(heads.back()->transform().position(), Vector3(nail.x, nail.y + ctrl->yAxis, HC::kDownZ));
        EXPECT_EQ(ctrl->nailsPools.size(), 8u - (i + 1));
    }
    // Two more boards: no head is ever made again, none is listed twice.
    for (size_t i = 3; i < 8; ++i) {
        TapNail(Nail(i));
        Step(kSequenceFrames);
    }
    Step(kSlideFrames);
    DriveAll();
    Step(kSlideFrames);
    int clones = 0;
    for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
        for (int i = 0; i < root->transform().childCount(); ++i)
            clones += root->transform().GetChild(i).gameObject().name == "NailTop(Clone)";
    EXPECT_EQ(clones, 8);
    EXPECT_EQ(ctrl->Number(), 24);
    std::set<GameObject*> listed;
    for (const Ref<GameObject>& head : ctrl->nailsPools) EXPECT_TRUE(listed.insert(head.get()).second);
    EXPECT_EQ(listed, distinct);
}

// A board change without the blows: every nail marked done and the controller asked.
void FinishBoard(HammerController& ctrl) {
    for (const Ref<Rusty>& r : ctrl._rusties) r->isDone = true;
    ctrl.CheckComplete();
}

TEST_F(HammerTest, FreshNailsNeverOverlapAndStayInTheirArea) {
    for (uint64_t seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::InitState(seed);
        for (int board = 0; board < 5; ++board) {
            FinishBoard(*ctrl);
            Step(kSlideFrames);
            for (size_t i = 0; i < ctrl->_rusties.size(); ++i) {
                const Vector3 a = Nail(i).transform().position();
                EXPECT_GE(a.x, HC::kNailMinX);
                EXPECT_LE(a.x, HC::kNailMaxX);
                EXPECT_GE(a.y, HC::kNailMinY);
                EXPECT_LE(a.y, HC::kNailMaxY);
                for (size_t j = 0; j < i; ++j)
                    EXPECT_GE((a - Nail(j).transform().position()).magnitude(), ctrl->minNailGap) << i << " and " << j;
            }
        }
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(HammerTest, BoardWithNoRoomLeftStillPlacesEveryNailAndSaysSo) {
    ctrl->minNailGap = 40.0f;  // more than the whole area: no two nails can keep it
    FinishBoard(*ctrl);
    Step(kSlideFrames);
    for (const Ref<Rusty>& r : ctrl->_rusties) {
        EXPECT_FALSE(r->isDone);
        const Vector3 p = r->transform().position();
        EXPECT_GE(p.x, HC::kNailMinX);
        EXPECT_LE(p.x, HC::kNailMaxX);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 7);  // every nail after the first
}

TEST_F(HammerTest, NotEveryNailDoneKeepsTheBoard) {
    Transform* board = ctrl->_currentBG.get();
    for (size_t i = 0; i + 1 < ctrl->_rusties.size(); ++i) Nail(i).isDone = true;
    ctrl->CheckComplete();
    Step(kSlideFrames);
    EXPECT_EQ(ctrl->_currentBG.get(), board);
    EXPECT_NEAR(board->position().x, HC::kBoardInX, 1e-4f);
}

}  // namespace
}  // namespace fb::test
