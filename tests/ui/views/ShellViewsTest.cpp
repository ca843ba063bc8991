/*
 * Drives the start and play views through their buttons, with the shell's managers alive and a
 * small scene list to load from. Each test switches to a view, invokes its buttons, steps enough
 * frames for fades and tweens to end, and then reads the result from the view, the settings, the
 * trace or the active scene. The play view supplies the settings panel, the two toggles and the
 * way home, while the start view supplies the rating offer. Scene loads happen inside the tests,
 * so whatever must outlast one is marked to be kept.
 */
#include <gtest/gtest.h>

#include "ads/AnalyticsMgr.h"
#include "app/loading/LoadingSceneMgr.h"
#include "engine/audio/AudioListener.h"
#include "engine/log/Trace.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/ShellUiFixture.h"
#include "ui/views/ShellViews.h"

namespace fb {
namespace {

// The shell's managers as the boot scene has them, kept across the scene loads the views start.
class ShellViewsTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        // List order gives the build index, counted from zero: Boot 0, Home 1, Toy 2, Other 3. The
        // icon test relies on Other being 3.
        SceneManager::SetBuildList({{"Boot", [](Scene&) {}},
                                    {"Home", [](Scene&) { GameObject::Create("HomeMarker"); }},
                                    {"Toy", [](Scene&) {}},
                                    {"Other", [](Scene&) {}}});
        MakeManagers();
        Keep(data->gameObject());
        dm = &MakeDialogManager();
        vm = &MakeViewMgr();
        Keep(GameObject::Create("Loading").AddComponent<LoadingSceneMgr>().gameObject());
        // Lets the first view finish its fade-in, so a test's first switch starts from a settled
        // view.
        Step(40);
    }
    static void Keep(GameObject& go) { GameObject::DontDestroyOnLoad(go); }
    PlayView& ShowPlay() {
        vm->SwitchView(ViewIndex::PlayView, nullptr, nullptr);
        // A switch fades the old view out and then the new one in, about 30 frames each; 62 frames
        // cover both.
        Step(62);
        return *static_cast<PlayView*>(vm->View(ViewIndex::PlayView));
    }
    bool RateShown() const { return dm->Dialog(DialogIndex::DialogRate)->gameObject().activeSelf(); }

    DialogManager* dm = nullptr;
    ViewMgr* vm = nullptr;
};

// The parameter is the stored `israte` flag, so the same three shows run for a player who has
// rated and for one who has not.
class StartViewRatingTest : public ShellViewsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartViewRatingTest, RatingIsOfferedOnTheSecondShowUnlessRated) {
    const bool rated = GetParam();
    auto info = data->GetPlayerInfo();
    info->israte = rated;
    data->UpdateInfo(info);
    // Three rounds pin the offer to the second show: round 0 is too early, round 1 offers unless
    // rated, and round 2 must not offer again.
    for (int show = 0; show < 3; ++show) {
        vm->SwitchView(ViewIndex::StartView, nullptr, nullptr);
        Step(62);
        EXPECT_EQ(RateShown(), show == 1 && !rated) << "show " << show;
        if (RateShown()) {
            // Closed here so that a dialog still open from round 1 cannot be taken for a new offer
            // in round 2.
            dm->HideDialog(DialogIndex::DialogRate);
            Step(20);
        }
        // Leaving for the play view makes the next switch a fresh show of the start view, which is
        // what `numberShow` counts.
        ShowPlay();
    }
    EXPECT_EQ(static_cast<StartView*>(vm->View(ViewIndex::StartView))->numberShow, 3);
}
INSTANTIATE_TEST_SUITE_P(RatedOrNot, StartViewRatingTest, ::testing::Bool());

float PanelHeight(PlayView& pv) { return pv._rectList->sizeDelta().y; }

