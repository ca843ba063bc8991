/*
 * Checks that ad network numbers from a settings file are used when valid and replaced by defaults
 * when not, and that the build's own settings are filled in.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/BuildSettings.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using BuildSettingsTest = test::EngineTest;

// Each bad value is judged and logged on its own: a rate of 2 and a load time of -1 give two
// errors, and a number written as a string gives one. A missing value takes its default silently.
TEST_F(BuildSettingsTest, AdNetworkNumbersAreCheckedAndFallBackToDefaults) {
    struct Case {
        const char* json;
        double failureRate, loadSeconds;
        int errors;
    } cases[] = {
        {R"({"ad_failure_rate": 0.25, "ad_load_seconds": 1})", 0.25, 1.0, 0},
        {R"({})", 0.0, 1.5, 0},
        {R"({"ad_failure_rate": 2, "ad_load_seconds": -1})", 0.0, 1.5, 2},
        {R"({"ad_failure_rate": "0.5"})", 0.0, 1.5, 1},
    };
    const std::string path = dataDir + "/settings.json";
    for (const Case& c : cases) {
        // The temporary stream empties the old file and is closed at the end of the statement, so
        // Load reads the complete new text.
        std::ofstream(path) << c.json;
        Log::Clear();
        BuildSettings s = BuildSettings::Load(path);
        EXPECT_DOUBLE_EQ(s.adFailureRate, c.failureRate) << c.json;
        EXPECT_DOUBLE_EQ(s.adLoadSeconds, c.loadSeconds) << c.json;
        EXPECT_EQ(Log::Count(LogLevel::Error), c.errors) << c.json;
    }
    // The shipped file keeps the house network reliable.
    EXPECT_DOUBLE_EQ(BuildSettings::Get().adFailureRate, 0.0);
    EXPECT_FALSE(BuildSettings::Get().adNetworkKey.empty());
    EXPECT_FALSE(BuildSettings::Get().configHost.empty());
}

}  // namespace
}  // namespace fb
