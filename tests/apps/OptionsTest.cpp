/*
 * Runs the option parser on made-up command lines and checks its result together with the stored
 * quality or the error text.
 */
#include "apps/fidgetbox/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fb {
namespace {

TEST(OptionsTest, QualityTakesATierOrAuto) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* quality;  // or the error
    } cases[] = {
        {{}, true, ""},  // none given: the stored choice applies
        {{"--quality", "low"}, true, "low"},
        {{"--quality", "auto"}, true, "auto"},
        {{"--quality", "high", "--stats"}, true, "high"},
        {{"--quality", "ultra"}, false, "--quality needs auto, low, medium or high"},
        {{"--quality"}, false, "--quality needs a value"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("fidgetbox")};
        // The pointers refer to strings held in cases, which outlive the call to Parse.
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        Options opt;
        std::string error;
        EXPECT_EQ(opt.Parse(static_cast<int>(argv.size()), argv.data(), error), c.ok) << error;
        // A refused line is judged by its error, an accepted one by its quality; with no arguments
        // that stays empty.
        EXPECT_EQ(c.ok ? opt.quality : error, c.quality);
    }
    EXPECT_NE(std::string(Options::Usage()).find("--quality TIER"), std::string::npos);
}

}  // namespace
}  // namespace fb
