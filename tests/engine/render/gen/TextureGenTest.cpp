/*
 * Checks the generated textures by properties instead of stored images: the same seed repeats the
 * pixels, opposite edges join, noise stays in range, and normals, counts and coverage match
 * numbers worked out by hand. One list of seeded generators feeds both the seed test and the seam
 * test, which pass each entry to the shared helpers ExpectDependsOnlyOnSeed and ExpectTiles. The
 * remaining tests read single pixels or count over the whole image. The fixture clears the log
 * first, because some tests expect an exact number of warnings.
 */
#include "engine/render/gen/TextureGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureChecks.h"

namespace fb::test {
namespace {

// Fixes the random state and empties the log before each test, so the warning counts below start
// from zero.
class TextureGenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        Log::SetSilent(true);
        Log::Clear();
    }
};

const Color kPink = Color::Hex(0xFFB8DE), kMint = Color::Hex(0xB8F0DC), kLilac = Color::Hex(0xD8C4FF);

struct SeededCase {
    const char* name;
    std::function<std::shared_ptr<Texture>(uint32_t seed)> make;
};

std::vector<SeededCase> SeededCases() {
    // Has to stay a compile-time constant, because the lambdas use it without capturing it. The
    // seed test passes 64 separately as the expected width and height, so both must change
    // together.
    const int s = 64;
    return {
        {"ValueNoise", [](uint32_t seed) { return TextureGen::ValueNoise(s, seed, kPink, kMint); }},
        {"PerlinNoise", [](uint32_t seed) { return TextureGen::PerlinNoise(s, seed, kPink, kMint); }},
        {"Fbm", [](uint32_t seed) { return TextureGen::Fbm(s, seed, kPink, kMint); }},
        {"Marble", [](uint32_t seed) { return TextureGen::Marble(s, seed, Color::white(), kLilac); }},
        {"Swirl", [](uint32_t seed) { return TextureGen::Swirl(s, seed, {kPink, kMint, kLilac}); }},
        {"PolkaDots", [](uint32_t seed) { return TextureGen::PolkaDots(s, kMint, kPink, 4, 0.3f, true, 0.3f, seed); }},
        {"Glitter", [](uint32_t seed) { return TextureGen::Glitter(s, seed, kLilac, 200); }},
        {"Wood", [](uint32_t seed) { return TextureGen::Wood(s, seed, Color::Hex(0xE8C9A0), Color::Hex(0xA8744A)); }},
    };
}

