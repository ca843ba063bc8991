// The slime looks: each comes from its seed alone, tiles, and has its own character.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/gen/TextureChecks.h"
#include "toys/slime/SlimeArt.h"

namespace fb::test {
namespace {

using Game_11::SlimeArt::SlimeStyle;
using Game_11::SlimeArt::SlimeTexture;

// Puts the shared random state and the log into the same condition before each test, so a result
// cannot hang on which test ran earlier.
class SlimeArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        Log::SetSilent(true);
        Log::Clear();
    }
};

TEST_F(SlimeArtTest, EveryLookDependsOnlyOnItsSeedAndTiles) {
    const struct {
        const char* name;
        SlimeStyle style;
    } cases[] = {{"PastelSwirl", SlimeStyle::PastelSwirl},
                 {"Glitter", SlimeStyle::Glitter},
                 {"Cloud", SlimeStyle::Cloud},
                 {"Galaxy", SlimeStyle::Galaxy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Style and size are fixed inside the lambda, leaving the seed as the one input the helper
        // can vary.
        ExpectDependsOnlyOnSeed([&](uint32_t seed) { return SlimeTexture(c.style, 64, seed); }, 64);
        ExpectTiles(*SlimeTexture(c.style, 64, 5));
    }
    // The log is cleared only in SetUp, so this covers the painting of all four styles.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(SlimeArtTest, LooksAreDistinct) {
    // Each slime style has its own character: mean brightness orders galaxy < glitter < cloud.
    auto mean = [](const Texture& t) {
        double s = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                Color c = t.GetPixel(x, y);
                // Plain channel average with alpha ignored: (0.9, 0.6, 0.6) counts as 0.7.
                s += (c.r + c.g + c.b) / 3;
            }
        return s / (t.width() * t.height());
    };
    // All four looks share size 64 and seed 3, so style alone accounts for a difference in
    // brightness.
    double galaxy = mean(*SlimeTexture(SlimeStyle::Galaxy, 64, 3));
    double glitterSlime = mean(*SlimeTexture(SlimeStyle::Glitter, 64, 3));
    double cloud = mean(*SlimeTexture(SlimeStyle::Cloud, 64, 3));
    double pastel = mean(*SlimeTexture(SlimeStyle::PastelSwirl, 64, 3));
    EXPECT_LT(galaxy, 0.35);
    EXPECT_LT(galaxy, glitterSlime);
    EXPECT_LT(glitterSlime, cloud);
    // Pastel has its own floor and no place in the ordering, so it may be lighter or darker than
    // cloud.
    EXPECT_GT(pastel, 0.7) << "pastel means light";
}

}  // namespace
}  // namespace fb::test
