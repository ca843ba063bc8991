#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/random/Random.h"
#include "toys/cleaning/CleaningArt.h"
#include "toys/cleaning/VertexGrid.h"

namespace fb {
namespace {

using Game_16::VertexGrid;

std::vector<uint32_t> Scan(const std::vector<Vector3>& pts, Vector3 p, float r) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector3 d = pts[i] - p;
        // Nothing is nearer than a negative distance.
        if (r > 0.0f && d.x * d.x + d.y * d.y + d.z * d.z < r * r) out.push_back(static_cast<uint32_t>(i));
    }
    return out;
}

std::vector<uint32_t> Query(const VertexGrid& grid, Vector3 p, float r) {
    std::vector<uint32_t> out;
    grid.ForEachWithin(p, r, [&](uint32_t i) { out.push_back(i); });
    std::sort(out.begin(), out.end());
    return out;
}

struct Case {
    const char* what;
    Vector3 p;
    float r;
};

// Points: the cleaning surfaces themselves (flat and bulged) and a cloud that fills a box.
std::vector<std::vector<Vector3>> PointSets() {
    std::vector<std::vector<Vector3>> sets;
    for (auto s : {Game_16::CleaningArt::Surface::Tile, Game_16::CleaningArt::Surface::CarDoor})
        sets.push_back(Game_16::CleaningArt::SurfaceMesh(s, 96)->vertices());
    Random::InitState(7);
    std::vector<Vector3> cloud(3000);
    for (Vector3& v : cloud) v = {Random::Range(-2.0f, 2.0f), Random::Range(-1.0f, 1.0f), Random::Range(-0.5f, 0.5f)};
    sets.push_back(cloud);
    return sets;
}

TEST(VertexGridTest, FindsExactlyWhatAFullScanFinds) {
    const float w = Game_16::CleaningArt::kWidth, h = Game_16::CleaningArt::kHeight;
    const Case cases[] = {
        {"middle, a fingertip", {0.1f, 0.2f, 0.0f}, 0.24f},
        {"middle, tiny", {0.013f, -0.27f, 0.0f}, 0.01f},
        {"on a vertex, radius one grid step", {-0.5f * w, -0.5f * h, 0.0f}, w / 95.0f},
        {"corner", {0.5f * w, 0.5f * h, 0.0f}, 0.3f},
        {"edge, reaching in", {0.5f * w + 0.1f, 0.0f, 0.0f}, 0.25f},
        {"outside, just out of reach", {0.5f * w + 0.3f, 0.0f, 0.0f}, 0.29f},
        {"far outside", {50.0f, -40.0f, 3.0f}, 1.0f},
        {"in front of the surface", {0.0f, 0.0f, -0.2f}, 0.3f},
        {"behind, off the axis", {1.0f, 1.5f, 0.4f}, 0.6f},
        {"covers everything", {0.0f, 0.0f, 0.0f}, 1e6f},
        {"half the surface", {-0.5f * w, 0.0f, 0.0f}, 0.5f * w},
        {"zero radius", {0.0f, 0.0f, 0.0f}, 0.0f},
        {"negative radius", {0.0f, 0.0f, 0.0f}, -1.0f},
    };
    for (const auto& pts : PointSets()) {
        VertexGrid grid;
        grid.Build(pts);
        ASSERT_EQ(grid.size(), pts.size());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Query(grid, c.p, c.r), Scan(pts, c.p, c.r));
        }
        // Centred on every 37th point with a radius equal to a distance that occurs: the point at
        // exactly that distance is left out, as by the scan.
        for (size_t i = 0; i + 1 < pts.size(); i += 37) {
            const Vector3 d = pts[i + 1] - pts[i];
            const float r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            ASSERT_EQ(Query(grid, pts[i], r), Scan(pts, pts[i], r)) << "around point " << i;
        }
    }
}

TEST(VertexGridTest, OddInputsFindNothingOrStayCorrect) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    VertexGrid empty;
    empty.Build({});
    EXPECT_TRUE(Query(empty, {0, 0, 0}, 10.0f).empty());

    // All in one place: one cell, and the strict test still applies.
    const std::vector<Vector3> same(5, Vector3{1, 2, 3});
    VertexGrid one;
    one.Build(same);
    EXPECT_EQ(Query(one, {1, 2, 3}, 0.1f), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(Query(one, {1.2f, 2, 3}, 0.1f).empty());
    EXPECT_EQ(Query(one, {1.05f, 2, 3}, 0.1f).size(), 5u);

    // Points that are not numbers are never found; the others are.
    const std::vector<Vector3> mixed = {{0, 0, 0}, {nan, 0, 0}, {0.5f, 0, 0}, {inf, 0, 0}, {-0.5f, 0.1f, 0}};
    VertexGrid grid;
    grid.Build(mixed);
    EXPECT_EQ(grid.size(), 3u);
    EXPECT_EQ(Query(grid, {0, 0, 0}, 0.6f), (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_EQ(Query(grid, {0, 0, 0}, inf), (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_TRUE(Query(grid, {nan, 0, 0}, 1.0f).empty());
    EXPECT_TRUE(Query(grid, {0, 0, 0}, nan).empty());
    EXPECT_TRUE(Query(grid, {inf, 0, 0}, 1.0f).empty());
}

TEST(VertexGridTest, AFlatDenseSurfaceGetsOneLayerOfSmallCells) {
    VertexGrid grid;
    grid.Build(Game_16::CleaningArt::SurfaceMesh(Game_16::CleaningArt::Surface::Window, 256)->vertices());
    EXPECT_EQ(grid.dims(2), 1);
    // About four vertices a cell: a fingertip's query visits a few hundred cells' worth, not 65,536.
    const double perCell = 65536.0 / (static_cast<double>(grid.dims(0)) * grid.dims(1));
    EXPECT_GT(perCell, 2.5);
    EXPECT_LT(perCell, 6.0);
}

}  // namespace
}  // namespace fb
