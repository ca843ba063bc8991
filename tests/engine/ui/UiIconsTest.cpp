#include "UiFixture.h"
#include "engine/log/Log.h"
#include "engine/ui/UiIcons.h"

namespace fb::test {
namespace {

using UiIconsTest = EngineUiTest;

TEST_F(UiIconsTest, EveryIconIsWhiteWithSoftEdgesOnTransparentTexels) {
    const char* wanted[] = {"home",          "gear",   "speaker_on", "speaker_off", "vibration_on",
                            "vibration_off", "star",   "close",      "arrow_left",  "arrow_right",
                            "arrow_down",    "camera", "roundrect",  "circle",      "shadow"};
    EXPECT_EQ(UiIcons::Names().size(), std::size(wanted));
    for (const char* name : wanted) {
        SCOPED_TRACE(name);
        Sprite s = UiIcons::Get(name);
        ASSERT_TRUE(s);
        auto& px = s.texture->pixels();
        int solid = 0, soft = 0, clear = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            ASSERT_TRUE(px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255);
            int a = px[i + 3];
            solid += a == 255;
            soft += a > 0 && a < 255;
            clear += a == 0;
        }
        int n = static_cast<int>(px.size() / 4);
        EXPECT_GT(soft, 40);
        EXPECT_GT(clear, n / 20);  // a margin of transparent texels around the shape
        if (std::string(name) != "shadow") {
            EXPECT_GT(solid, n / 10);
        }
        // Texels at the border are clear, so clamped sampling never smears an edge.
        EXPECT_EQ(s.texture->GetPixel(0, 0).a, 0.0f);
    }
    EXPECT_TRUE(UiIcons::Get("roundrect").border.any());
}

TEST_F(UiIconsTest, IconsAreDistinctAndArrowsAreTurnedCopies) {
    auto alpha = [](const char* name, int x, int y) { return UiIcons::Get(name).texture->GetPixel(x, y).a; };
    const int S = UiIcons::kIconSize;
    int differ = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            EXPECT_NEAR(alpha("arrow_right", x, y), alpha("arrow_left", S - 1 - x, y), 1.5f / 255);
            EXPECT_NEAR(alpha("arrow_down", x, y), alpha("arrow_left", y, S - 1 - x), 1.5f / 255);
            differ += std::fabs(alpha("speaker_on", x, y) - alpha("speaker_off", x, y)) > 0.5f;
        }
    EXPECT_GT(differ, 500);
    // The left arrow's tip and wings are on the left, its tail alone on the right.
    EXPECT_GT(alpha("arrow_left", 28, 64), 0.9f);
    EXPECT_GT(alpha("arrow_left", 58, 92), 0.9f);
    EXPECT_LT(alpha("arrow_left", 98, 92), 0.1f);
    // The gear has a hole, the circle does not.
    EXPECT_EQ(alpha("gear", 64, 64), 0.0f);
    EXPECT_EQ(alpha("circle", 64, 64), 1.0f);
}

TEST_F(UiIconsTest, UnknownNamesGiveAnEmptySpriteAndOneLogLine) {
    EXPECT_FALSE(UiIcons::Get("rocket"));
    EXPECT_FALSE(UiIcons::Get("rocket"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_NE(Log::Lines().back().text.find("known icons: "), std::string::npos);
    // An image with the empty sprite is a plain colour.
    Image& img = Img("img", nullptr, {}, {50, 50});
    img.sprite = UiIcons::Get("rocket");
    Step();
    ASSERT_EQ(DrawList2D::Overlay().commands.size(), 1u);
    EXPECT_EQ(DrawList2D::Overlay().commands[0].texture, nullptr);
}

}  // namespace
}  // namespace fb::test
