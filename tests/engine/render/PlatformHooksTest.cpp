#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backends/sdl/SdlPlatformHooks.h"

namespace fb {
namespace {

TEST(PlatformHooksTest, OnlyWellFormedLinksReachTheOpener) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/page?x=1&y=2", true},
        {"market://details?id=com.example.app", true},
        {"mailto:someone@example.org", true},
        {"", false},
        {"--help", false},  // would be an option of xdg-open
        {"-x https://example.org", false},
        {"example.org", false},  // no scheme
        {"://nothing", false},
        {"https://example.org/a b", false},          // spaces split nothing here, but are not a URL
        {"https://example.org/\n$(reboot)", false},  // control characters
        {"ht tp://x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

// The opener is found on PATH; a stand-in that exits with the given status plays the desktop's.
TEST(PlatformHooksTest, AnOpenerThatFindsNoProgramIsReportedOnceAndOneThatOpensIsNot) {
    std::string dir = std::filesystem::temp_directory_path() / ("fb_opener_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    for (int status : {0, 3}) {
        {
            std::ofstream script(dir + "/xdg-open");
            script << "#!/bin/sh\nexit " << status << "\n";
        }
        std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
        int failed = 0;
        ASSERT_TRUE(SpawnUrlOpener("https://example.org/", [&] { ++failed; }));
        // A failing child is waited for (up to 2 s); a succeeding one gets 0.2 s to show a fault.
        for (int i = 0; i < (status == 0 ? 40 : 400) && failed == 0; ++i) {
            ReapChildProcesses();
            usleep(5000);
        }
        ReapChildProcesses();
        EXPECT_EQ(failed, status == 0 ? 0 : 1) << "exit status " << status;
    }
    setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fb
