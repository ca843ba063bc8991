// The mug's mesh and texture layout, its glaze and the button pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "toys/painting/PaintingArt.h"

namespace fb::test {
namespace {

namespace Art = Game_13::PaintingArt;

class PaintingArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        Log::SetSilent(true);
        Log::Clear();
    }
};

bool InHandleStrip(Vector2 uv, const Art::MugLayout& L) {
    return uv.x >= L.handleU0 - 1e-5f && uv.x <= L.handleU1 + 1e-5f && uv.y >= L.handleV0 - 1e-5f &&
           uv.y <= L.handleV1 + 1e-5f;
}

// On the outer wall a step along u and a step along v cover the same length, at right angles:
// a round stamp on the texture is round on the mug.
TEST_F(PaintingArtTest, TheWallIsUnrolledEvenlySoStampsStayRound) {
    const auto mesh = Art::MugMesh();
    const Art::MugLayout L = Art::Layout();
    const auto& p = mesh->vertices();
    const auto& uv = mesh->uv();
    const auto& t = mesh->triangles();
    int checked = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const uint32_t a = t[i], b = t[i + 1], c = t[i + 2];
        const bool wall = [&] {
            for (uint32_t k : {a, b, c})
                if (InHandleStrip(uv[k], L) || uv[k].y < L.wallBottomV || uv[k].y > L.rimV) return false;
            return true;
        }();
        if (!wall) continue;
        // World vectors per unit of u and of v: e = Tu du + Tv dv for both edges.
        const Vector3 e1 = p[b] - p[a], e2 = p[c] - p[a];
        const Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        ASSERT_GT(std::fabs(det), 0.0f);
        const Vector3 tu = (e1 * d2.y - e2 * d1.y) * (1.0f / det), tv = (e2 * d1.x - e1 * d2.x) * (1.0f / det);
        const float want = 1.0f / L.uvPerUnit;
        ASSERT_NEAR(tu.magnitude(), want, want * 0.01f) << "triangle " << i / 3;
        ASSERT_NEAR(tv.magnitude(), want, want * 0.01f) << "triangle " << i / 3;
        ASSERT_NEAR(Vector3::Dot(tu.normalized(), tv.normalized()), 0.0f, 0.01f) << "triangle " << i / 3;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(PaintingArtTest, PartsHaveTheirOwnPlacesOnTheTexture) {
    const auto mesh = Art::MugMesh();
    const Art::MugLayout L = Art::Layout();
    ASSERT_LT(L.wallBottomV, L.rimV);
    ASSERT_LT(L.rimV, L.insideEndV);
    ASSERT_LT(L.insideEndV, L.handleV0);
    ASSERT_LE(L.handleV1, 1.0f);
    ASSERT_LE(L.handleU1, 1.0f);
    int handle = 0;
    for (size_t i = 0; i < mesh->uv().size(); ++i) {
        const Vector2 uv = mesh->uv()[i];
        ASSERT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "vertex " << i;
        const bool body = uv.y <= L.insideEndV + 1e-5f;
        ASSERT_TRUE(body != InHandleStrip(uv, L)) << "vertex " << i;
        handle += !body;
    }
    EXPECT_GT(handle, 500);
}

// Every triangle's front faces the way its normals point, and the normals are unit vectors.
TEST_F(PaintingArtTest, FacesPointOutwardWithUnitNormals) {
    const auto mesh = Art::MugMesh();
    const auto& p = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    ASSERT_EQ(n.size(), p.size());
    for (const Vector3& v : n) ASSERT_NEAR(v.magnitude(), 1.0f, 1e-4f);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 f = Vector3::Cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
        ASSERT_GT(f.magnitude(), 0.0f) << "triangle " << i / 3 << " has no area";
        ASSERT_GT(Vector3::Dot(f, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << "triangle " << i / 3;
    }
    // The mug as its measures say, the handle reaching out to the right.
    const Bounds& b = mesh->bounds();
    EXPECT_NEAR(b.min().y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max().y, Art::kMugHeight, 1e-4f);
    EXPECT_NEAR(b.min().x, -Art::kMugRadius, 1e-3f);
    EXPECT_GT(b.max().x, Art::kMugRadius + 0.4f);
}

TEST_F(PaintingArtTest, GlazeIsWarmWhiteWithABlueRim) {
    const int n = 256;
    const auto glaze = Art::GlazeTexture(n);
    const Art::MugLayout L = Art::Layout();
    auto at = [&](float u, float v) { return glaze->GetPixel(static_cast<int>(u * n), static_cast<int>(v * n)); };
    const Color wall = at(0.5f, (L.wallBottomV + L.rimV) * 0.5f);
    EXPECT_GT(wall.r, 0.95f);
    EXPECT_GT(wall.r, wall.b);  // warm
    const Color rim = at(0.5f, L.rimV + 0.01f);
    EXPECT_GT(rim.b, rim.r + 0.2f);
    EXPECT_EQ(glaze->pixels(), Art::GlazeTexture(n)->pixels());
}

TEST_F(PaintingArtTest, ButtonPicturesShowTheirChoice) {
    const int n = 64;
    for (uint32_t hex : Art::kPalette) {
        SCOPED_TRACE(hex);
        const Color want = Color::Hex(hex), got = Art::PaintDropIcon(want, n)->GetPixel(n / 2 + 6, n / 2 - 8);
        EXPECT_NEAR(got.r, want.r, 0.2f);
        EXPECT_NEAR(got.g, want.g, 0.2f);
        EXPECT_NEAR(got.b, want.b, 0.2f);
    }
    // The size dots grow; outside the face the pictures are clear.
    auto dark = [&](float fraction) {
        auto icon = Art::BrushSizeIcon(fraction, n);
        int count = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) count += icon->GetPixel(x, y).r < 0.5f;
        return count;
    };
    EXPECT_LT(dark(0.16f), dark(0.38f));
    EXPECT_LT(dark(0.38f), dark(0.6f));
    EXPECT_EQ(Art::EraserIcon(n)->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(Art::PaintIcon(n)->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace fb::test
