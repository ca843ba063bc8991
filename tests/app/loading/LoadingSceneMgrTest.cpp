/*
 * Drives the loading screen frame by frame and checks how long it stays, what its bar and label
 * show, and when its callback runs. The first load by index has a long bar and fires the hook that
 * may show the app-open ad; later ones, and loads by name, have a short bar. Frame counts stand
 * for time at 60 frames a second: two frames for the load itself, plus 270 for a 4.5 second bar or
 * 30 for a half second one. The isStart flag of the manager separates the first load by index from
 * those after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/AppOpenAdLauncher.h"
#include "app/loading/LoadingSceneMgr.h"
#include "engine/log/Trace.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "support/ShellFixture.h"
#include "support/ToyTable.h"

namespace fb {
namespace {

// A loading manager with its screen, kept across loads as in the boot scene.
class LoadingSceneMgrTest : public test::ShellTest {
protected:
    // The build list gives the indices used below: 0 is Boot, 1 is Home, 2 is Toy, and 9 lies
    // outside it. The root must outlive scene changes, because the manager and its screen are
    // still working while the scene is replaced.
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList({{"Boot", [](Scene&) {}}, {"Home", [](Scene&) {}}, {"Toy", [](Scene&) {}}});
        GameObject& root = GameObject::Create("Loading");
        GameObject::DontDestroyOnLoad(root);
        GameObject& screen = CreateUIObject("Screen", &root.transform());
        mgr = &root.AddComponentWith<LoadingSceneMgr>([&](LoadingSceneMgr& m) {
            m.uiObject = &screen;
            m.loadingProgressImage = &CreateUIObject("Bar", &screen.transform()).AddComponent<Image>();
            m.progressLB = &CreateUIObject("Percent", &screen.transform()).AddComponent<Text>();
            // Wired as the boot scene wires it.
            m.onFirstBarNearlyFull = [] {
                // Most tests here create no launcher, so the hook has to cope with a null
                // instance.
                if (auto* aoa = AppOpenAdLauncher::Instance()) aoa->OnShowAOA();
            };
        });
        // Starts hidden, so that a visible screen later proves that a load raised it.
        screen.SetActive(false);
    }
    // Empties the toy table that the ad test fills, so it does not carry over into other tests.
    void TearDown() override {
        ToyCatalog::Set({});
        ShellTest::TearDown();
    }
    /// Starts a load and steps until its callback ran; returns the frames it took.
    int LoadAndWait(int index, const std::string& name = {}) {
        bool done = false;
        auto cb = [&] { done = true; };
        // A negative index selects the load by name.
        index >= 0 ? mgr->LoadSceneByIndex(index, cb) : mgr->LoadSceneByName(name, cb);
        // The cap ends the wait for a load that never calls back; the 600 returned then falls
        // outside the expected ranges.
        int frames = 0;
        while (!done && frames < 600) Step(), ++frames;
        return frames;
    }
    bool ScreenUp() const { return mgr->uiObject->activeSelf(); }
    float Fill() const { return mgr->loadingProgressImage->fillAmount; }
    static int AppOpenShows() {
        int n = 0;
        for (auto& e : Trace::OfKind("ad")) n += e["event"] == "app_open_show";
        return n;
    }

    LoadingSceneMgr* mgr = nullptr;
};

TEST_F(LoadingSceneMgrTest, LabelRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float p;
        const char* label;
    } cases[] = {{0.1f, "10%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"}, {0.875f, "88%"}, {1.0f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(LoadingSceneMgr::ProgressLabel(c.p), c.label) << c.p;
}

TEST_F(LoadingSceneMgrTest, FirstLoadByIndexTakesLongAndAsksForTheAppOpenAdOnceAboveNinetyPercent) {
    std::filesystem::create_directories(dataDir + "/analytics");
    // The temporary stream closes at the end of this statement, so the count is on disk before the
    // launcher is created. The folder is made first because a file stream does not create one.
    std::ofstream(dataDir + "/analytics/launches.json") << "{\"launches\":1}";  // this is the second launch
    // What the app-open ad promotes.
    ToyCatalog::Set(test::ToyTable({"Toy"}));
    GameObject::DontDestroyOnLoad(
        GameObject::Create("AppOpenAdLauncher").AddComponent<AppOpenAdLauncher>().gameObject());

    bool done = false;
    mgr->LoadSceneByIndex(1, [&] { done = true; });
    EXPECT_TRUE(ScreenUp());
    EXPECT_EQ(mgr->progressLB->text(), "10%");
    Step();
    EXPECT_EQ(mgr->progressLB->text(), "10%");  // still loading
    // The value -1 means that no show has been seen yet, and it makes the loop record the fill
    // just once.
    float fillBefore = Fill(), fillAtShow = -1, fillBeforeShow = -1;
    int frames = 1;
    while (!done && frames < 600) {
        Step(), ++frames;
        // When the show first appears, fillBefore still holds the previous frame's fill. The two
        // values therefore bracket the crossing: at most 0.9 the frame before, above 0.9 on the
        // frame of the show.
        if (fillAtShow < 0 && AppOpenShows() == 1) fillAtShow = Fill(), fillBeforeShow = fillBefore;
        fillBefore = Fill();
    }
    EXPECT_NEAR(frames, 272, 3);  // the load's two frames, then 4.5 s of bar
    EXPECT_LE(fillBeforeShow, 0.9f);
    EXPECT_GT(fillAtShow, 0.9f);
    EXPECT_EQ(AppOpenShows(), 1);
    EXPECT_EQ(Log::Count("Loading Scene Complete!"), 1);
    EXPECT_TRUE(mgr->isStart);

    // Close the card and let the next ad load: a later load by index would show it if it asked.
    sdk::HouseAdNetwork::CurrentCard()->Close();
    Step(120);
    EXPECT_NEAR(LoadAndWait(2), 32, 3);
    EXPECT_EQ(AppOpenShows(), 1);
    EXPECT_EQ(Log::Count("Loading Scene Complete!"), 2);
}

// The finishing order is the callback first, then isStart, the log line and hiding the screen. The
// starting values are the opposite of those expected, so a callback that never runs fails the test
// too.
TEST_F(LoadingSceneMgrTest, CallbackRunsWhileTheScreenIsStillUp) {
    bool up = false, startedBefore = true;
    int logged = -1;
    mgr->LoadSceneByIndex(1, [&] {
        up = ScreenUp();
        startedBefore = mgr->isStart;
        logged = Log::Count("Loading Scene Complete!");
    });
    // Enough for the 272 frames of a first load with its tolerance of 3.
    Step(280);
    EXPECT_TRUE(up);
    EXPECT_FALSE(startedBefore);
    EXPECT_EQ(logged, 0);
    EXPECT_FALSE(ScreenUp());
    EXPECT_TRUE(mgr->isStart);
}

// Because a load by name leaves isStart false, the load by index after it still gets the long bar
// of 272 frames.
TEST_F(LoadingSceneMgrTest, LoadByNameIsAlwaysShortSilentAndLeavesTheFirstLongLoadForLater) {
    EXPECT_NEAR(LoadAndWait(-1, "Toy"), 32, 3);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Toy");
    EXPECT_FALSE(mgr->isStart);
    EXPECT_EQ(Log::Count("Loading Scene Complete!"), 0);
    EXPECT_FALSE(ScreenUp());
    EXPECT_NEAR(LoadAndWait(1), 272, 3);
}

// The callback must come exactly once even when the bar is cut short, since whoever started the
// load is waiting for it. Frame 10 is well inside the long bar, and the 300 extra frames outlast
// it, so a second, late callback would be counted.
TEST_F(LoadingSceneMgrTest, ABarThatCannotFinishStillTakesTheScreenDown) {
    struct Case {
        const char* what;
        int index;
        bool killTweens;
    } cases[] = {{"tweens killed mid-bar", 1, true}, {"scene not in the build", 9, false}};
    for (const Case& c : cases) {
        int calls = 0;
        mgr->LoadSceneByIndex(c.index, [&] { ++calls; });
        Step(10);
        if (c.killTweens) Tweens::KillAll();
        Step(2);
        EXPECT_FALSE(ScreenUp()) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
        Step(300);
        EXPECT_EQ(calls, 1) << c.what;
    }
}

}  // namespace
}  // namespace fb
