#include "engine/platform/DesktopSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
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
        FlushStoredFiles();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        { std::ofstream(dataDir + "/desktop.json") << c.text; }
        Log::Clear();
        DesktopSettings::Open(dataDir);
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << c.text;
        EXPECT_EQ(DesktopSettings::Quality(), c.quality) << c.text;
        EXPECT_EQ(DesktopSettings::Window().known, c.windowKnown) << c.text;
        int kept = 0;
        for (auto& e : std::filesystem::directory_iterator(dataDir))
            kept += e.path().filename().string().rfind("desktop.json.bad-", 0) == 0;
        EXPECT_EQ(kept, c.keptAside ? 1 : 0) << c.text;
    }
}

}  // namespace
}  // namespace fb
