// The domino run as its scene builds it: impacts and the fall count, the pending reset, the
// layouts a reset uses, and the balls thrown by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/dominoes/Domino.h"
#include "toys/dominoes/DominoController.h"
#include "toys/dominoes/DominoSet.h"
#include "toys/dominoes/DominoesScene.h"

namespace fb::test {
namespace {

using Game_8::Domino;
using Game_8::DominoController;
using Game_8::DominoSet;

constexpr int kFrames4s = 240;

class DominoesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        saved = Resources::AssetDir();
        assets = dataDir + "/assets";
        std::filesystem::create_directories(assets + "/Game_8");
        Resources::SetAssetDir(assets);
        // One layout: every domino of the scene in a row along x, far from where the scene
        // builds them, so a reset is plain to see.
        DominoSet set;
        for (int i = 0; i < 40; ++i) set.dominoPositions.push_back({i, {-3.0f + i * 0.15f, 0.3f, 5.0f}, {0, 90, 0}});
        layout = set;
        std::ofstream(assets + "/Game_8/row.json") << Game_8::ToJson(set);
    }
    void TearDown() override {
        Resources::SetAssetDir(saved);
        ShellTest::TearDown();
    }
    /// Loads the scene under the managers with the given settings, and runs its start.
    void Load(bool sound = true, bool vibration = true) {
        MakeManagers();
        settings->SetIsSoundOn(sound);
        settings->SetIsVibration(vibration);
        GameObject::DontDestroyOnLoad(settings->gameObject());
        SceneManager::SetBuildList({{"Dominoes", BuildDominoesScene}});
        SceneManager::LoadScene(0);
        Step();
        ctrl = DominoController::Instance();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_EQ(ctrl->_dominoList.size(), 40u);
        Trace::ClearCaptured();
    }
    Domino& D(size_t i) { return *ctrl->_dominoList.at(i); }
    /// An impact on domino i from an object of that tag.
    void Hit(size_t i, const char* tag, float impulse) {
        GameObject& other = GameObject::Create("Other");
        other.tag = tag;
        Collision c;
        c.gameObject = &other;
        c.transform = &other.transform();
        c.impulse = {0, 0, impulse};
        D(i).OnCollisionEnter(c);
        GameObject::Destroy(&other);
    }
    void FellAll() {
        for (size_t i = 0; i < ctrl->_dominoList.size(); ++i) Hit(i, "Item", 0.5f);
    }
    static size_t OneShots() {
        size_t n = 0;
        for (const auto& e : Trace::OfKind("sound")) n += e["action"] == "one_shot";
        return n;
    }
    static size_t Buzzes() { return Trace::OfKind("vibrate").size(); }
    /// Within a hair of its layout place (standing dominoes settle by a fraction of a millimetre).
    bool AtLayout(size_t i) {
        return Vector3::Distance(D(i).transform().position(), layout.dominoPositions[i].pos) < 0.005f;
    }
    /// The thrown balls, in the order they were made.
    static std::vector<GameObject*> Balls() {
        std::vector<GameObject*> out;
        for (GameObject* go : SceneManager::GetActiveScene().rootObjects())
            if (go->name == "Ball(Clone)") out.push_back(go);
        return out;
    }
    void TapAt(Vector2 p) {
        Input::FingerDown(0, p);
        Step();
        Input::FingerUp(0, p);
        Step();
    }

    std::string saved, assets;
    DominoSet layout;
    DominoController* ctrl = nullptr;
};

TEST_F(DominoesTest, StartsWaitingAndStandsTheDominoesInALayoutAfterFourSeconds) {
    Load();
    EXPECT_TRUE(ctrl->isReset());
    EXPECT_EQ(ctrl->DominoNumber, 40);
    ASSERT_EQ(ctrl->dominoSets.size(), 1u);
    const Vector3 built = D(3).transform().position();
    Step(kFrames4s - 12);
    EXPECT_TRUE(ctrl->isReset());
    EXPECT_LT(Vector3::Distance(D(3).transform().position(), built), 0.005f);
    Step(12);
    EXPECT_FALSE(ctrl->isReset());
    for (size_t i : {0u, 3u, 39u}) {
        EXPECT_TRUE(AtLayout(i)) << "domino " << i;
        EXPECT_NEAR(D(i).transform().localEulerAngles().y, 90.0f, 1e-3f);
    }
}

