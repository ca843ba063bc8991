/*
 * Checks the two analytics backends by what they leave behind: files of JSON lines, trace entries
 * and a launch count kept in the data folder. The tests damage files by hand, restart the engine
 * on the same folder and read the results back. The dependency check answers from another thread,
 * so its results pass through atomics and the test waits for them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "sdk/analytics/BasicAnalytics.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using AnalyticsSdkTest = test::EngineTest;

TEST_F(AnalyticsSdkTest, EventsGoToTheirFilesAndTheTrace) {
    sdk::BasicAnalytics::CustomEvent("LevelStart", {{"LevelName", "Game_5"}});
    sdk::CloudAnalytics::LogEvent("ad_inter_fail", {{"errormsg", "No fill"}, {"second", "2"}});
    sdk::CloudAnalytics::LogEvent("ad_inter_load");

    auto basic = sdk::ReadEventFile("basic.jsonl");
    ASSERT_EQ(basic.size(), 1u);
    EXPECT_EQ(basic[0]["event"], "LevelStart");
    EXPECT_EQ(basic[0]["params"], nlohmann::ordered_json({{"LevelName", "Game_5"}}));
    EXPECT_TRUE(basic[0]["time"].is_number());
    auto cloud = sdk::ReadEventFile("cloud.jsonl");
    ASSERT_EQ(cloud.size(), 2u);
    EXPECT_EQ(cloud[0]["params"]["errormsg"], "No fill");
    // An event without parameters is written with an empty object, so readers find "params" in
    // either case.
    EXPECT_EQ(cloud[1]["params"], nlohmann::ordered_json::object());

    auto traced = Trace::OfKind("analytics");
    // Both backends write to the one trace, in the order of the calls.
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0]["backend"], "basic");
    EXPECT_EQ(traced[1]["backend"], "cloud");
    EXPECT_EQ(traced[1]["event"], "ad_inter_fail");
    // Parameters keep the order they were given in.
    EXPECT_EQ(traced[1]["params"].dump(), R"({"errormsg":"No fill","second":"2"})");
}

TEST_F(AnalyticsSdkTest, ACutLastLineIsSkippedByReadersAndDroppedByTheNextEvent) {
    // The folder has to exist first, because ofstream does not create directories.
    std::filesystem::create_directories(dataDir + "/analytics");
    // A full disk or a crash once left a line like this, and the next event was glued onto it.
    const char* cut = "{\"time\":1,\"event\":\"a\",\"params\":{}}\n{\"time\":2,\"ev";
    { std::ofstream(dataDir + "/analytics/cloud.jsonl") << cut; }
    auto before = sdk::ReadEventFile("cloud.jsonl");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]["event"], "a");
    // The writer has to remove the cut line before it appends. Otherwise "b" would join the broken
    // text and the reader would skip it too, leaving one event instead of two.
    sdk::CloudAnalytics::LogEvent("b");
    auto after = sdk::ReadEventFile("cloud.jsonl");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1]["event"], "b");
    // The repair is silent: not even a warning is logged.
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(AnalyticsSdkTest, LaunchesAreCountedOncePerRunAndPerDataFolder) {
    EXPECT_EQ(sdk::BasicAnalytics::LaunchCount(), 1);
    // Asking again within a run does not count as another launch.
    EXPECT_EQ(sdk::BasicAnalytics::LaunchCount(), 1);
    for (int expected : {2, 3}) {
        Engine::Shutdown();
        EngineConfig config;
        // The same folder as before; the count lives there, so this is what makes the restart a
        // second launch.
        config.dataDir = dataDir;
        Engine::Init(config);
        EXPECT_EQ(sdk::BasicAnalytics::LaunchCount(), expected);
    }
    // The count stops at the largest int instead of overflowing.
    for (int stored : {INT32_MAX - 1, INT32_MAX}) {
        // The engine is down while the file is replaced, so the next run starts from the stored
        // number. INT32_MAX - 1 is counted up to INT32_MAX, and INT32_MAX stays where it is.
        Engine::Shutdown();
        { std::ofstream(dataDir + "/analytics/launches.json") << "{\"launches\":" << stored << "}"; }
        EngineConfig config;
        config.dataDir = dataDir;
        Engine::Init(config);
        EXPECT_EQ(sdk::BasicAnalytics::LaunchCount(), INT32_MAX) << stored;
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    // An unreadable count is kept aside and counting starts again.
    Engine::Shutdown();
    { std::ofstream(dataDir + "/analytics/launches.json") << "{not json"; }
    EngineConfig config;
    config.dataDir = dataDir;
    Engine::Init(config);
    // Cleared after Init, so the one error expected below has to come from the LaunchCount call.
    Log::Clear();
    EXPECT_EQ(sdk::BasicAnalytics::LaunchCount(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    // Counts the files whose names start with the prefix: rfind with position 0 can only match at
    // the very start. One means the bad file was kept, and kept only once.
    int aside = 0;
    for (auto& f : std::filesystem::directory_iterator(dataDir + "/analytics"))
        aside += f.path().filename().string().rfind("launches.json.bad-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(AnalyticsSdkTest, DependencyCheckCallsBackOnAWorkerThread) {
    struct Case {
        bool blockFolder;
        sdk::DependencyStatus expected;
    } cases[] = {{false, sdk::DependencyStatus::Available}, {true, sdk::DependencyStatus::UnavailableMissing}};
    for (const Case& c : cases) {
        // Removes either a folder or the plain file that a blocked case puts in its place.
        std::filesystem::remove_all(dataDir + "/analytics");
        // A plain file of that name keeps the folder from being created. The unnamed stream closes
        // at the end of the statement, so the file is in place before the check starts.
        if (c.blockFolder) std::ofstream(dataDir + "/analytics") << "a file where the folder should be";
        // -1 means the callback has not run yet; the wait below ends once a status replaces it.
        std::atomic<int> status{-1};
        std::atomic<bool> onMain{true};
        const auto mainId = std::this_thread::get_id();
        sdk::CloudAnalytics::CheckAndFixDependenciesAsync([&](sdk::DependencyStatus s) {
            // Stored before status, because the main thread stops waiting as soon as status
            // changes and then reads onMain.
            onMain = std::this_thread::get_id() == mainId;
            status = static_cast<int>(s);
        });
        // The deadline turns a callback that never comes into a failed check instead of a hang.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (status < 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(status, static_cast<int>(c.expected));
        EXPECT_FALSE(onMain);
        std::filesystem::remove_all(dataDir + "/analytics");
    }
    EXPECT_EQ(sdk::CloudAnalytics::DefaultInstance(), sdk::CloudAnalytics::DefaultInstance());
}

}  // namespace
}  // namespace fb