TEST_F(ShellViewsTest, PanelUnrollsPastEachButtonsThresholdAndRollsUp) {
    PlayView& pv = ShowPlay();
    pv.btn_Setting_Open->onClick.Invoke();
    EXPECT_TRUE(pv.btn_Setting_Close->interactable);
    EXPECT_FALSE(pv.btn_Setting_Open->interactable);
    // `before` and `at` hold the panel height one frame before a button appeared and in the frame
    // it did; -1 means it has not been seen yet.
    struct Case {
        GameObject* go;
        float threshold;
        float before = -1, at = -1;
    } cases[] = {{pv._setting_close.get(), 109.85f}, {pv._sound.get(), 241.1f}, {pv._vibration.get(), 369.9f}};
    // The height is read on both sides of each step, so the crossing is caught to the frame. The
    // sound button, for example, must still be off at 241.1 or less and be on in the first frame
    // above that.
    for (int f = 0; f < 20; ++f) {
        float before = PanelHeight(pv);
        Step();
        for (Case& c : cases)
            if (c.at < 0 && c.go->activeSelf()) c.before = before, c.at = PanelHeight(pv);
    }
    for (const Case& c : cases) {
        EXPECT_LE(c.before, c.threshold) << c.go->name;
        EXPECT_GT(c.at, c.threshold) << c.go->name;
    }
    // The full height lies just above the last threshold, 369.9, so the vibration button appears
    // only near the end of the unroll.
    EXPECT_FLOAT_EQ(PanelHeight(pv), 374.2f);
    EXPECT_FALSE(pv._setting_open->activeSelf());
    Transform& gear = pv._setting_close->transform().GetChild(0);
    EXPECT_FLOAT_EQ(gear.localScale().x, 1.0f);
    EXPECT_NEAR(gear.eulerAngles().z, 90.0f, 0.01f);
    EXPECT_FLOAT_EQ(pv._sound->transform().localScale().x, 1.0f);

    pv.btn_Setting_Close->onClick.Invoke();
    EXPECT_FALSE(pv.btn_Setting_Close->interactable);
    EXPECT_TRUE(pv.btn_Setting_Open->interactable);
    Step(13);  // 0.2 s: rolled up, the three buttons gone
    EXPECT_FLOAT_EQ(PanelHeight(pv), 0.0f);
    for (const Case& c : cases) EXPECT_FALSE(c.go->activeSelf()) << c.go->name;
    EXPECT_TRUE(pv._setting_open->activeSelf());
    EXPECT_NEAR(gear.eulerAngles().z, 270.0f, 0.01f);  // the close gear's own angle less 90
    // The open gear comes back after the panel has rolled up, and these extra frames let it grow
    // to full size.
    Step(10);
    EXPECT_FLOAT_EQ(pv._setting_open->transform().GetChild(0).localScale().x, 1.0f);
}

// Both toggles run through one table: the getter gives the live flag, the key finds it in the
// stored text, and the sprite pair shows what the icon should display.
TEST_F(ShellViewsTest, EachTogglePressFlipsStoresAndShowsTheFlag) {
    PlayView& pv = ShowPlay();
    struct Case {
        Button* button;
        bool (GameSettingMgr::*flag)() const;
        const char* key;
        Image* icon;
        Sprite on, off;
    } cases[] = {
        {pv.btn_Sound.get(), &GameSettingMgr::IsSoundOn, "sound", pv._iconSound.get(), pv._sprite_Sound_On,
         pv._sprite_Sound_Off},
        {pv.btn_Vibration.get(), &GameSettingMgr::IsVibration, "vibrate", pv._iconVibration.get(),
         pv._sprite_Vibration_On, pv._sprite_Vibration_Off},
    };
    for (Case& c : cases) {
        bool expected = (settings->*c.flag)();
        // The second press returns the flag to its starting value, so it shows that a press is
        // neither dropped nor merged with the one before it.
        for (int press = 0; press < 2; ++press) {  // two presses in one frame
            c.button->onClick.Invoke();
            expected = !expected;
            EXPECT_EQ((settings->*c.flag)(), expected) << c.key;
            // The stored text is searched for the exact pair, such as "sound":false, so the new
            // value must have been written at the press and not at some later frame.
            EXPECT_NE(Stored().find(std::string("\"") + c.key + "\":" + (expected ? "true" : "false")),
                      std::string::npos)
                << c.key;
            EXPECT_TRUE(c.icon->sprite == (expected ? c.on : c.off)) << c.key;
        }
    }
}

