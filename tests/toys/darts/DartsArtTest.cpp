#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipChecks.h"
#include "engine/audio/Synth.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "toys/darts/DartsArt.h"
#include "toys/kit/PopSounds.h"

namespace fb {
namespace {

namespace Art = Game_3::DartsArt;

using test::Crossings;
using test::Downmix;
using test::Energy90;
using test::Mono;
using test::Rms;

class DartsArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(5);
        Log::SetSilent(true);
        Log::Clear();
    }
};

enum class Tone { Black, Cream, Red, Green, White };

// The colour family of a texel, read from its hue (the sisal only shades it).
Tone ToneOf(Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi < 0.25f) return Tone::Black;
    if (hi - lo < 0.12f) return Tone::White;
    if (c.r > c.g * 1.6f && c.r > c.b * 1.6f) return Tone::Red;
    if (c.g > c.r * 1.5f && c.g > c.b * 1.2f) return Tone::Green;
    return Tone::Cream;
}

struct Spot {
    const char* name;
    float share;    // of the board's radius
    float degrees;  // clockwise from the top
    Tone tone;
};

// A tournament board: the 20 at the top is black with red rings, its neighbour 1 cream with green
// rings, red bull in a green outer bull, the numbers white on the black ring.
TEST_F(DartsArtTest, BoardTextureHasTheBoardsLayout) {
    auto tex = Art::BoardTexture(512);
    ASSERT_TRUE(tex);
    const Spot spots[] = {
        {"bull", 0.0f, 0.0f, Tone::Red},
        {"outer bull", 0.05f, 90.0f, Tone::Green},
        {"20, inner single", 0.3f, 0.0f, Tone::Black},
        {"20, treble", 0.458f, 0.0f, Tone::Red},
        {"20, outer single", 0.6f, 0.0f, Tone::Black},
        {"20, double", 0.738f, 2.0f, Tone::Red},
        {"1, inner single", 0.3f, 18.0f, Tone::Cream},
        {"1, treble", 0.458f, 18.0f, Tone::Green},
        {"1, double", 0.738f, 16.0f, Tone::Green},
        {"3 (bottom), single", 0.6f, 180.0f, Tone::Black},
        {"19, single", 0.6f, 198.0f, Tone::Cream},
        {"5 (left of 20), treble", 0.458f, 342.0f, Tone::Green},
        {"number ring between numbers", 0.93f, 9.0f, Tone::Black},
        {"the 1's stroke", 0.875f, 18.25f, Tone::White},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.name);
        const float a = s.degrees * Mathf::Deg2Rad;
        const float u = 0.5f + 0.5f * s.share * std::sin(a), v = 0.5f + 0.5f * s.share * std::cos(a);
        const Color c = tex->GetPixelBilinear(u, v);
        EXPECT_EQ(ToneOf(c), s.tone) << c.r << " " << c.g << " " << c.b;
    }
}

// The dart's parts join tip to tail: the point ends at the origin, everything else lies behind it
// along -z, within the dart's length, and nothing is out of shape.
TEST_F(DartsArtTest, DartPartsRunFromTheTipBackAlongMinusZ) {
    struct Part {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    } parts[] = {{"point", Art::PointMesh()},
                 {"barrel", Art::BarrelMesh()},
                 {"shaft", Art::ShaftMesh()},
                 {"flight", Art::FlightMesh()}};
    float front = -1e9f, back = 1e9f;
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.mesh);
        ASSERT_FALSE(p.mesh->vertices().empty());
        for (const Vector3& v : p.mesh->vertices()) ASSERT_TRUE(std::isfinite(v.x + v.y + v.z));
        const Bounds b = p.mesh->bounds();
        EXPECT_LE(b.max().z, 1e-4f);
        EXPECT_GE(b.min().z, -Art::kDartLength - 1e-3f);
        // Slim: no part is wider than a flight.
        EXPECT_LT(std::max(b.extents.x, b.extents.y), 0.5f);
        front = std::max(front, b.max().z);
        back = std::min(back, b.min().z);
    }
    EXPECT_NEAR(front, 0.0f, 1e-4f);
    EXPECT_NEAR(back, -Art::kDartLength, 1e-3f);
    // The point is the only part at the very tip.
    EXPECT_LT(Art::BarrelMesh()->bounds().max().z, -Art::kPointLength + 0.01f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

// The board's face looks at the player (-z) and its wire stands just in front of it.
TEST_F(DartsArtTest, BoardFacesThePlayerWithTheWireInFront) {
    auto face = Art::BoardFaceMesh(8.0f);
    for (const Vector3& n : face->normals()) EXPECT_EQ(n, Vector3::back());
    EXPECT_NEAR(face->bounds().extents.x, 8.0f, 1e-3f);
    auto wire = Art::WireMesh(8.0f);
    EXPECT_LE(wire->bounds().max().z, 1e-3f);
    EXPECT_LT(wire->bounds().min().z, -0.01f);
    EXPECT_LT(wire->bounds().extents.x, 8.0f * Art::kDoubleOut + 0.1f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

// The start-view picture: a rounded tile (clear corners) at any asked size, the bull of the board
// in its middle with the dart's point on it, its segments and rings in their places.
TEST_F(DartsArtTest, IconShowsTheBoardOnAClearCorneredTile) {
    struct Size {
        int asked, made;
    };
    const Size sizes[] = {{8, 16}, {48, 48}, {128, 128}, {4000, 1024}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.asked);
        auto icon = Art::PaintIcon(s.asked);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width(), s.made);
        EXPECT_EQ(icon->height(), s.made);
        // Below 48 pixels the rounded corner is too small to leave the corner texel fully clear.
        if (s.made < 48) continue;
        EXPECT_LT(icon->GetPixel(0, 0).a, 0.05f);
        EXPECT_LT(icon->GetPixel(s.made - 1, s.made - 1).a, 0.05f);
        EXPECT_GT(icon->GetPixel(s.made / 2, s.made / 2).a, 0.95f);
    }
    auto icon = Art::PaintIcon(256);
    EXPECT_EQ(ToneOf(icon->GetPixelBilinear(0.5f, 0.885f)), Tone::Black) << "the number ring above the 20";
    EXPECT_EQ(ToneOf(icon->GetPixelBilinear(0.5f, 0.5f)), Tone::White) << "the dart's point in the bull";
    EXPECT_EQ(ToneOf(icon->GetPixelBilinear(0.5f, 0.5f + 0.458f * 0.4f)), Tone::Red) << "the 20's treble";
    EXPECT_EQ(ToneOf(icon->GetPixelBilinear(0.5f, 0.5f - 0.3f * 0.4f)), Tone::Black) << "the 3's single";
}

// The hit is a knock, not a ring: most of its energy within a tenth of a second, and low, below a
// pop's pitch; the shaft's quiver keeps a faint tail going after that.
TEST_F(DartsArtTest, ThunkIsAShortLowKnockWithAFaintTail) {
    const Mono thunk = Downmix(*Synth::Make(Art::kThunk));
    const Mono pop = Downmix(*Synth::Make(PopSounds::kPop1));
    EXPECT_LT(Energy90(thunk), 0.1);
    EXPECT_LT(Crossings(thunk), Crossings(pop));
    const size_t tenth = thunk.s.size() * 10 / 42, late = thunk.s.size() * 20 / 42;
    EXPECT_GT(Rms(thunk.s, tenth, late), 1e-3) << "the quiver should still sound after the knock";
    EXPECT_LT(Rms(thunk.s, tenth, late), Rms(thunk.s, 0, tenth) * 0.3);
}

}  // namespace
}  // namespace fb
