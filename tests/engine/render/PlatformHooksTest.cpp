#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fb
