// The bubble models: the popped twin keeps the bubble's vertices in order, and both deform cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/gen/MeshChecks.h"
#include "toys/bubble_wrap/BubbleWrapArt.h"

namespace fb::test {
namespace {

using namespace Game_21::BubbleWrapArt;

class BubbleWrapArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(4242);
        Log::SetSilent(true);
        Log::Clear();
    }
};

TEST_F(BubbleWrapArtTest, BubbleAndPoppedBubbleShareVerticesInOrder) {
    BubbleDesc d;
    auto whole = BubbleMesh(d);
    auto popped = PoppedBubbleMesh(d, 7);
    ExpectWellFormed(*whole, "whole");
    ExpectWellFormed(*popped, "popped");
    ASSERT_EQ(whole->vertexCount(), popped->vertexCount());
    EXPECT_EQ(whole->triangles(), popped->triangles());
    EXPECT_EQ(whole->uv().size(), popped->uv().size());
    EXPECT_EQ(BoundaryEdges(*whole), d.radialSegments);
    EXPECT_EQ(BoundaryEdges(*popped), d.radialSegments);
    float wholeTop = 0, poppedTop = 0;
    int wrinkled = 0;
    for (int i = 0; i < whole->vertexCount(); ++i) {
        Vector3 a = whole->vertices()[i], b = popped->vertices()[i];
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.z, b.z);
        if (std::hypot(a.x, a.z) >= d.radius - 1e-5f) {
            EXPECT_NEAR(a.y, b.y, 1e-6f) << "film and base ring stay";
        }
        if (std::fabs(b.y - a.y * d.flatten) > 1e-3f) ++wrinkled;
        wholeTop = std::max(wholeTop, a.y);
        poppedTop = std::max(poppedTop, b.y);
    }
    EXPECT_NEAR(wholeTop, d.height, 1e-5f);
    EXPECT_LT(poppedTop, d.height * (d.flatten + d.crinkle));
    EXPECT_GT(wrinkled, whole->vertexCount() / 4) << "the popped film is crinkled, not just squashed";

    // Every stage of the refill (a straight blend) keeps the surface sound.
    for (float k : {0.3f, 0.7f}) {
        auto blend = whole->Clone();
        std::vector<Vector3> mid(whole->vertices().size());
        for (size_t i = 0; i < mid.size(); ++i)
            mid[i] = Vector3::LerpUnclamped(popped->vertices()[i], whole->vertices()[i], k);
        blend->SetVertices(mid);
        blend->RecalculateNormals();
        ExpectWellFormed(*blend, "blend");
    }

    auto again = PoppedBubbleMesh(d, 7);
    auto other = PoppedBubbleMesh(d, 8);
    EXPECT_EQ(again->vertices(), popped->vertices());
    EXPECT_NE(other->vertices(), popped->vertices());
}

// The popped look, against the whole bubble (white vertex colours: the material as it is): the
// flat middle is a thinner film that dims what lies under it, darkest in its creases; a ring just
// inside the rim stays bright, and the film ring round the bubble keeps the whole bubble's look.
TEST_F(BubbleWrapArtTest, PoppedFilmIsDimmerThanTheBubbleInsideABrightRimRing) {
    BubbleDesc d;
    auto whole = BubbleMesh(d);
    auto popped = PoppedBubbleMesh(d, 5);
    ASSERT_EQ(popped->colors().size(), popped->vertices().size());
    ASSERT_EQ(whole->colors().size(), whole->vertices().size());
    for (const Color& c : whole->colors()) ASSERT_EQ(c, Color::white());
    // How much a vertex colour darkens the material drawn over a white card (0 for white).
    auto darkening = [](Color c) { return c.a * (1.0f - (c.r + c.g + c.b) / 3.0f); };
    float middleLeast = 1, middleMost = 0, middleThinnest = 1, ringLeast = 1;
    for (size_t i = 0; i < popped->vertices().size(); ++i) {
        Vector3 v = whole->vertices()[i];
        float rr = std::hypot(v.x, v.z) / d.radius;
        Color c = popped->colors()[i];
        if (rr >= 1.0f - 1e-5f) {
            EXPECT_EQ(c, Color::white()) << "film ring " << i;
        } else if (rr < 0.7f) {
            middleLeast = std::min(middleLeast, darkening(c));
            middleMost = std::max(middleMost, darkening(c));
            middleThinnest = std::min(middleThinnest, c.a);
        } else if (rr > 0.88f) {
            ringLeast = std::min(ringLeast, darkening(c));
        }
    }
    EXPECT_GT(middleLeast, 0.15f) << "all of the flat middle is dimmer than the bubble";
    EXPECT_GT(middleMost, middleLeast + 0.15f) << "creases darker than the film between them";
    EXPECT_LT(middleThinnest, 0.7f) << "a thin film: the card shows through";
    EXPECT_LT(ringLeast, 0.05f) << "a bright edge just inside the rim";
}

TEST_F(BubbleWrapArtTest, BubblesDeformWithoutSeamsAndCreaseOnlyAtTheFilm) {
    ExpectReadyForDeformation(*BubbleMesh(BubbleDesc{}), "bubble");
    ExpectReadyForDeformation(*PoppedBubbleMesh(BubbleDesc{}, 3), "popped");
    // The bubble's one crease, where the dome meets the film, is a real angle.
    auto bubble = BubbleMesh(BubbleDesc{});
    std::vector<int> id = WeldIds(bubble->vertices());
    std::map<int, int> firstOf;
    int pairs = 0;
    for (int i = 0; i < bubble->vertexCount(); ++i) {
        auto [it, fresh] = firstOf.emplace(id[i], i);
        if (fresh) continue;
        ++pairs;
        EXPECT_GT(Vector3::Angle(bubble->normals()[it->second], bubble->normals()[i]), 30.0f);
    }
    EXPECT_EQ(pairs, BubbleDesc{}.radialSegments);
}

}  // namespace
}  // namespace fb::test
