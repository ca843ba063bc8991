/*
 * Runs the real boot scene frame by frame and checks what it leaves behind: screen size, settings,
 * the stored session count, ads, the view on show and the reminder scheduled on quit. Loading
 * scene 0 only builds the objects; the first Step starts them, so stored preferences, files and
 * BootMgr::startScene have to be set before that. An empty startScene leads to the home scene, and
 * a scene name leads straight to that toy.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "ads/AdMgr.h"
#include "ads/AnalyticsMgr.h"
#include "ads/AppOpenAdLauncher.h"
#include "shell/boot/BootMgr.h"
#include "shell/boot/BootScene.h"
#include "app/loading/LoadingSceneMgr.h"
#include "engine/log/Trace.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"
#include "sdk/notifications/LocalNotifications.h"
#include "support/ShellFixture.h"
#include "ui/views/ViewMgr.h"

namespace fb {
namespace {

class BootMgrTest : public test::ShellTest {
protected:
    // startScene is static and outlives the engine, so a toy name left in it would send the next
    // test's boot to that toy.
    void TearDown() override {
        BootMgr::startScene.clear();
        ShellTest::TearDown();
    }
    /// Boots the real boot scene with a home scene and one toy in the build.
    void Boot() {
        InstallUI();
        // The home and toy scenes hold just a marker object, so the boot chain can switch to them
        // without their real content.
        SceneManager::SetBuildList({{"Boot", BuildBootScene},
                                    {"Home", [](Scene&) { GameObject::Create("HomeMarker"); }},
                                    {"Toy", [](Scene&) { GameObject::Create("ToyMarker"); }}});
        SceneManager::LoadScene(0);
        Step();
    }
    static BaseView* Current() { return ViewMgr::Instance()->_nowView.get(); }
    static BaseView* View(ViewIndex i) { return ViewMgr::Instance()->View(i); }
    // Counts captured trace entries of kind "ad" whose event is one of the names; each comparison
    // adds 0 or 1.
    static int AdEvents(std::initializer_list<const char*> names) {
        int n = 0;
        for (auto& e : Trace::OfKind("ad"))
            for (const char* name : names) n += e["event"] == name;
        return n;
    }
};

TEST_F(BootMgrTest, ResolutionIsCappedAtATenEightyWidth) {
    // Heights shrink by the same ratio as widths: 1440 x 3120 becomes 1080 x 3120 * 1080 / 1440 =
    // 2340. Widths of 1080 or less are left alone, never scaled up.
    struct Case {
        int w, h, ew, eh;
    } cases[] = {{1440, 3120, 1080, 2340}, {1600, 2560, 1080, 1728}, {1080, 2400, 1080, 2400}, {720, 1600, 720, 1600}};
    for (auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        BootMgr::SetResolution();
        EXPECT_EQ(Screen::width(), c.ew);
        EXPECT_EQ(Screen::height(), c.eh);
    }
}

TEST_F(BootMgrTest, FirstRunStartsWithSoundAndVibrationAndCountsSessions) {
    SceneManager::SetBuildList({{"Boot", BuildBootScene}});
    SceneManager::LoadScene(0);
    Step();
    auto* settings = GameSettingMgr::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsSoundOn());
    EXPECT_TRUE(settings->IsVibration());
    // Two pauses and the quit count one session each, which gives the 3 expected both in memory
    // and in the stored text.
    Engine::SetPaused(true);
    Engine::SetPaused(false);  // a resume counts nothing
    Engine::SetPaused(true);
    Engine::Quit();
    EXPECT_EQ(DataAPIController::Instance()->GetPlayerInfo()->seasonumber, 3);
    EXPECT_NE(Stored().find("\"seasonumber\":3"), std::string::npos);
}

TEST_F(BootMgrTest, AQuitBeforeTheFirstFrameCountsNoSessionAndLogsNoError) {
    SceneManager::SetBuildList({{"Boot", BuildBootScene}});
    SceneManager::LoadScene(0);  // built, but no frame has run: the data store has not started
    Engine::Quit();
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(BootMgrTest, TheSessionCounterStopsAtTheLargestIntInsteadOfOverflowing) {
    // Two pauses and a quit would add 3, and 2147483645 + 3 is already one more than an int32_t
    // can hold, so each case has to end at 2147483647.
    struct Case {
        int32_t stored, afterTwoPausesAndQuit;
    } cases[] = {{2147483645, 2147483647}, {2147483646, 2147483647}, {2147483647, 2147483647}};
    for (const Case& c : cases) {
        Prefs::SetString("DataPlayer", R"({"info":{"sound":true,"seasonumber":)" + std::to_string(c.stored) + "}}");
        SceneManager::SetBuildList({{"Boot", BuildBootScene}});
        SceneManager::LoadScene(0);
        Step();
        Engine::SetPaused(true);
        Engine::SetPaused(true);
        Engine::Quit();
        EXPECT_EQ(DataAPIController::Instance()->GetPlayerInfo()->seasonumber, c.afterTwoPausesAndQuit) << c.stored;
        EXPECT_NE(Stored().find("\"seasonumber\":2147483647"), std::string::npos) << c.stored;
        // Each case needs a newly started engine that reads its own stored count. The fixture
        // opens the preferences only in SetUp, so they are opened again here.
        Engine::Shutdown();
        Engine::Init(Engine::config());
        Prefs::Open(dataDir);
    }
}

TEST_F(BootMgrTest, ChainStartsAdsThenShowsTheStartViewOverTheHomeSceneAndQuitSchedulesTheReminder) {
    Boot();
    ASSERT_NE(AnalyticsMgr::Instance(), nullptr);
    EXPECT_FALSE(AnalyticsMgr::Instance()->dicAnalytics.empty());
    ASSERT_NE(AdMgr::Instance(), nullptr);
    EXPECT_NE(AdMgr::Instance()->_ads, nullptr);
    EXPECT_FALSE(AdMgr::Instance()->_isRemoveAds);
    EXPECT_NE(AppOpenAdLauncher::Instance(), nullptr);
    // The loading screen and the switch start in the same frame.
    EXPECT_TRUE(LoadingSceneMgr::Instance()->uiObject->activeSelf());
    EXPECT_EQ(Current(), View(ViewIndex::EmptyView));
    Step(60);
    EXPECT_EQ(Current(), View(ViewIndex::StartView));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
    EXPECT_TRUE(LoadingSceneMgr::Instance()->uiObject->activeSelf());  // the first bar takes 4.5 s
    // With the 60 frames above this makes about 5 s at 1/60 s a frame, enough to pass the 4.5 s
    // bar.
    Step(240);
    EXPECT_EQ(Log::Count("Loading Scene Complete!"), 1);
    EXPECT_FALSE(LoadingSceneMgr::Instance()->uiObject->activeSelf());

    // Taken before the quit, so the reminder's day is compared with the day on which it was
    // scheduled.
    std::time_t before = std::time(nullptr);
    Engine::Quit();
    EXPECT_EQ(DataAPIController::Instance()->GetPlayerInfo()->seasonumber, 1);
    auto scheduled = sdk::LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, "daily_notify");
    EXPECT_EQ(scheduled[0].channelId, "daily_notify");
    std::tm local{};
    localtime_r(&scheduled[0].notification.fireTime, &local);
    // Any local time from 18:00:00 to 20:59:59 passes, but it must fall on today's date even when
    // that hour has gone by. After a quit at 22:00 the stored time is therefore already past, and
    // the daily repeat carries the next firing to tomorrow.
    EXPECT_GE(local.tm_hour, 18);
    EXPECT_LE(local.tm_hour, 20);
    std::tm today{};
    localtime_r(&before, &today);
    EXPECT_EQ(local.tm_yday, today.tm_yday);
    EXPECT_EQ(scheduled[0].notification.repeatIntervalSeconds, 24 * 60 * 60);
}

TEST_F(BootMgrTest, StartSceneOpensThatToyUnderThePlayViewWithNoAds) {
    // An ofstream doesn't create missing folders, so the analytics folder has to exist before the
    // launch count is written.
    std::filesystem::create_directories(dataDir + "/analytics");
    std::ofstream(dataDir + "/analytics/launches.json") << "{\"launches\":3}";  // app-open ads would load
    BootMgr::startScene = "Toy";
    Boot();
    EXPECT_TRUE(AdMgr::Instance()->_isRemoveAds);
    EXPECT_EQ(AppOpenAdLauncher::Instance(), nullptr);
    Step(70);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Toy");
    EXPECT_EQ(Current(), View(ViewIndex::PlayView));
    EXPECT_FALSE(LoadingSceneMgr::Instance()->uiObject->activeSelf());
    // Pausing and resuming, five seconds of play and a direct interstitial request each give an ad
    // a chance to appear. The trace has been captured since SetUp, so the zero below covers the
    // boot as well.
    Engine::SetPaused(true);
    Engine::SetPaused(false);
    Step(300);
    AdMgr::Instance()->Show_Interstitial(nullptr);
    Step(10);
    EXPECT_EQ(AdEvents({"interstitial_load", "interstitial_show", "banner_show", "app_open_load", "app_open_show"}), 0);
}

}  // namespace
}  // namespace fb