struct Impact {
    const char* what;
    const char* tag;
    float impulse;
    bool sound, vibration;  // the settings
    size_t oneShots, buzzes;
    bool counted;
};

TEST_F(DominoesTest, ImpactsClackAndBuzzByTheSettingsAndOnlyItemContactsCount) {
    const Impact cases[] = {
        {"firm hit by an item", "Item", 0.5f, true, true, 1, 1, true},
        {"soft touch of an item", "Item", 0.1f, true, true, 0, 0, true},
        {"firm hit by the table", "Untagged", 0.5f, true, true, 1, 1, false},
        {"sound off, vibration on", "Item", 0.5f, false, true, 0, 1, true},
        {"sound on, vibration off", "Item", 0.5f, true, false, 1, 0, true},
        {"both off", "Item", 0.5f, false, false, 0, 0, true},
    };
    Load();
    Step(kFrames4s);
    size_t i = 0;
    for (const Impact& c : cases) {
        SCOPED_TRACE(c.what);
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        Trace::ClearCaptured();
        const int before = ctrl->DominoNumber;
        Hit(i, c.tag, c.impulse);
        EXPECT_EQ(OneShots(), c.oneShots);
        EXPECT_EQ(Buzzes(), c.buzzes);
        EXPECT_EQ(D(i).isFall, c.counted);
        EXPECT_EQ(ctrl->DominoNumber, before - (c.counted ? 1 : 0));
        ++i;
    }
}

TEST_F(DominoesTest, ADominoIsCountedOncePerReset) {
    Load();
    Step(kFrames4s);
    Trace::ClearCaptured();
    Hit(2, "Item", 0.5f);
    Hit(2, "Item", 0.8f);
    Hit(2, "Item", 0.05f);
    EXPECT_EQ(ctrl->DominoNumber, 39);
    EXPECT_EQ(OneShots(), 2u) << "every firm impact still clacks";
}

TEST_F(DominoesTest, TheLastFallStartsOneResetAndFallsWhilePendingStartNoOther) {
    Load();
    Step(kFrames4s);
    ASSERT_FALSE(ctrl->isReset());
    // Knocked out of the layout.
    D(0).transform().SetPosition({2, 0.3f, -3});
    FellAll();
    EXPECT_EQ(ctrl->DominoNumber, 0);
    EXPECT_TRUE(ctrl->isReset());
    Step(60);
    // A fall while the reset is pending still counts, but starts nothing.
    D(7).isFall = false;
    Hit(7, "Item", 0.5f);
    EXPECT_EQ(ctrl->DominoNumber, -1);
    Step(kFrames4s - 60);
    EXPECT_FALSE(ctrl->isReset());
    EXPECT_EQ(ctrl->DominoNumber, 40);
    EXPECT_TRUE(AtLayout(0));
    EXPECT_FALSE(D(0).isFall);
    // Had the second fall started a reset, it would stand domino 0 up again a second later.
    D(0).transform().SetPosition({2, 0.3f, -3});
    Step(90);
    EXPECT_FALSE(AtLayout(0));
    EXPECT_FALSE(ctrl->isReset());
}

TEST_F(DominoesTest, ResetDefaultStandsThemUpAfterFourSecondsEvenMidRun) {
    Load();
    Step(kFrames4s);
    Hit(1, "Item", 0.5f);
    D(1).transform().SetPosition({1, 0.3f, 1});
    ctrl->Reset_Default();
    EXPECT_TRUE(ctrl->isReset());
    Step(kFrames4s);
    EXPECT_FALSE(ctrl->isReset());
    EXPECT_TRUE(AtLayout(1));
    EXPECT_EQ(ctrl->DominoNumber, 40);
}

