/*
 * Checks how a texture rounds colour channels to bytes and when its version number moves, which is
 * how a change can be noticed without comparing pixels.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fb {
namespace {

// Scaling is by 255, so 0.25 gives 63.75 and becomes 64, while 0.0019 gives about 0.48 and becomes
// 0. Out-of-range values clamp and NaN becomes 0.
TEST(TextureTest, ChannelsBecomeTheNearestByteWithHalvesRoundedUp) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float channel;
        int byte;
    };
    const Case cases[] = {
        {0.0f, 0},     {1.0f, 255},   {-0.3f, 0},   {1.7f, 255},  {-inf, 0},
        {inf, 255},    {0.25f, 64},   {0.002f, 1},  {0.0019f, 0}, {0.5f, 128},  // 127.5 rounds up
        {std::nextafter(0.5f, 0.0f), 127}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Texture::ToByte(c.channel), c.byte) << "channel " << c.channel;
    // Every byte survives a write and a read.
    Texture t(16, 16);
    // The 256 texels hold one byte value each; b = 200 lands at x = 8, y = 12.
    for (int b = 0; b < 256; ++b) {
        t.SetPixel(b % 16, b / 16, Color(b / 255.0f, 0.0f, 1.0f - b / 255.0f, b / 255.0f));
        Color c = t.GetPixel(b % 16, b / 16);
        EXPECT_EQ(Texture::ToByte(c.r), b);
        EXPECT_EQ(c.a, b / 255.0f);
        EXPECT_EQ(Texture::ToByte(c.b), 255 - b);
    }
}

TEST(TextureTest, VersionMovesAfterEveryChangeAndOnlyThen) {
    Texture a(4, 4), b(4, 4);
    const uint64_t start = a.version();
    EXPECT_EQ(a.version(), start);
    a.SetPixel(1, 1, Color::black());
    a.SetPixel(2, 2, Color::black());
    const uint64_t painted = a.version();
    // Only growth is required, so two writes may move the version by one step or by two.
    EXPECT_GT(painted, start);
    EXPECT_EQ(a.version(), painted) << "reading does not move it";
    a.SetPixel(-1, 9, Color::black());  // outside: nothing changes
    EXPECT_EQ(a.version(), painted);
    a.MarkChanged();
    EXPECT_GT(a.version(), painted);
    b.SetPixel(0, 0, Color::black());
    EXPECT_NE(b.version(), a.version()) << "unique across textures";
    EXPECT_NE(b.version(), painted);
}

}  // namespace
}  // namespace fb
