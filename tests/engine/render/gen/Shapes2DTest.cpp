/*
 * Checks the outline tools of Shapes2D and the faster lookups of OutlineField against values
 * worked out separately: closed-form areas, mirrored points, brute-force scans over the edges.
 * Most tests build a list of shapes, run one operation over it and check properties that must hold
 * for each shape, so a failure is traced by the shape's name. Triangulations are judged by summing
 * triangle areas, cell layouts by clearance, spacing and order, and OutlineField by comparing its
 * answers with ScanDistance and ScanContains. The fixture resets the random generator and the log
 * before each test, which the checks on warning counts rely on.
 */
#include "engine/render/gen/Shapes2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace fb::test {
namespace {

// Starts each test from the same random state and an emptied log, so a warning count covers that
// test alone and does not depend on the order the tests run in.
class Shapes2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(99);
        Log::SetSilent(true);
        Log::Clear();
    }
};

constexpr float kPi = 3.14159265f;

// Half the cross product of pq and pr, so the sign tells the winding: positive for
// counter-clockwise, negative for a flipped triangle, zero for a degenerate one. The indices must
// refer to pts itself; with holes that means the outer points followed by the points of each hole.
float TriangleArea(const std::vector<Vector2>& pts, uint32_t a, uint32_t b, uint32_t c) {
    Vector2 p = pts[a], q = pts[b], r = pts[c];
    return 0.5f * ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
}

struct OutlineCase {
    const char* name;
    Outline outline;
    float area;  // expected, < 0: not checked
    // Relative to the area, not absolute: the circle's 0.01 allows about 0.031 around pi, room for
    // the area a polygon loses against the true circle.
    float tol;
};

// The expected areas are closed forms. Rounding a corner by r costs (1 - pi / 4) * r * r, so four
// corners with r = 0.5 take about 0.215 from the square's 4. The star is ten triangles with sides
// 1 and 0.5 around an angle of pi / 5, about 1.469 in all. Shapes given -1 have only their winding
// and triangulation checked.
std::vector<OutlineCase> Cases() {
    return {
        {"circle", Shapes2D::Circle(1.0f, 64), kPi, 0.01f},
        {"rounded square", Shapes2D::RoundedRect(2.0f, 2.0f, 0.5f, 12), 4.0f - (4.0f - kPi) * 0.25f, 0.005f},
        {"sharp rect", Shapes2D::RoundedRect(3.0f, 1.0f, 0.0f), 3.0f, 1e-5f},
        {"hexagon", Shapes2D::Hexagon(1.0f), 1.5f * std::sqrt(3.0f), 1e-4f},
        {"rounded hexagon", Shapes2D::Hexagon(1.0f, 0.2f), -1, 0},
        {"star", Shapes2D::Star(5, 1.0f, 0.5f), 5 * 0.5f * std::sin(kPi / 5), 1e-4f},
        {"rounded star", Shapes2D::Star(5, 1.0f, 0.45f, 0.1f), -1, 0},
        {"heart", Shapes2D::Heart(2.0f), -1, 0},
        {"flower", Shapes2D::Flower(6, 1.0f, 0.3f), -1, 0},
    };
}

