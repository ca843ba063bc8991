/*
 * Checks how AnalyticsMgr builds its back-ends from the chosen type and routes events to them.
 * Each test sends events through the manager, then reads the captured "analytics" trace, where
 * every entry names its back-end, event and parameters. The back-ends exist only after Initilize,
 * so the type has to be set before that call. The cloud back-end also runs a dependency check that
 * finishes later, so its test pumps frames until the result arrives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/AdsFixture.h"
#include "ads/AnalyticsMgr.h"
#include "ads/CloudAnalyticsMgr.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "support/LoopbackServer.h"

namespace fb {
namespace {

using AnalyticsMgrTest = test::AdsTest;

// The index counts entries of both back-ends in the order they were sent. A missing entry throws
// through at() instead of giving an empty result.
nlohmann::ordered_json Params(size_t index) { return Trace::OfKind("analytics").at(index)["params"]; }

// Four calls leave one entry: with only the basic back-end made, custom events for Cloud or All
// and the ad event are recorded nowhere.
TEST_F(AnalyticsMgrTest, BasicBackEndRecordsLevelStartsOnly) {
    MakeAnalytics(AnalyticsType::Basic);
    analytics->Analytics_SendEvent_LevelStart("Game_5");
    analytics->Analytics_SendEvent_Custom(AnalyticsType::Cloud, "ad_inter_load");
    analytics->Analytics_SendEvent_Custom(AnalyticsType::All, "ad_inter_click");
    analytics->Analytics_SendEvent_Ad("ad_event", "home", "");
    EXPECT_EQ(Log::Count("Level Start: Game_5"), 1);
    auto events = Trace::OfKind("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["backend"], "basic");
    EXPECT_EQ(events[0]["event"], "LevelStart");
    EXPECT_EQ(Params(0), nlohmann::ordered_json({{"LevelName", "Game_5"}}));
    // The cloud back-end was not created, so its event file must not appear either.
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/analytics/cloud.jsonl"));
}

// The level start is recorded twice, by basic and then by cloud, and the four typed events once
// each by cloud, which makes six entries.
TEST_F(AnalyticsMgrTest, AllReachesBasicFirstAndRoutesTypedEvents) {
    MakeAnalytics(AnalyticsType::All);
    ASSERT_EQ(analytics->dicAnalytics.size(), 2u);
    analytics->Analytics_SendEvent_LevelStart("Game_8");
    analytics->Analytics_SendEvent_Custom(AnalyticsType::Cloud, "ad_inter_fail", {{"errormsg", "No fill"}});
    analytics->Analytics_SendEvent_Custom(AnalyticsType::Cloud, "ad_inter_load", {});
    analytics->Analytics_SendEvent_Ad("ad_show", "home", "");
    analytics->Analytics_SendEvent_Ad("ad_fail", "play", "timeout");
    auto events = Trace::OfKind("analytics");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0]["backend"], "basic");
    EXPECT_EQ(events[1]["backend"], "cloud");
    EXPECT_EQ(events[1]["event"], sdk::CloudAnalytics::EventLevelStart);
    EXPECT_EQ(Params(1), nlohmann::ordered_json({{sdk::CloudAnalytics::ParameterLevelName, "Game_8"}}));
    EXPECT_EQ(events[2]["event"], "ad_inter_fail");
    EXPECT_EQ(Params(2), nlohmann::ordered_json({{"errormsg", "No fill"}}));
    // An empty parameter list is recorded as an empty object, not as null.
    EXPECT_EQ(Params(3), nlohmann::ordered_json::object());
    // An empty error message is left out, so only the placement remains.
    EXPECT_EQ(Params(4), nlohmann::ordered_json({{"placement", "home"}}));
    // Comparing the text also fixes the key order, placement before errormsg.
    EXPECT_EQ(Params(5).dump(), R"({"placement":"play","errormsg":"timeout"})");
    for (size_t i = 2; i < events.size(); ++i) EXPECT_EQ(events[i]["backend"], "cloud");
}

// The level start still writes its log line before Initilize, but no back-end exists yet to record
// the event.
TEST_F(AnalyticsMgrTest, BeforeInitilizeEventsAreDroppedAndASecondCallChangesNothing) {
    analytics = &GameObject::Create("AnalyticsMgr").AddComponentWith<AnalyticsMgr>([](AnalyticsMgr& a) {
        a._currentType = AnalyticsType::Cloud;
    });
    analytics->Analytics_SendEvent_LevelStart("Game_1");
    EXPECT_EQ(Log::Count("Level Start: Game_1"), 1);
    EXPECT_TRUE(Trace::OfKind("analytics").empty());
    analytics->Initilize();
    // The type is changed between the calls so that a rebuild would show: it would add Basic and
    // bring the size to two. The size stays one, and the test logs a single warning.
    analytics->_currentType = AnalyticsType::All;
    analytics->Initilize();
    EXPECT_EQ(analytics->dicAnalytics.size(), 1u);
    EXPECT_NE(analytics->Get(AnalyticsType::Cloud), nullptr);
    EXPECT_EQ(analytics->Get(AnalyticsType::Basic), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

// The check's result reaches the manager only as frames run, hence PumpUntil. Success stores the
// default app instance; failure leaves app() null and logs one line.
TEST_F(AnalyticsMgrTest, CloudDependencyCheckStoresTheAppOrLogsOnTheMainThread) {
    MakeAnalytics(AnalyticsType::Cloud);
    auto* cloud = dynamic_cast<CloudAnalyticsMgr*>(analytics->Get(AnalyticsType::Cloud));
    ASSERT_NE(cloud, nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return cloud->app() != nullptr; }, 5));
    EXPECT_EQ(cloud->app(), sdk::CloudAnalytics::DefaultInstance());

    // A data folder where the analytics folder cannot be made.
    std::filesystem::remove_all(dataDir + "/analytics");
    // A plain file with the folder's name makes creating the folder fail. The temporary stream
    // closes at the end of the statement, before the check starts.
    std::ofstream(dataDir + "/analytics") << "not a folder";
    CloudAnalyticsMgr failing;
    // Clears the earlier lines so the counts below belong to the failing manager alone.
    Log::Clear();
    failing.Initilize();
    const std::string line = "Could not resolve all cloud analytics dependencies: 3";
    ASSERT_TRUE(test::PumpUntil([&] { return Log::Count(line) == 1; }, 5));
    EXPECT_EQ(failing.app(), nullptr);
    // Events are still accepted (their file cannot be written: one line, not one per event).
    failing.Analytics_SendEvent_Custom("e1", {});
    failing.Analytics_SendEvent_Custom("e2", {});
    // One error comes from the dependency check and one from the first failed write; the second
    // event adds none.
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
}

// Names match by exact case, so "cloud" falls back to Basic and logs the only error.
TEST_F(AnalyticsMgrTest, TypeFromSetting) {
    EXPECT_EQ(AnalyticsMgr::TypeFromSetting("Cloud"), AnalyticsType::Cloud);
    EXPECT_EQ(AnalyticsMgr::TypeFromSetting("Basic"), AnalyticsType::Basic);
    EXPECT_EQ(AnalyticsMgr::TypeFromSetting("All"), AnalyticsType::All);
    EXPECT_EQ(AnalyticsMgr::TypeFromSetting("cloud"), AnalyticsType::Basic);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace fb