TEST_F(DominoesTest, ResetStopsTheLinearMotionOnly) {
    Load();
    Step(kFrames4s);
    Rigidbody& rb = *D(4).GetComponent<Rigidbody>();
    rb.SetVelocity({0, 0, 3});
    D(4).Reset_Transfom({0, 0.3f, 0}, {0, 30, 0});
    EXPECT_EQ(rb.velocity(), Vector3::zero());
    EXPECT_EQ(D(4).transform().position(), Vector3(0, 0.3f, 0));
    EXPECT_NEAR(D(4).transform().localEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(DominoesTest, WithoutAUsableLayoutTheResetKeepsTheBuiltArrangement) {
    std::filesystem::remove(assets + "/Game_8/row.json");
    std::ofstream(assets + "/Game_8/short.json") << R"({"dominoPositions":[]})";
    Load();
    EXPECT_TRUE(ctrl->dominoSets.empty());
    int warnings = 0;
    for (const Log::Line& l : Log::Lines()) warnings += l.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 2) << "one for the short file, one for having no layout";
    const Vector3 built = D(9).transform().position();
    D(9).transform().SetPosition({1, 0.3f, 1});
    Step(kFrames4s);
    EXPECT_FALSE(ctrl->isReset());
    EXPECT_LT(Vector3::Distance(D(9).transform().position(), built), 0.005f);
}

TEST_F(DominoesTest, TapsThrowBallsThatReturnToThePoolAndAreReusedInOrder) {
    Load();
    Camera& cam = *Camera::main();
    const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    // Pointing at the sky hits nothing: the ball flies all the same.
    const Vector2 sky{Screen::width() * 0.5f, Screen::height() * 0.98f};
    std::vector<GameObject*> thrown;
    for (Vector2 p : {centre, sky, centre}) {
        TapAt(p);
        const std::vector<GameObject*> balls = Balls();
        ASSERT_EQ(balls.size(), thrown.size() + 1) << "a new ball while the pool is empty";
        thrown.push_back(balls.back());
    }
    EXPECT_TRUE(ctrl->poolBullets.empty());
    // The sky ball flies along its ray, away from the camera and upwards.
    const Vector3 skyDir = cam.ScreenPointToRay(Vector3(sky)).direction;
    const Vector3 v = thrown[1]->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(Vector3::Dot(v.normalized(), skyDir), 0.99f);
    Step(kFrames4s);
    ASSERT_EQ(ctrl->poolBullets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ctrl->poolBullets[i].get(), thrown[i]) << "in order of return";
        EXPECT_FALSE(thrown[i]->activeSelf());
    }
    // The next tap takes the first one back and makes no new ball. It went into the pool
    // falling fast (as one that rolled off the table would); that motion is dropped, so the
    // throw goes where the finger points.
    thrown[0]->GetComponent<Rigidbody>()->SetVelocity({0, -40, 0});
    TapAt(sky);
    EXPECT_EQ(ctrl->poolBullets.size(), 2u);
    EXPECT_TRUE(thrown[0]->activeSelf());
    EXPECT_GT(Vector3::Dot(thrown[0]->GetComponent<Rigidbody>()->velocity().normalized(), skyDir), 0.99f)
        << "what it fell with before is gone";
    EXPECT_LT(Vector3::Distance(thrown[0]->transform().position(), cam.transform().position()), 1.0f)
        << "it starts at the camera";
    EXPECT_EQ(Balls().size(), 3u);
}

// The whole toy under physics: one ball thrown at the near end of the straight row fells every
// domino, each fall counted once, and 4 s after the last the run stands again.
TEST_F(DominoesTest, OneThrowAtTheStraightRowFellsTheRunAndTheToyResets) {
    std::filesystem::remove(assets + "/Game_8/row.json");
    std::filesystem::copy_file(saved + "/Game_8/Domino_1_straight.json", assets + "/Game_8/straight.json");
    Load();
    Step(kFrames4s);
    ASSERT_FALSE(ctrl->isReset());
    layout = ctrl->dominoSets.at(0);
    // High on the first domino's face, so the ball tips it on down the row.
    const Vector3 aim = D(0).transform().position() + Vector3(0, 0.2f, 0);
    const Vector3 screen = Camera::main()->WorldToScreenPoint(aim);
    TapAt({screen.x, screen.y});
    int frames = 0;
    while (!ctrl->isReset() && frames < 1200) {
        Step(10);
        frames += 10;
    }
    ASSERT_TRUE(ctrl->isReset()) << ctrl->DominoNumber << " still standing after " << frames << " frames";
    EXPECT_LE(ctrl->DominoNumber, 0);
    // The last one counts as the one before touches it; a second later it lies down too.
    Step(60);
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_TRUE(D(i).isFall) << "domino " << i;
        EXPECT_LT(D(i).transform().position().y, 0.25f) << "domino " << i << " lies on the table";
    }
    Step(kFrames4s - 60);
    EXPECT_FALSE(ctrl->isReset());
    EXPECT_EQ(ctrl->DominoNumber, 40);
    for (size_t i : {0u, 20u, 39u}) EXPECT_TRUE(AtLayout(i)) << "domino " << i << " stands again";
}

}  // namespace
}  // namespace fb::test
