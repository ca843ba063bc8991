#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "toys/squishy/SquishyArt.h"

namespace Game_7::SquishyArt {
namespace {

using fb::Color;
using fb::Texture;
using fb::Vector3;

constexpr int kSize = 128;

// Mean tilt of a normal map's normals away from straight out, 0 for a flat map.
float MeanTilt(const Texture& normals) {
    double sum = 0;
    for (int y = 0; y < normals.height(); ++y)
        for (int x = 0; x < normals.width(); ++x) {
            Color c = normals.GetPixel(x, y);
            sum += std::hypot(c.r * 2 - 1, c.g * 2 - 1);
        }
    return static_cast<float>(sum / (normals.width() * normals.height()));
}

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Every look: two different faces in the look's own colours, an eye dark on both, and a relief
// that reads on every fabric.
TEST(SquishyArt, EveryLookPaintsBothFacesWithAVisibleRelief) {
    fb::Log::SetSilent(true);
    fb::Log::Clear();
    for (const LookRecipe& look : kLooks) {
        SCOPED_TRACE("fabric " + std::to_string(static_cast<int>(look.fabric)));
        auto happy = FigureTexture(look, Mood::Happy, kSize), grumpy = FigureTexture(look, Mood::Grumpy, kSize);
        ASSERT_EQ(happy->width(), kSize);
        EXPECT_NE(happy->pixels(), grumpy->pixels());
        // The eye to the left of the middle is ink on both faces; a highlight shines in the happy one.
        EXPECT_LT(Luma(happy->GetPixelBilinear(0.355f, 0.44f)), 0.35f);
        EXPECT_LT(Luma(grumpy->GetPixelBilinear(0.355f, 0.42f)), 0.35f);
        EXPECT_GT(Luma(happy->GetPixelBilinear(0.336f, 0.461f)), 0.85f);
        // Away from the face the fabric shows each figure's colour: the happy one warmer or cooler
        // as its recipe says.
        Color h = happy->GetPixelBilinear(0.5f, 0.12f), g = grumpy->GetPixelBilinear(0.5f, 0.12f);
        EXPECT_GT((h.r - g.r) * (look.happy.r - look.grumpy.r), 0.0f);
        for (Mood mood : {Mood::Happy, Mood::Grumpy}) {
            auto relief = FigureRelief(look, mood, kSize);
            EXPECT_TRUE(relief->isNormalMap);
            EXPECT_GT(MeanTilt(*relief), 0.08f);
            EXPECT_LT(MeanTilt(*relief), 0.7f);
        }
    }
    EXPECT_EQ(fb::Log::Count(fb::LogLevel::Warning), 0);
}

TEST(SquishyArt, LooksArePaintedTheSameEveryTime) {
    const LookRecipe& look = kLooks[1];
    EXPECT_EQ(FigureTexture(look, Mood::Grumpy, 64)->pixels(), FigureTexture(look, Mood::Grumpy, 64)->pixels());
    EXPECT_EQ(FigureRelief(look, Mood::Happy, 64)->pixels(), FigureRelief(look, Mood::Happy, 64)->pixels());
}

TEST(SquishyArt, TheFigureStandsOnItsBaseWithUVsInsideTheTexture) {
    auto mesh = FigureMesh();
    ASSERT_FALSE(mesh->vertices().empty());
    ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
    for (const auto& uv : mesh->uv()) {
        ASSERT_GE(uv.x, 0.0f);
        ASSERT_LE(uv.x, 1.0f);
        ASSERT_GE(uv.y, 0.0f);
        ASSERT_LE(uv.y, 1.0f);
    }
    for (const Vector3& v : mesh->vertices()) ASSERT_TRUE(std::isfinite(v.x + v.y + v.z));
    const auto& b = mesh->bounds();
    EXPECT_NEAR(b.min().y, -kFigureBase, 1e-3f);
    // The ears stand up behind the face, above the head's top.
    EXPECT_GT(b.max().y, 0.95f);
    EXPECT_GT(b.max().z, 0.4f);
}

TEST(SquishyArt, TheCushionIsTheSameFromAboveAndBelow) {
    auto mesh = BodyMesh();
    const auto& b = mesh->bounds();
    EXPECT_NEAR(b.max().y, kBodyHalfHeight, 1e-3f);
    EXPECT_NEAR(b.min().y, -kBodyHalfHeight, 1e-3f);
    EXPECT_NEAR(b.max().x, kBodyRadius, 1e-2f);
    EXPECT_TRUE(BodyRelief()->isNormalMap);
    EXPECT_EQ(BodyRelief(), BodyRelief()) << "made once";
}

TEST(SquishyArt, IconAndSwatchAreRoundedPicturesOpaqueInTheMiddle) {
    auto icon = PaintIcon(96);
    ASSERT_EQ(icon->width(), 96);
    EXPECT_LT(icon->GetPixel(0, 0).a, 0.1f);
    EXPECT_GT(icon->GetPixel(48, 48).a, 0.99f);
    auto swatch = Swatch(*FigureTexture(kLooks[0], Mood::Happy, 64), 64);
    EXPECT_LT(swatch->GetPixel(1, 1).a, 0.1f);
    EXPECT_GT(swatch->GetPixel(32, 32).a, 0.99f);
}

}  // namespace
}  // namespace Game_7::SquishyArt
