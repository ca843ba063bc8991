// The ad and analytics managers as the boot scene holds them, across scene loads and launches.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AdMgr.h"
#include "ads/AnalyticsMgr.h"
#include "ads/AppOpenAdLauncher.h"
#include "ads/AppOpenAds.h"
#include "app/BuildSettings.h"
#include "app/data/DataAPIController.h"
#include "app/settings/GameSettingMgr.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/ads/MediationSdk.h"
#include "sdk/analytics/BasicAnalytics.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "support/EngineFixture.h"
#include "support/ToyTable.h"

namespace fb {
namespace {

// The start-up chain as the boot manager runs it, down to the ad manager.
class MiniBoot : public Component {
public:
    // Keeping the root alive also keeps the manager children below it across later scene loads.
    // The nesting fixes the order: the remove-ads flag is read only after the data has loaded, and
    // analytics is initialised before the ad manager, whose load events it has to receive.
    void Start() override {
        GameObject::DontDestroyOnLoad(gameObject());
        DataAPIController::Instance()->InitData([] {
            GameSettingMgr::Instance()->Initilize([] {
                AnalyticsMgr::Instance()->Initilize();
                AdMgr::Instance()->Init(DataAPIController::Instance()->IsRemoveAds(), [] { ++booted; });
            });
        });
    }
    // Goes up each time AdMgr::Init runs its continuation. It is static, so it outlives the
    // component, and Launch has to zero it for each start.
    static inline int booted = 0;
};

void BuildBoot(Scene&) {
    GameObject& root = GameObject::Create("Managers");
    GameObject& data = GameObject::Create("DataAPIController", &root.transform());
    auto& model = data.AddComponent<DataBaseModel>();
    // The model component is added first because the controller is given its address.
    data.AddComponentWith<DataAPIController>([&](DataAPIController& c) { c.model = &model; });
    GameObject::Create("GameSettingMgr", &root.transform()).AddComponent<GameSettingMgr>();
    GameObject::Create("AnalyticsMgr", &root.transform()).AddComponentWith<AnalyticsMgr>([](AnalyticsMgr& a) {
        a._currentType = AnalyticsType::All;
    });
    GameObject::Create("AdMgr", &root.transform()).AddComponent<AdMgr>();
    GameObject::Create("AppOpenAdLauncher", &root.transform()).AddComponent<AppOpenAdLauncher>();
    // Added last, so the managers it reaches through Instance() are already on the tree when the
    // chain starts.
    root.AddComponent<MiniBoot>();
}

// Runs each test from a completed boot scene. Launch does the start that SetUp and Relaunch share,
// so a relaunch goes through the same steps as a first start.
class AdsFlowTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the launch because the house network needs at least one toy to promote; with
        // an empty table no ad fills.
        ToyCatalog::Set(test::ToyTable({"Game_5"}));
        Launch();
    }
    void TearDown() override {
        sdk::CloudAnalytics::WaitForPendingChecks();
        ToyCatalog::Set({});
        EngineTest::TearDown();
    }
    // Opens the preferences on the same data folder each time and loads build index 0, the boot
    // scene. Index 1 is Home and index 2 is Game_5. The closing step lets MiniBoot run its chain,
    // which is why a test can expect booted to be 1 straight away.
    void Launch() {
        MiniBoot::booted = 0;
        InstallUI();
        Prefs::Open(dataDir);
        SceneManager::SetBuildList({{"Boot", BuildBoot},
                                    {"Home", [](Scene&) { GameObject::Create("Home"); }},
                                    {"Game_5", [](Scene&) { GameObject::Create("Toy"); }}});
        SceneManager::LoadScene(0);
        Step();
    }
    // Ends the engine and starts it again on the same dataDir, so what was written there, such as
    // the launch count, carries over. The pending dependency check is waited for first because it
    // works in that folder.
    void Relaunch() {
        sdk::CloudAnalytics::WaitForPendingChecks();
        Engine::Shutdown();
        EngineConfig config;
        config.dataDir = dataDir;
        Engine::Init(config);
        Launch();
    }
    // Turns seconds into frames at 60 a second, and the 0.5 rounds to the nearest frame: 1.6 s
    // becomes 96 frames.
    void StepSeconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    static bool SceneLoaded(const std::string& name) {
        for (Scene* s : SceneManager::LoadedScenes())
            if (s->name() == name) return true;
        return false;
    }
};

TEST_F(AdsFlowTest, ToyChoiceWaitsForTheAdAndTheAdOutlivesTheSceneChange) {
    EXPECT_EQ(MiniBoot::booted, 1);
    SceneManager::LoadScene(1);
    // Covers the 0.3 s SDK start and the 1.6 s allowed for loading, 1.9 s in all.
    StepSeconds(2);
    ASSERT_TRUE(AdMgr::Instance()->_ads->IsInterReady());
    int continued = 0;
    // A toy icon: the level start and the scene load come after the ad.
    AdMgr::Instance()->Show_Interstitial([&] {
        ++continued;
        AnalyticsMgr::Instance()->Analytics_SendEvent_LevelStart("Game_5");
        SceneManager::LoadSceneAsync(2);
        AdMgr::Instance()->Show_Banner_OnGame();
    });
    ASSERT_NE(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    SceneManager::LoadScene(1);  // a scene change under the card does not take it away
    // Just over the 2 s that must pass before the card's close button works.
    StepSeconds(2.1);
    ASSERT_NE(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    sdk::HouseAdNetwork::CurrentCard()->Close();
    // Leaves frames for the hidden event, the continuation and the asynchronous load that the
    // continuation starts.
    Step(3);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(SceneLoaded("Game_5"));
    EXPECT_EQ(Log::Count("Level Start: Game_5"), 1);
    StepSeconds(0.5);
    EXPECT_TRUE(sdk::MediationSdk::IsBannerVisible(BuildSettings::Get().bannerUnit));
}

TEST_F(AdsFlowTest, SecondLaunchShowsTheAppOpenAdAtTheFirstLoadingScreen) {
    auto appOpenLoads = [] {
        int n = 0;
        for (auto& e : Trace::OfKind("ad")) n += e["event"] == "app_open_load";
        return n;
    };
    // Long enough for an ad to be requested and loaded, so a count of zero means that the first
    // launch asks for none.
    StepSeconds(3);
    EXPECT_EQ(sdk::BasicAnalytics::LaunchCount(), 1);
    EXPECT_EQ(appOpenLoads(), 0);
    Relaunch();
    EXPECT_EQ(sdk::BasicAnalytics::LaunchCount(), 2);
    // The request goes out during the launch itself, before any further time passes.
    EXPECT_EQ(appOpenLoads(), 1);
    // Outlasts the load, whose default length is 1.5 s.
    StepSeconds(1.6);
    AppOpenAdLauncher::Instance()->OnShowAOA();  // the first loading bar passes 90 %
    auto* card = sdk::HouseAdNetwork::CurrentCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->kind, sdk::CardKind::AppOpen);
    int continued = 0;
    AdMgr::Instance()->Show_Interstitial([&] { ++continued; });  // the screen is taken: at once
    EXPECT_EQ(continued, 1);
    card->Close();
    Step(2);
    EXPECT_EQ(Log::Count("Closed app open ad"), 1);
    // Closing the card asks for the next ad, so the count goes from one to two.
    EXPECT_EQ(appOpenLoads(), 2);
}

}  // namespace
}  // namespace fb