TEST_F(ShellViewsTest, ToyIconLoadsByIndexOrNameAndReportsTheName) {
    auto& analytics = GameObject::Create("Analytics").AddComponentWith<AnalyticsMgr>([](AnalyticsMgr& a) {
        a._currentType = AnalyticsType::Basic;
    });
    analytics.Initilize();
    Keep(analytics.gameObject());
    // With -1 the icon loads by name. With 3 it loads by index and gets Other, although the name
    // is Named, which is not in the build list; the name then serves only the analytics event.
    struct Case {
        int number;
        std::string name, loaded;
    } cases[] = {{-1, "Toy", "Toy"}, {3, "Named", "Other"}};
    for (const Case& c : cases) {
        // The trace gathers events over the rounds, so without clearing it the second round would
        // count two.
        Trace::ClearCaptured();
        ButtonIcon& icon = GameObject::Create("Icon").AddComponentWith<ButtonIcon>([&](ButtonIcon& b) {
            b.numberSceneChange = c.number;
            b.nameSceneChange = c.name;
        });
        icon.OnClick();  // no ad manager: the continuation runs at once
        Step(64);
        auto events = Trace::OfKind("analytics");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"], "LevelStart");
        EXPECT_EQ(events[0]["params"]["LevelName"], c.name);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.loaded);
        EXPECT_EQ(vm->_nowView.get(), vm->View(ViewIndex::PlayView));
    }
}

TEST_F(ShellViewsTest, HomeStopsTweensClearsTheSoundSlotAndGoesHomeWithThePanelLeftOpen) {
    PlayView& pv = ShowPlay();
    pv.btn_Setting_Open->onClick.Invoke();
    Step(20);
    float toyValue = 0;
    // Ten seconds is far longer than the test runs, so the value can stand still only if the tween
    // was stopped.
    Tweens::Float(0, 100, 10, [&](float v) { toyValue = v; });  // a toy's tween
    settings->OnSoundChange = [] {};
    Step(5);
    float stoppedAt = toyValue;
    pv.btn_Home->onClick.Invoke();
    // Checked before any frame passes: the slot must be empty as soon as Home is pressed, or a
    // toy's handler could still be called after its scene has gone.
    EXPECT_FALSE(settings->OnSoundChange);
    Step(70);
    EXPECT_FLOAT_EQ(toyValue, stoppedAt);
    EXPECT_EQ(vm->_nowView.get(), vm->View(ViewIndex::StartView));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
    // The panel keeps its full height and its buttons, since going home does not roll it up.
    EXPECT_FLOAT_EQ(PanelHeight(pv), 374.2f);
    EXPECT_TRUE(pv._vibration->activeSelf());
}

TEST_F(ShellViewsTest, HomeLeavesTheMasterVolumeAsTheSoundSettingSays) {
    // Clicks add up over the rounds, starting from on: one click gives off, one more gives on, two
    // go off and back on, and three end at off.
    struct Case {
        int soundClicks;
        bool soundOnAfter;  // rounds follow one another, from sound on
    } cases[] = {{1, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& [soundClicks, soundOnAfter] : cases) {
        PlayView& pv = ShowPlay();
        pv.btn_Setting_Open->onClick.Invoke();
        Step(20);
        // A toy's handler, as the slime's: the volume follows the toggle.
        settings->OnSoundChange = [this] { AudioListener::SetVolume(settings->IsSoundOn() ? 0.0f : 1.0f); };
        for (int i = 0; i < soundClicks; ++i) pv.btn_Sound->onClick.Invoke();
        // Home has the last word on the volume here, so the check below reads what it leaves
        // behind and not what the toggle handler set.
        pv.btn_Home->onClick.Invoke();
        Step(70);
        // With sound off, a sound that does not ask the setting must not play at full volume.
        EXPECT_EQ(settings->IsSoundOn(), soundOnAfter) << soundClicks;
        EXPECT_EQ(AudioListener::volume(), soundOnAfter ? 1.0f : 0.0f) << soundClicks;
    }
}

}  // namespace
}  // namespace fb
