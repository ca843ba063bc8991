/*
 * Runs the real boot scene and sends Escape through what can cover the screen: a dialog, an ad
 * card, the loading screen and a toy. Each test calls Boot() first and then lets time pass with
 * Step(), at 60 frames a second. GoBack() is called directly where its answer matters, and the key
 * goes through Input elsewhere. The last test records what a run leaves in the trace, so that the
 * key and the Home button can be compared event by event.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdMgr.h"
#include "app/loading/LoadingSceneMgr.h"
#include "engine/input/Input.h"
#include "engine/log/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "shell/boot/BootMgr.h"
#include "shell/boot/BootScene.h"
#include "support/ShellFixture.h"
#include "support/ToyTable.h"
#include "ui/BackKey.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/views/ShellViews.h"
#include "ui/views/ViewMgr.h"

namespace fb {
namespace {

// The real boot scene, with a home scene and one toy, booted to its start view.
class BackKeyTest : public test::ShellTest {
protected:
    // The start scene and the toy table are static and outlive the fixture, so they are reset here
    // or the next test would boot with them.
    void TearDown() override {
        BootMgr::startScene.clear();
        ToyCatalog::Set({});
        ShellTest::TearDown();
    }
    // The start scene, toy table and UI must be in place before scene 0 loads. The 320 frames are
    // about 5.3 s, which leaves some 0.8 s after the loading bar. A failed assertion here returns
    // from Boot() only, and the test body goes on.
    void Boot(const std::string& startScene = "") {
        BootMgr::startScene = startScene;
        ToyCatalog::Set(test::ToyTable({"Toy", "Other"}));  // what the house ads promote
        InstallUI();
        SceneManager::SetBuildList({{"Boot", BuildBootScene},
                                    {"Home", [](Scene&) { GameObject::Create("HomeMarker"); }},
                                    {"Toy", [](Scene&) { GameObject::Create("ToyMarker"); }}});
        SceneManager::LoadScene(0);
        Step(320);  // the first loading bar takes 4.5 s
        ASSERT_FALSE(LoadingSceneMgr::Instance()->uiObject->activeSelf());
    }
    void Escape(int frames = 1) {
        Input::KeyDown(Key::Escape);
        Step(frames);
    }
    /// Chooses the toy as its icon on the start view does, and runs the given frames.
    void OpenToy(int frames = 120) {
        // The number is the toy's place in the build list that Boot() sets: 0 Boot, 1 Home, 2 Toy.
        // Reordering that list means changing it here too.
        ButtonIcon& icon = GameObject::Create("Icon").AddComponentWith<ButtonIcon>([](ButtonIcon& b) {
            b.numberSceneChange = 2;
            b.nameSceneChange = "Toy";
        });
        icon.OnClick();
        Step(frames);
    }
    static BaseView* Current() { return ViewMgr::Instance()->_nowView.get(); }
    static BaseView* View(ViewIndex i) { return ViewMgr::Instance()->View(i); }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }
    /// What the run did that a player or the services would notice, frame numbers left out.
    static std::vector<std::string> Noticed() {
        // Events are gathered kind by kind, so two runs are compared for order within a kind but
        // not between kinds. The ordered JSON keeps the field order, which makes the dumped
        // strings comparable.
        std::vector<std::string> out;
        for (const char* kind : {"scene", "analytics", "ad", "sound", "log"})
            for (auto& e : Trace::OfKind(kind)) {
                nlohmann::ordered_json j = e;
                j.erase("frame");
                j.erase("time");
                out.push_back(j.dump());
            }
        return out;
    }
};

TEST_F(BackKeyTest, OnTheStartViewEscapeClosesTheDialogThenDoesNothing) {
    Boot();
    ASSERT_EQ(Current(), View(ViewIndex::StartView));
    DialogManager* dm = DialogManager::Instance();
    dm->ShowDialog(DialogIndex::DialogRate, nullptr, nullptr);
    Step(20);
    GameObject& rate = dm->Dialog(DialogIndex::DialogRate)->gameObject();
    ASSERT_TRUE(rate.activeSelf());
    // Drops the scene events of the boot, so that the empty check below covers only what Escape
    // causes.
    Trace::ClearCaptured();

    EXPECT_EQ(GoBack(), BackTarget::Dialog);
    Step(20);  // the dialog scales away in 0.25 s
    EXPECT_FALSE(rate.activeSelf());
    EXPECT_TRUE(dm->dialogShows.empty());

    Escape(60);
    EXPECT_EQ(Current(), View(ViewIndex::StartView));
    EXPECT_EQ(ActiveScene(), "Home");
    EXPECT_TRUE(Trace::OfKind("scene").empty());
    EXPECT_FALSE(Platform::QuitRequested());
    EXPECT_EQ(GoBack(), BackTarget::None);
}

TEST_F(BackKeyTest, EscapeClosesTheAdCardAsItsCloseButtonDoesAndTheWaitingToyOpensOnce) {
    Boot();
    ASSERT_TRUE(AdMgr::Instance()->_ads->IsInterReady());
    // One frame is enough to bring up the card, while the toy still waits behind it.
    OpenToy(1);
    ASSERT_NE(sdk::HouseAdNetwork::CurrentCard(), nullptr);

    Escape();  // the close button does not work yet
    EXPECT_NE(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    // The cast may drop part of a frame, which the frame already run by the first Escape makes up
    // for.
    Step(static_cast<int>(sdk::HouseAdNetwork::options().closeDelaySeconds * 60));
    Escape();
    EXPECT_EQ(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    Escape();  // the loading screen is up: nothing below reacts
    Step(60);
    // A count of one shows that neither closing the card nor the extra Escape started the toy a
    // second time.
    EXPECT_EQ(Log::Count("Level Start: Toy"), 1);
    EXPECT_EQ(ActiveScene(), "Toy");
    EXPECT_EQ(Current(), View(ViewIndex::PlayView));
}

TEST_F(BackKeyTest, InAToyEscapeGoesHomeJustAsAClickOnTheHomeButton) {
    // Returns a value, so it uses EXPECT with guards: a fatal ASSERT needs a function that returns
    // void.
    auto goHome = [this](bool byKey) {
        const char* how = byKey ? "escape" : "click";
        Boot();
        AdMgr& ads = *AdMgr::Instance();
        ads.TimePerAds = 1e6f;  // straight into the toy
        OpenToy();
        auto* play = dynamic_cast<PlayView*>(Current());
        EXPECT_NE(play, nullptr) << how;
        if (!play) return std::vector<std::string>{};
        ads.TimePerAds = 0;  // going home shows an interstitial, and hides the banner
        Trace::ClearCaptured();
        if (byKey) {
            // Two frames, as many as the click takes for finger down and finger up, so both runs
            // have the same timing.
            Escape(2);
        } else {
            Vector2 c = play->btn_Home->GetComponent<RectTransform>()->screenRect().center();
            Input::FingerDown(0, c);
            Step();
            Input::FingerUp(0, c);
            Step();
        }
        sdk::AdCardView* card = sdk::HouseAdNetwork::CurrentCard();
        EXPECT_NE(card, nullptr) << how;
        if (card) {
            Step(static_cast<int>(sdk::HouseAdNetwork::options().closeDelaySeconds * 60));
            // Closed directly in both runs, so that only the way of leaving the toy differs.
            card->Close();
        }
        Step(90);
        EXPECT_EQ(ActiveScene(), "Home") << how;
        EXPECT_EQ(Current(), View(ViewIndex::StartView)) << how;
        return Noticed();
    };
    std::vector<std::string> clicked = goHome(false);
    // The second run needs a fresh shell. The calls stay balanced, because the framework's own
    // SetUp came before this and its TearDown follows the test.
    TearDown();
    SetUp();
    std::vector<std::string> escaped = goHome(true);
    // Without this, two empty records would pass as equal.
    EXPECT_FALSE(clicked.empty());
    EXPECT_EQ(escaped, clicked);
}

}  // namespace
}  // namespace fb