TEST_F(Shapes2DTest, OutlinesRunCounterClockwiseAndTriangulateToTheirArea) {
    for (const OutlineCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        float area = Shapes2D::SignedArea(c.outline);
        EXPECT_GT(area, 0.0f);
        if (c.area > 0) {
            EXPECT_NEAR(area, c.area, c.area * c.tol);
        }
        EXPECT_EQ(Shapes2D::Cleaned(c.outline).size(), c.outline.size()) << "no repeated or collinear points";
        std::vector<uint32_t> tris = Shapes2D::Triangulate(c.outline);
        // Without holes, n points always cut into n - 2 triangles: a star of 10 points gives 8
        // triangles, 24 indices. This is an ASSERT because the loop below reads the indices in
        // threes.
        ASSERT_EQ(tris.size(), (c.outline.size() - 2) * 3);
        float sum = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            float a = TriangleArea(c.outline, tris[i], tris[i + 1], tris[i + 2]);
            // Each sign is checked as well as the sum, since a flipped triangle has negative area
            // and could cancel an overlap elsewhere.
            EXPECT_GT(a, 0.0f);
            sum += a;
        }
        EXPECT_NEAR(sum, area, area * 1e-4f) << "no overlaps, no gaps";
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(Shapes2DTest, HeartIsMirrorSymmetricAndSizedByItsLargerSide) {
    Outline heart = Shapes2D::Heart(3.0f);
    Vector2 lo, hi;
    Shapes2D::GetBounds(heart, lo, hi);
    EXPECT_NEAR(std::max(hi.x - lo.x, hi.y - lo.y), 3.0f, 1e-4f);
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lo.y + hi.y, 0.0f, 1e-4f);
    // Mirrors each point in the y axis and asks for its distance to the edge rather than for a
    // matching point, so the two halves need not have their points at the same heights.
    for (Vector2 p : heart) EXPECT_LT(Shapes2D::DistanceToEdge(heart, {-p.x, p.y}), 0.01f);
    // The notch is at the top middle: the centre line inside only up to below the lobes.
    EXPECT_TRUE(Shapes2D::Contains(heart, {0.0f, 0.0f}));
    // Just under the top of the bounds the centre line is already in the notch, while the next
    // check, 0.7 to the side, lands in a lobe.
    EXPECT_FALSE(Shapes2D::Contains(heart, {0.0f, hi.y - 0.05f}));
    EXPECT_TRUE(Shapes2D::Contains(heart, {0.7f, hi.y - 0.3f}));
}

TEST_F(Shapes2DTest, StarAndFlowerPointUpward) {
    Outline star = Shapes2D::Star(5, 1.0f, 0.4f);
    // Two points per tip, one outer and one inner, beginning with the tip straight up at (0, 1).
    EXPECT_EQ(star.size(), 10u);
    EXPECT_NEAR(star[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(star[0].y, 1.0f, 1e-6f);
    Outline flower = Shapes2D::Flower(5, 1.0f, 0.3f, 8);
    Vector2 lo, hi;
    Shapes2D::GetBounds(flower, lo, hi);
    EXPECT_NEAR(hi.y, 1.0f, 1e-3f);
    // Both start beyond the expected range of 0.7 to 1, so the first point replaces them. The
    // lower bound is the outer radius less the petal depth: 1 - 0.3 = 0.7.
    float minR = 10, maxR = 0;
    for (Vector2 p : flower) {
        minR = std::min(minR, p.magnitude());
        maxR = std::max(maxR, p.magnitude());
    }
    EXPECT_NEAR(minR, 0.7f, 1e-4f);
    EXPECT_NEAR(maxR, 1.0f, 1e-4f);
}

TEST_F(Shapes2DTest, TriangulationLeavesHolesOpen) {
    Outline outer = Shapes2D::Flower(6, 3.0f, 0.2f);
    std::vector<Vector2> centres{{0, 0}, {1.2f, 0.3f}, {-1.1f, 0.5f}, {0.2f, -1.3f}, {0.0f, 1.25f}};
    std::vector<Outline> holes = Shapes2D::CircleHoles(centres, 0.4f, 20);
    holes[1] = Shapes2D::Circle(0.4f, 20);  // holes may come either way round
    for (Vector2& p : holes[1]) p += centres[1];
    // Repeats the numbering Triangulate uses for its indices: outer points first, then each hole
    // in the order given. Changing the order of holes after this would make the indices point at
    // the wrong vertices.
    std::vector<Vector2> all(outer.begin(), outer.end());
    float expected = Shapes2D::SignedArea(outer);
    for (const Outline& h : holes) {
        all.insert(all.end(), h.begin(), h.end());
        // The sign of a hole's area depends on which way round it runs, and both ways occur here,
        // so only its size is subtracted.
        expected -= std::fabs(Shapes2D::SignedArea(h));
    }
    std::vector<uint32_t> tris = Shapes2D::Triangulate(outer, holes);
    float sum = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        float a = TriangleArea(all, tris[i], tris[i + 1], tris[i + 2]);
        EXPECT_GT(a, 0.0f);
        sum += a;
        for (Vector2 c : centres) {
            Vector2 p = all[tris[i]], q = all[tris[i + 1]], r = all[tris[i + 2]];
            // Positive when x lies to the left of the line from a1 to b1. A point left of all
            // three sides is strictly inside a counter-clockwise triangle; one exactly on a side
            // is not counted.
            auto side = [](Vector2 a1, Vector2 b1, Vector2 x) { return (b1.x - a1.x) * (x.y - a1.y) - (b1.y - a1.y) * (x.x - a1.x); };
            bool inside = side(p, q, c) > 0 && side(q, r, c) > 0 && side(r, p, c) > 0;
            EXPECT_FALSE(inside) << "a triangle covers a hole";
        }
    }
    // The centre test only catches triangles that cover the middle of a hole; one that cuts across
    // its rim shows up here as surplus area.
    EXPECT_NEAR(sum, expected, expected * 1e-4f);
    // Every point is used: each hole is stitched in, none was dropped.
    std::vector<int> used(all.size(), 0);
    for (uint32_t i : tris) used[i] = 1;
    EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0);
}

