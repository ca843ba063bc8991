/*
 * Logs one line of each severity under each console level, with standard error captured, and
 * compares the printed text with what Log and Trace stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace fb {
namespace {

// What reaches standard error at each console level; the trace and the line store get every line.
TEST(LogTest, TheConsoleShowsLinesFromItsLevelUpAndTheTraceGetsThemAll) {
    struct Case {
        LogLevel lowest;
        bool info, warning, error;
    } cases[] = {
        {LogLevel::Info, true, true, true},
        {LogLevel::Warning, false, true, true},
        {LogLevel::Error, false, false, true},
    };
    Log::SetSilent(false);
    Trace::SetCapture(true);
    for (const Case& c : cases) {
        // Both stores are emptied for each case, so the expected count of 3 belongs to this case
        // alone.
        Log::Clear();
        Trace::ClearCaptured();
        Log::SetConsoleLevel(c.lowest);
        testing::internal::CaptureStderr();
        Log::Info("all is well");
        Log::Warning("something is odd");
        Log::Error("something broke");
        std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(console.find("[info] all is well") != std::string::npos, c.info) << console;
        EXPECT_EQ(console.find("[warning] something is odd") != std::string::npos, c.warning) << console;
        EXPECT_EQ(console.find("[error] something broke") != std::string::npos, c.error) << console;
        EXPECT_EQ(Log::Lines().size(), 3u);
        EXPECT_EQ(Trace::OfKind("log").size(), 3u);
    }
    // These settings are reached through static calls and outlive the test, and no fixture resets
    // them here, so they are set back by hand for the tests that follow.
    Log::SetConsoleLevel(LogLevel::Info);
    Log::SetSilent(true);
    Trace::SetCapture(false);
    Trace::ClearCaptured();
    Log::Clear();
}

}  // namespace
}  // namespace fb