TEST_F(TextureGenTest, PatternsDependOnlyOnTheirSeed) {
    for (const SeededCase& c : SeededCases()) {
        SCOPED_TRACE(c.name);
        ExpectDependsOnlyOnSeed(c.make, 64);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(TextureGenTest, TileablePatternsShowNoSeamAtTheirEdges) {
    std::vector<SeededCase> cases = SeededCases();
    // Stripes ignores the seed, so it joins only this list: the seed test demands different pixels
    // for different seeds and would fail on it.
    cases.push_back({"Stripes", [](uint32_t) { return TextureGen::Stripes(64, kPink, kMint, 5, 2, 0.1f); }});
    for (const SeededCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The step from the last column or row back to the first may be at most three times the
        // mean step inside, plus 0.02.
        ExpectTiles(*c.make(5));
    }
}

TEST_F(TextureGenTest, NoiseStaysInRangeAndRepeatsWithItsPeriod) {
    for (int i = 0; i < 2000; ++i) {
        // Runs x from -50 to about 224 and y from -80 to about 502, so negative coordinates and
        // many lattice cells are covered.
        float x = i * 0.137f - 50, y = i * 0.291f - 80;
        float v = Noise::Value(x, y, 3), p = Noise::Perlin(x, y, 3), f = Noise::Fbm(x, y, 3, 5);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_GE(p, -1.0f);
        EXPECT_LE(p, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        // The shifts are whole periods, 8 = 2 * 4 in x and -12 = -2 * 6 in y, so the value must
        // come back. The tolerance allows for rounding in the larger coordinates.
        EXPECT_NEAR(Noise::Perlin(x, y, 3, 4, 6), Noise::Perlin(x + 8, y - 12, 3, 4, 6), 1e-4f);
        EXPECT_NEAR(Noise::Fbm(x, y, 3, 4, 5), Noise::Fbm(x + 5, y + 5, 3, 4, 5), 1e-4f);
    }
    EXPECT_FLOAT_EQ(Noise::Perlin(3.0f, -2.0f, 9), 0.0f);  // gradient noise is zero on the lattice
    Noise::Rng a(5), b(5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextBits(), b.NextBits());
    for (int i = 0; i < 1000; ++i) {
        // The upper end is excluded: only 2, 3 and 4 may come out. Next01 likewise never reaches
        // 1.
        int r = a.Range(2, 5);
        EXPECT_GE(r, 2);
        EXPECT_LT(r, 5);
        float f = a.Next01();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}

TEST_F(TextureGenTest, NormalMapsHoldUnitNormalsThatLeanAgainstTheSlope) {
    // Undoes the packing of a normal into a colour, mapping 0..1 back to -1..1.
    auto decode = [](Color c) { return Vector3(c.r * 2 - 1, c.g * 2 - 1, c.b * 2 - 1); };
    // Whole numbers of waves, 3 across u and 2 across v, so the height field itself has no jump at
    // the edges.
    auto bumps = TextureGen::NormalMap(64, 64, [](float u, float v) {
        return 0.5f + 0.25f * std::sin(6.2831853f * 3 * u) * std::cos(6.2831853f * 2 * v);
    }, 0.08f);
    auto fromTex = TextureGen::NormalMapFromHeight(*TextureGen::Fbm(64, 4, Color::black(), Color::white()), 0.05f);
    for (const auto& t : {bumps, fromTex}) {
        EXPECT_TRUE(t->isNormalMap);
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                Vector3 n = decode(t->GetPixel(x, y));
                EXPECT_NEAR(n.magnitude(), 1.0f, 0.02f);
                EXPECT_GT(n.z, 0.0f);
            }
    }
    // A ramp rising along +u tilts the normal towards -u; flat ground points straight out.
    auto ramp = TextureGen::NormalMap(16, 16, [](float u, float) { return u; }, 0.5f);
    // Read in the middle, well away from the edge where the ramp drops from 1 back to 0.
    Vector3 n = decode(ramp->GetPixel(8, 8));
    EXPECT_LT(n.x, -0.3f);
    EXPECT_NEAR(n.y, 0.0f, 0.01f);
    auto flat = TextureGen::NormalMapFromHeight(Texture(8, 8, Color(0.3f, 0.3f, 0.3f)), 1.0f);
    // Zero packs to 0.5, which is 127.5 of 255 and so falls between two byte values. It is stored
    // as 128, which decodes to about 0.004; the 0.01 allowed for n.y above leaves room for that.
    EXPECT_EQ(flat->GetPixel(3, 3), Color(128 / 255.0f, 128 / 255.0f, 1.0f, 1.0f));
    // The texture path reads the same slope as the function path.
    auto heights = std::make_shared<Texture>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Heights are taken at pixel centres, so x = 0 stands for u = 0.5 / 32, not 0.
            // Sampling at the pixel's edge would shift the wave by half a pixel against the
            // function path.
            float h = 0.5f + 0.4f * std::sin(6.2831853f * (x + 0.5f) / 32);
            heights->SetPixel(x, y, Color(h, h, h));
        }
    auto a = TextureGen::NormalMapFromHeight(*heights, 0.05f);
    auto b = TextureGen::NormalMap(32, 32, [](float u, float) { return 0.5f + 0.4f * std::sin(6.2831853f * u); }, 0.05f);
    for (int x = 0; x < 32; ++x) EXPECT_NEAR(decode(a->GetPixel(x, 5)).x, decode(b->GetPixel(x, 5)).x, 0.03f);
}

TEST_F(TextureGenTest, GeometricPatternsHaveTheRequestedCounts) {
    // Stripes: 2 * count colour changes along a row.
    auto stripes = TextureGen::Stripes(128, Color::black(), Color::white(), 6, 0, 0.0f);
    int changes = 0;
    // The modulo also compares the last pixel with the first, so a change that falls on the seam
    // is counted and the total comes to 2 * 6 = 12.
    for (int x = 0; x < 128; ++x)
        if ((stripes->GetPixel(x, 10).r > 0.5f) != (stripes->GetPixel((x + 1) % 128, 10).r > 0.5f)) ++changes;
    EXPECT_EQ(changes, 12);
    // Checker: alternate cells, the corner cell a.
    auto checker = TextureGen::Checker(64, Color::black(), Color::white(), 4);
    EXPECT_EQ(checker->GetPixel(3, 3), Color::black());
    EXPECT_EQ(checker->GetPixel(19, 3), Color::white());
    EXPECT_EQ(checker->GetPixel(19, 19), Color::black());
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 5) EXPECT_EQ(checker->GetPixel(x, y), checker->GetPixel((x + 32) % 64, y)) << "tiles";
    // Dots: coverage matches the dots' area.
    auto dots = TextureGen::PolkaDots(128, Color::black(), Color::white(), 4, 0.3f, false);
    double cover = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) cover += dots->GetPixel(x, y).r;
    // With white dots on black the mean red is the covered share. A radius of 0.3 of a cell covers
    // pi * 0.09, about 0.283, however many dots there are.
    EXPECT_NEAR(cover / (128 * 128), 3.14159 * 0.09, 0.01);
    // Gradient: ends at its stops, passes the middle stop, clamps instead of repeating.
    auto grad = TextureGen::Gradient(4, 64, {{1.0f, Color::white()}, {0.0f, Color::black()}, {0.5f, Color::red()}});
    EXPECT_NEAR(grad->GetPixel(0, 0).r, 0.0f, 0.03f);
    EXPECT_NEAR(grad->GetPixel(0, 63).g, 1.0f, 0.03f);
    EXPECT_NEAR(grad->GetPixel(0, 32).r, 1.0f, 0.03f);
    EXPECT_NEAR(grad->GetPixel(0, 32).g, 0.0f, 0.05f);
    EXPECT_EQ(grad->wrap, TextureWrap::Clamp);
    // An odd size has a true middle pixel, 16 of 0..32, which sits at the centre of the gradient.
    auto radial = TextureGen::Gradient(33, 33, {{0.0f, Color::white()}, {1.0f, Color::black()}}, GradientShape::Radial);
    EXPECT_GT(radial->GetPixel(16, 16).r, radial->GetPixel(0, 0).r + 0.8f);
}

TEST_F(TextureGenTest, GlitterSparklesStandOutFromItsBase) {
    // Glitter has highlights well above its base colour.
    Color base(0.3f, 0.3f, 0.4f);
    auto glitter = TextureGen::Glitter(128, 1, base, 300);
    int bright = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (glitter->GetPixel(x, y).r > 0.8f) ++bright;
    EXPECT_GT(bright, 100);
    // At most a quarter of the 16384 pixels may be bright, so the base colour still dominates.
    EXPECT_LT(bright, 128 * 128 / 4);
}

TEST_F(TextureGenTest, BadSizesAndEmptyInputsAreHandledWithAWarning) {
    auto t = TextureGen::Checker(-5, Color::black(), Color::white());
    EXPECT_EQ(t->width(), 1);
    auto swirl = TextureGen::Swirl(8, 1, {});
    EXPECT_EQ(swirl->GetPixel(2, 2), Color::white());
    auto grad = TextureGen::Gradient(4, 4, {});
    EXPECT_EQ(grad->GetPixel(1, 1), Color::white());
    // One warning for each of the three bad calls: the negative size, the empty colour list and
    // the empty stop list.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
}

}  // namespace
}  // namespace fb::test