TEST_F(Shapes2DTest, CellLayoutsFitInsideAndKeepTheirSpacing) {
    struct Case {
        const char* name;
        Outline outline;
        // The spacing is the least distance between two cell centres, the clearance the least
        // distance from a centre to the outline.
        float spacing, clearance;
        CellGrid grid;
        int expected;  // < 0: not fixed
    };
    // The fixed count follows from the clearance: 10 by 6 less 1 on every side leaves 8 by 4,
    // which at spacing 2 holds 5 columns and 3 rows, 15 cells.
    std::vector<Case> cases{
        {"square grid in a rectangle", Shapes2D::RoundedRect(10.0f, 6.0f, 0.0f), 2.0f, 1.0f, CellGrid::Square, 15},
        {"hex grid in a rectangle", Shapes2D::RoundedRect(10.0f, 6.0f, 0.0f), 2.0f, 1.0f, CellGrid::Hex, -1},
        {"hex grid in a circle", Shapes2D::Circle(3.0f, 64), 1.0f, 0.5f, CellGrid::Hex, -1},
        {"square grid in a heart", Shapes2D::Heart(6.0f), 0.9f, 0.5f, CellGrid::Square, -1},
        {"hex grid in a star", Shapes2D::Star(5, 4.0f, 2.0f, 0.3f), 0.8f, 0.45f, CellGrid::Hex, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector2> cells = Shapes2D::LayoutCells(c.outline, c.spacing, c.clearance, c.grid);
        EXPECT_GE(cells.size(), 5u);
        if (c.expected >= 0) {
            EXPECT_EQ(static_cast<int>(cells.size()), c.expected);
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_TRUE(Shapes2D::Contains(c.outline, cells[i]));
            EXPECT_GE(Shapes2D::DistanceToEdge(c.outline, cells[i]), c.clearance - 1e-5f);
            for (size_t j = i + 1; j < cells.size(); ++j)
                EXPECT_GE(Vector2::Distance(cells[i], cells[j]), c.spacing - 1e-4f);
            if (i > 0) {
                // Reading order: rows from the top, left to right within a row.
                bool sameRow = std::fabs(cells[i].y - cells[i - 1].y) < 1e-4f;
                // A new row must lie strictly lower, and within a row x must strictly grow, so a
                // repeated cell fails as well.
                EXPECT_TRUE(sameRow ? cells[i].x > cells[i - 1].x : cells[i].y < cells[i - 1].y);
            }
        }
    }
    // A hex grid packs more cells than a square one at the same spacing.
    Outline circle = Shapes2D::Circle(4.0f, 64);
    EXPECT_GT(Shapes2D::LayoutCells(circle, 1.0f, 0.5f, CellGrid::Hex).size(),
              Shapes2D::LayoutCells(circle, 1.0f, 0.5f, CellGrid::Square).size());
    EXPECT_TRUE(Shapes2D::LayoutCells(circle, 0.0f, 0.5f, CellGrid::Hex).empty());
    // Counts the whole test: the zero spacing is the one bad input, so none of the layouts before
    // it may warn.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

// The slow answers an OutlineField has to give: every edge of every ring looked at.
float ScanDistance(const std::vector<Outline>& rings, Vector2 p) {
    // The largest float is the starting value, so it is also the answer when there are no rings.
    float d = std::numeric_limits<float>::max();
    for (const Outline& r : rings) d = std::min(d, Shapes2D::DistanceToEdge(r, p));
    return d;
}

// Each ring that contains the point flips the result. A point in the outer ring alone ends up
// true; one that is also in a hole is flipped twice and ends up false.
bool ScanContains(const std::vector<Outline>& rings, Vector2 p) {
    bool inside = false;
    for (const Outline& r : rings) inside = inside != Shapes2D::Contains(r, p);
    return inside;
}

TEST_F(Shapes2DTest, OutlineFieldGivesTheDistancesAndContainmentOfTheFullScan) {
    struct Case {
        const char* name;
        Outline outer;
        std::vector<Outline> holes;
    };
    Outline frame = Shapes2D::RoundedRect(8.0f, 5.0f, 0.0f);
    frame.insert(frame.begin() + 1, Vector2{0.0f, -2.0f});  // four long edges, two of them split
    const std::vector<Case> cases{
        {"circle", Shapes2D::Circle(2.0f, 64), {}},
        {"heart", Shapes2D::Heart(220.0f, 128), {}},
        {"sharp star", Shapes2D::Star(5, 3.0f, 1.2f), {}},
        {"rounded star", Shapes2D::Star(6, 3.0f, 1.6f, 0.3f), {}},
        {"rounded rect", Shapes2D::RoundedRect(6.0f, 3.0f, 0.8f, 10), {}},
        {"long edges", frame, {}},
        {"rect with two holes", Shapes2D::RoundedRect(8.0f, 5.0f, 1.0f),
         Shapes2D::CircleHoles({{-2.0f, 0.0f}, {2.0f, 0.5f}}, 1.0f, 24)},
        {"heart with a star hole", Shapes2D::Heart(6.0f), {Shapes2D::Star(5, 1.2f, 0.5f)}},
        {"off the origin", Shapes2D::Transformed(Shapes2D::Flower(6, 1.0f), {1, 1}, {500.0f, -300.0f}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Outline> rings{c.outer};
        rings.insert(rings.end(), c.holes.begin(), c.holes.end());
        const OutlineField field(c.outer, c.holes);
        Vector2 lo, hi;
        Shapes2D::GetBounds(c.outer, lo, hi);
        const Vector2 size = hi - lo;
        // The tolerance grows with the shape, since float rounding does too: the heart of size 220
        // gets 2.2e-4, a shape of size 6 gets 6e-6.
        const float extent = std::max(size.x, size.y), tol = extent * 1e-6f;

        // Points on a grid reaching past the bounds, on every corner, on every edge's middle and
        // just off it on both sides, and far away.
        std::vector<Vector2> points;
        // Gives 41 * 41 = 1681 points from 30% of the size before the lower bound to 30% past the
        // upper one, in steps of 4%.
        for (int j = 0; j <= 40; ++j)
            for (int i = 0; i <= 40; ++i) points.push_back(lo - size * 0.3f + Vector2{size.x * i, size.y * j} * (1.6f / 40));
        for (const Outline& r : rings)
            for (size_t k = 0; k < r.size(); ++k) {
                // The modulo joins the last point to the first, so the closing edge is sampled
                // too.
                Vector2 a = r[k], b = r[(k + 1) % r.size()], mid = (a + b) * 0.5f;
                // A perpendicular of the edge, scaled to 0.2% of the extent. That is twenty times
                // the band skipped below, so these points normally still get their side checked.
                Vector2 normal = Vector2{b.y - a.y, a.x - b.x}.normalized() * (extent * 0.002f);
                points.insert(points.end(), {a, mid, mid + normal, mid - normal});
            }
        for (Vector2 far : {Vector2{1, 0}, Vector2{-0.6f, 0.8f}, Vector2{0, -1}})
            points.push_back((lo + hi) * 0.5f + far * (extent * 50.0f));

        int checked = 0;
        for (Vector2 p : points) {
            float d = ScanDistance(rings, p);
            // ASSERT rather than EXPECT, so one wrong field stops at its first bad point instead
            // of reporting thousands.
            ASSERT_NEAR(field.Distance(p), d, tol) << "at " << p.x << ", " << p.y;
            // A capped query returns the cap once the edge is farther away, for a small cap and a
            // large one alike.
            for (float cap : {extent * 0.01f, extent * 0.2f})
                ASSERT_NEAR(field.Distance(p, cap), std::min(d, cap), tol) << "capped at " << cap << ", at " << p.x << ", " << p.y;
            // On an edge the side is rounding's choice; anywhere else it must agree.
            if (d <= extent * 1e-4f) continue;
            ASSERT_EQ(field.Contains(p), ScanContains(rings, p)) << "at " << p.x << ", " << p.y;
            ASSERT_NEAR(field.SignedDistance(p), ScanContains(rings, p) ? -d : d, tol);
            ++checked;
        }
        // Guards the skip above: if most points were passed over as lying on an edge, the side
        // checks would prove little.
        EXPECT_GT(checked, 1500);
    }
}

TEST_F(Shapes2DTest, OutlineFieldOfTooFewPointsStaysSound) {
    const OutlineField empty(Outline{});
    // With no edges there is nothing nearer than the cap, so the cap itself comes back.
    EXPECT_EQ(empty.Distance({1, 2}, 3.0f), 3.0f);
    EXPECT_FALSE(empty.Contains({0, 0}));
    // One point or one segment has a distance but encloses no area, so containment must be false
    // even at the segment's own end (0, 0).
    for (const Outline& few : {Outline{{1, 1}}, Outline{{0, 0}, {4, 0}}}) {
        const OutlineField field(few);
        for (Vector2 p : {Vector2{0, 0}, Vector2{2, 3}, Vector2{-5, 1}, Vector2{9, -2}}) {
            EXPECT_NEAR(field.Distance(p), Shapes2D::DistanceToEdge(few, p), 1e-5f);
            EXPECT_FALSE(field.Contains(p));
        }
    }
}

TEST_F(Shapes2DTest, RoundCornersCutEachCornerByTheArcArea) {
    Outline square = Shapes2D::RoundedRect(2.0f, 2.0f, 0.0f);
    Outline rounded = Shapes2D::RoundCorners(square, 0.4f, 32);
    EXPECT_NEAR(Shapes2D::SignedArea(rounded), 4.0f - (4.0f - kPi) * 0.16f, 1e-3f);
    // Concave corners round too: an L shape keeps its orientation and loses a little area at
    // the outer corners while gaining some in the inner one.
    Outline ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Outline soft = Shapes2D::RoundCorners(ell, 0.2f, 8);
    EXPECT_GT(Shapes2D::SignedArea(soft), 0.0f);
    // Five outer corners each lose (1 - pi / 4) * 0.04, about 0.0086, and the inner corner gains
    // as much, so 3 drops to about 2.966.
    EXPECT_NEAR(Shapes2D::SignedArea(soft), 3.0f - 5 * (1 - kPi / 4) * 0.04f + (1 - kPi / 4) * 0.04f, 2e-3f);
    // A radius larger than the edges allow is clamped: arcs never overlap.
    Outline tight = Shapes2D::RoundCorners(Shapes2D::RoundedRect(1.0f, 1.0f, 0.0f), 5.0f, 16);
    // On a unit square the radius can be at most half an edge, 0.5, which leaves a circle of area
    // pi / 4.
    EXPECT_NEAR(Shapes2D::SignedArea(tight), kPi * 0.25f, 0.01f);
}

}  // namespace
}  // namespace fb::test
