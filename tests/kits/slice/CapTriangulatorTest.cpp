/*
 * Checks the point-in-triangle tests in 3D and 2D, and the filling of flat outlines that may have
 * holes. Loops builds the input as Triangulate takes it, one array of points plus start offsets,
 * and Square supplies outlines in either winding. Area measures the output triangles with their
 * sign, so their sum can be held against a hand-computed area whose sign carries the winding of
 * the outer loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kits/slice/CapTriangulator.h"

namespace fb {
namespace {

struct InsideCase {
    const char* name;
    Vector3 p;
    bool inside;
};

// On an edge or a corner is inside; a hair outside is outside.
TEST(IsPointInsideTriangle, CountsEdgesAndCornersAsInside) {
    const Vector3 a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    // The long edge lies on x + y = 2, so {1, 1} is exactly on it, while {1.01, 1.01} sums to 2.02
    // and is just outside.
    const InsideCase cases[] = {
        {"interior", {0.5f, 0.5f, 0}, true},     {"on an edge", {1, 0, 0}, true},
        {"on the long edge", {1, 1, 0}, true},   {"at a corner", {2, 0, 0}, true},
        {"past a corner", {2.01f, 0, 0}, false}, {"beside the long edge", {1.01f, 1.01f, 0}, false},
        {"outside", {-0.5f, 0.5f, 0}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(IsPointInsideTriangle(k.p, a, b, c), k.inside);
        // The same seen along the other normal with the triangle turned round.
        EXPECT_EQ(IsPointInsideTriangle(k.p, a, c, b, Vector3::Cross(c - a, b - a)), k.inside);
        // The 2D form takes no normal, so both corner orders are tried to show that the winding
        // does not change the answer.
        EXPECT_EQ(IsPointInsideTriangle2D({k.p.x, k.p.y}, {a.x, a.y}, {b.x, b.y}, {c.x, c.y}), k.inside);
        EXPECT_EQ(IsPointInsideTriangle2D({k.p.x, k.p.y}, {a.x, a.y}, {c.x, c.y}, {b.x, b.y}), k.inside);
    }
}

// A triangle without area contains nothing, not even its own corners or points on its line.
TEST(IsPointInsideTriangle, DegenerateTriangleContainsNothing) {
    // Two ways to have no area: three distinct points on one line, and three corners in the same
    // place.
    const Vector3 line[3] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    const Vector3 point[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    for (const Vector3* t : {line, point})
        for (Vector3 p : {t[0], t[1], Vector3(0.5f, 0.5f, 0), Vector3(3, 0, 0)}) {
            EXPECT_FALSE(IsPointInsideTriangle(p, t[0], t[1], t[2]));
            // The corners' own cross product is zero here. Passing a usable normal shows that the
            // missing area alone is enough for a "no".
            EXPECT_FALSE(IsPointInsideTriangle(p, t[0], t[1], t[2], Vector3::forward()));
            EXPECT_FALSE(IsPointInsideTriangle2D({p.x, p.y}, {t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}));
        }
}

// Signed area of the triangle whose first index sits at t[i], positive when it winds
// counter-clockwise: (0, 0), (1, 0), (0, 1) gives 0.5, and swapping two corners gives -0.5.
double Area(const std::vector<CapPoint>& p, const std::vector<uint32_t>& t, size_t i) {
    CapPoint a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Loop i covers points[starts[i]] up to, but not including, points[starts[i + 1]]. The starts
// therefore begin with 0 and hold one entry more than there are loops: a ring of two squares gives
// {0, 4, 8}.
struct Loops {
    std::vector<CapPoint> points;
    std::vector<uint32_t> starts{0};
    Loops& Add(std::vector<CapPoint> loop) {
        points.insert(points.end(), loop.begin(), loop.end());
        starts.push_back(static_cast<uint32_t>(points.size()));
        return *this;
    }
};

// The side is 2h, so the area is 4h²: h = 2 gives the 16 used in the table below.
std::vector<CapPoint> Square(double cx, double cy, double h, bool ccw) {
    std::vector<CapPoint> s{{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
    if (!ccw) std::reverse(s.begin(), s.end());
    return s;
}

struct FillCase {
    const char* name;
    Loops loops;
    double area;
};

// Outer loops with holes, islands in holes, straight runs and reflex corners: the fill covers the
// area exactly, winds no triangle against its outer loop, and uses every point.
TEST(CapTriangulator, FillsLoopsAroundTheirHoles) {
    std::vector<CapPoint> straight{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    // A 5 by 3 block with two notches, each 1 wide and 2 deep, which gives the 15 - 4.
    std::vector<CapPoint> comb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                               {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // Holes wind against the loop around them, and an island inside a hole winds like the outer
    // loop again. The diamonds have diagonals of 4 and so an area of 8; the triangular holes cut
    // 0.25 out of them.
    FillCase cases[] = {
        {"square with midpoints", Loops().Add(straight), 4},
        {"comb", Loops().Add(comb), 15 - 4},
        {"ring", Loops().Add(Square(0, 0, 2, true)).Add(Square(0, 0, 1, false)), 16 - 4},
        {"two holes side by side",
         Loops().Add(Square(0, 0, 3, true)).Add(Square(-1.5, 0, 1, false)).Add(Square(1.5, 0, 1, false)), 36 - 8},
        {"island in a hole", Loops().Add(Square(0, 0, 3, true)).Add(Square(0, 0, 2, false)).Add(Square(0, 0, 1, true)),
         36 - 16 + 4},
        {"two separate pieces", Loops().Add(Square(-3, 0, 1, true)).Add(Square(3, 0, 1, true)), 8},
        {"ray from the hole meets a corner",
         Loops().Add({{0, -2}, {2, 0}, {0, 2}, {-2, 0}}).Add({{-0.5, 0.5}, {0, 0}, {-0.5, -0.5}}), 8 - 0.25},
        {"hole whose corner touches the outer loop",
         Loops().Add({{0, -2}, {2, 0}, {0, 2}, {-2, 0}}).Add({{-1, 1}, {0, 0}, {-1, 0.5}}), 8 - 0.25},
        {"clockwise ring", Loops().Add(Square(0, 0, 2, false)).Add(Square(0, 0, 1, true)), -(16 - 4)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapTriangulator tri;
        std::vector<uint32_t> out;
        tri.Triangulate(c.loops.points, c.loops.starts, out);
        ASSERT_EQ(out.size() % 3, 0u);
        double total = 0;
        for (size_t i = 0; i < out.size(); i += 3) {
            double a = Area(c.loops.points, out, i);
            // Multiplying by the expected area makes one check serve both windings; a triangle of
            // zero area passes.
            EXPECT_GE(a * c.area, 0) << "triangle " << i / 3 << " winds the wrong way";
            total += a;
        }
        EXPECT_NEAR(total, c.area, 1e-9);
        // Area alone would accept a square filled from its four corners with the midpoints left
        // out. Counting the distinct indices catches that: all 8 points must appear.
        std::set<uint32_t> used(out.begin(), out.end());
        EXPECT_EQ(used.size(), c.loops.points.size());
    }
}

}  // namespace
}  // namespace fb
