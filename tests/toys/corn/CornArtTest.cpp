/*
 * Checks the generated art of the corn toy by measuring it: kernel placements against the ear's
 * outline, normals and colours of the meshes, and single texels of the painted icon. EarRadius,
 * with y running along the ear, ties the placement tests together, as both the ring positions and
 * the crown widths are held to it. The tests share no state and build no scene, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture.h"
#include "toys/corn/CornArt.h"

namespace fb::test {
namespace {

using namespace Game_19::CornArt;

TEST(CornArtTest, KernelsSitInRingsOnTheEarFacingOut) {
    const auto places = KernelPlaces();
    ASSERT_EQ(places.size(), static_cast<size_t>(kRows * kColumns));
    for (size_t i = 0; i < places.size(); ++i) {
        const KernelPlace& p = places[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(p.outward.magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(p.outward.y, 0.0f, 1e-6f);
        // The crown reaches the ear's outline at its height; rings go up the ear.
        Vector3 radial{p.position.x, 0, p.position.z};
        // The position is the kernel's centre, so half the depth leads from there to the crown:
        // with a depth of 0.2 the centre would lie 0.1 inside the outline.
        EXPECT_NEAR(radial.magnitude() + kKernelDepth * 0.5f, EarRadius(p.position.y), 5e-3f);
        EXPECT_GT(Vector3::Dot(radial, p.outward), 0.0f);
        // The integer division i / kColumns gives the ring, so places must be listed ring by ring:
        // ring 0 lies at -kHalfLength, ring kRows - 1 at +kHalfLength, with even gaps between.
        EXPECT_NEAR(p.position.y, -kHalfLength + (i / kColumns) * 2.0f * kHalfLength / (kRows - 1), 0.02f);
    }
    // The same ear every time.
    EXPECT_EQ(KernelPlaces()[37].position, places[37].position);
}

TEST(CornArtTest, EarNarrowsTowardsTheTipAndNeighboursDoNotOverlap) {
    EXPECT_GT(EarRadius(0.0f), EarRadius(kHalfLength));
    EXPECT_GT(EarRadius(kHalfLength), 0.5f * EarRadius(0.0f));
    // Past the slightly thinner base, it only narrows.
    for (float y = -kHalfLength + 0.7f; y < kHalfLength; y += 0.1f)
        EXPECT_GE(EarRadius(y - 0.1f) + 1e-5f, EarRadius(y));
    // The crowns of one ring, scaled as placed, fit round the ring without running into each other.
    const auto places = KernelPlaces();
    for (int row : {0, kRows / 2, kRows - 1}) {
        const KernelPlace& p = places[row * kColumns];
        const float circumference = 2.0f * 3.14159f * EarRadius(p.position.y);
        EXPECT_LT(kKernelWidth * p.scale.x * kColumns, circumference) << row;
    }
}

TEST(CornArtTest, HuskSheetsFaceAwayFromTheEar) {
    struct Case {
        const char* label;
        HuskDesc desc;
    };
    HuskDesc wrap;
    HuskDesc peeled;
    peeled.hug = false;
    peeled.length = -1.35f;
    peeled.flare = 0.8f;
    peeled.angle = 0.0f;
    const Case cases[] = {{"wrapped", wrap}, {"peeled back", peeled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto mesh = HuskMesh(c.desc);
        ASSERT_GT(mesh->vertexCount(), 0);
        // The loop below indexes normals by vertex, so a size mismatch has to stop the test here.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->colors().size(), mesh->vertices().size());
        int outward = 0;
        for (size_t i = 0; i < mesh->vertices().size(); ++i) {
            Vector3 v = mesh->vertices()[i];
            // Leaving out y measures only the turn away from the ear's axis; a vertex on the axis
            // gives 0 and does not count as outward.
            outward += Vector3::Dot(mesh->normals()[i], Vector3{v.x, 0, v.z}) > 0 ? 1 : 0;
        }
        // Up to a tenth may face elsewhere: of 200 vertices, more than 180 must point outward.
        EXPECT_GT(outward, mesh->vertexCount() * 9 / 10);
    }
}

TEST(CornArtTest, KernelCrownIsPaleAndFacesOut) {
    auto mesh = KernelMesh();
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& c = mesh->colors();
    ASSERT_EQ(c.size(), v.size());
    size_t crown = 0, back = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].z > v[crown].z) crown = i;
        if (v[i].z < v[back].z) back = i;
    }
    EXPECT_GT(n[crown].z, 0.5f);
    EXPECT_GT(c[crown].r + c[crown].g + c[crown].b, c[back].r + c[back].g + c[back].b);
}

TEST(CornArtTest, IconShowsAnEarOnItsCard) {
    auto icon = PaintIcon(128);
    ASSERT_EQ(icon->width(), 128);
    EXPECT_LT(icon->GetPixel(1, 1).a, 0.5f);  // rounded corner left clear
    Color middle = icon->GetPixel(64, 66);
    EXPECT_GT(middle.r, middle.b + 0.3f);  // golden kernels
    Color leaf = icon->GetPixel(26, 50);
    EXPECT_GT(leaf.g, leaf.r);
}

}  // namespace
}  // namespace fb::test
