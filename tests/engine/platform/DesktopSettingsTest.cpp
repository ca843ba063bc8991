/*
 * Checks that the desktop settings, a quality tier and a window placement, survive being written
 * and opened again, and that damaged files give defaults. The file tests work in dataDir: they
 * write or set values, open the settings and compare what is read back. The placement test needs
 * no files and feeds remembered windows and display lists straight to PlacementOnDisplays.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/platform/DesktopSettings.h"
#include "engine/store/StoredFile.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using DesktopSettingsTest = test::EngineTest;

TEST_F(DesktopSettingsTest, QualityAndWindowSurviveReopening) {
    DesktopSettings::Open(dataDir);
    EXPECT_EQ(DesktopSettings::Quality(), "auto");
    EXPECT_FALSE(DesktopSettings::Window().known);
    DesktopSettings::SetQuality("low");
    DesktopSettings::SetQuality("ultra");  // not a tier: ignored
    DesktopSettings::SetWindow({true, 40, -20, 600, 1000, true});
    // Lets pending writes finish, so that the second Open and the check for prefs.json see the
    // final state of the folder.
    FlushStoredFiles();
    DesktopSettings::Open(dataDir);
    EXPECT_EQ(DesktopSettings::Quality(), "low");
    const WindowPlacement& w = DesktopSettings::Window();
    EXPECT_TRUE(w.known);
    EXPECT_EQ(w.x, 40);
    EXPECT_EQ(w.y, -20);
    EXPECT_EQ(w.width, 600);
    EXPECT_EQ(w.height, 1000);
    EXPECT_TRUE(w.fullscreen);
    // The player's own document is not touched.
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/prefs.json"));
}

TEST_F(DesktopSettingsTest, DamagedFilesFallBackToDefaultsAndLoseNothing) {
    struct Case {
        const char* text;
        // True where the text as a whole is no JSON object; the file is then set aside under a new
        // name. An object with bad values stays in place, and each bad value falls back alone:
        // "ultra" gives "auto" while the window beside it is still used.
        bool keptAside;
        const char* quality;
        bool windowKnown;
    };
    const Case cases[] = {
        {"{\"quality\": ", true, "auto", false},
        {"[1]", true, "auto", false},
        {"{\"quality\": \"ultra\", \"window\": {\"x\": 1, \"y\": 2, \"width\": 600, \"height\": 900}}", false, "auto",
         true},
        {"{\"quality\": \"medium\", \"window\": {\"x\": 1, \"y\": 2, \"width\": -5, \"height\": 900}}", false, "medium",
         false},
        {"{\"quality\": 3, \"window\": \"big\"}", false, "auto", false},
    };
    for (const Case& c : cases) {
        // A write still pending from the last round could otherwise land in the new folder and
        // replace the text under test.
        FlushStoredFiles();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        { std::ofstream(dataDir + "/desktop.json") << c.text; }
        Log::Clear();
        DesktopSettings::Open(dataDir);
        // One warning per file, not per value: the last case has both a bad quality and a bad
        // window.
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << c.text;
        EXPECT_EQ(DesktopSettings::Quality(), c.quality) << c.text;
        EXPECT_EQ(DesktopSettings::Window().known, c.windowKnown) << c.text;
        int kept = 0;
        for (auto& e : std::filesystem::directory_iterator(dataDir))
            kept += e.path().filename().string().rfind("desktop.json.bad-", 0) == 0;
        EXPECT_EQ(kept, c.keptAside ? 1 : 0) << c.text;
    }
}

TEST(WindowPlacementTest, TheRememberedPlaceIsKeptWhileItsTitleBarIsOnADisplay) {
    // A wide primary display less its bottom panel, and a smaller one to its right.
    const std::vector<DisplayArea> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    // Value-initialised, so known and fullscreen are both false.
    const WindowPlacement unknown{};
    struct Case {
        const char* what;
        WindowPlacement remembered;
        std::vector<DisplayArea> displays;
        WindowPlacement expected;
    };
    // The left edge cases show the limit: at x -400 a 540 wide window leaves 140 on the display
    // and is kept, at -500 it leaves 40 and is forgotten. A title bar at 1020 has only 20 above
    // the panel at 1040. When a place is dropped the fullscreen flag is still carried over, and a
    // window that is too tall is cut to its display, 1300 to 1040.
    const Case cases[] = {
        {"nothing remembered", unknown, two, unknown},
        {"on the first display", {true, 600, 40, 540, 960, false}, two, {true, 600, 40, 540, 960, false}},
        {"on the second display, full screen", {true, 2200, 30, 540, 960, true}, two, {true, 2200, 30, 540, 960, true}},
        {"its display unplugged", {true, 2200, 30, 540, 960, true}, {two[0]}, {false, 0, 0, 0, 0, true}},
        {"title bar above the top", {true, 600, -10, 540, 960, false}, two, unknown},
        {"title bar under the panel", {true, 600, 1020, 540, 960, false}, two, unknown},
        {"mostly off the left edge, a grip still on",
         {true, -400, 100, 540, 960, false},
         two,
         {true, -400, 100, 540, 960, false}},
        {"only a sliver on the left edge", {true, -500, 100, 540, 960, false}, two, unknown},
        {"taller than its display", {true, 100, 0, 700, 1300, false}, two, {true, 100, 0, 700, 1040, false}},
        {"no display at all", {true, 600, 40, 540, 960, false}, {}, unknown},
    };
    for (const Case& c : cases) {
        WindowPlacement got = PlacementOnDisplays(c.remembered, c.displays);
        EXPECT_EQ(got.known, c.expected.known) << c.what;
        EXPECT_EQ(got.fullscreen, c.expected.fullscreen) << c.what;
        // A forgotten place has no position or size worth comparing; only the two flags count.
        if (!c.expected.known) continue;
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

}  // namespace
}  // namespace fb
