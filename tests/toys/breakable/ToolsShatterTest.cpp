#include <gtest/gtest.h>

#include "toys/breakable/ToolsShatter.h"

namespace fb::test {
namespace {

using Breakable::ToolsShatter;

// Points against the triangle (0,0,0) (2,0,0) (0,2,0), seen along its own normal, along a short
// normal on the same side, and along the opposite one.
TEST(ToolsShatter, InsideCountsEdgesAndCorners) {
    const Vector3 a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    const Vector3 own = Vector3::Cross(b - a, c - a);
    struct Case {
        const char* name;
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {
        {"interior", {0.5f, 0.5f, 0}, true},
        {"centroid", {2.0f / 3, 2.0f / 3, 0}, true},
        {"on edge 0-1", {1, 0, 0}, true},
        {"on edge 1-2", {1, 1, 0}, true},
        {"on edge 2-0", {0, 1, 0}, true},
        {"corner 0", a, true},
        {"corner 1", b, true},
        {"corner 2", c, true},
        {"interior, lifted off the plane", {0.5f, 0.5f, 3}, true},
        {"past a corner on an edge's line", {2.5f, 0, 0}, false},
        {"just outside the long edge", {1.01f, 1.01f, 0}, false},
        {"below edge 0-1", {1, -0.01f, 0}, false},
        {"left of edge 2-0", {-0.5f, 0.5f, 0}, false},
        {"far away", {10, 10, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ToolsShatter::IsPointInsideTriangle(k.p, a, b, c), k.inside);
        EXPECT_EQ(ToolsShatter::IsPointInsideTriangle(k.p, a, b, c, own), k.inside);
        EXPECT_EQ(ToolsShatter::IsPointInsideTriangle(k.p, a, b, c, Vector3::forward() * 0.01f), k.inside);
        // Seen from behind, at least one side test fails for every point, corners and edges too.
        EXPECT_FALSE(ToolsShatter::IsPointInsideTriangle(k.p, a, b, c, -own));
    }
}

// A triangle whose cross product is zero (or below the engine's vector equality) holds nothing.
TEST(ToolsShatter, DegenerateTrianglesHoldNothing) {
    struct Case {
        const char* name;
        Vector3 a, b, c;
    };
    const Case cases[] = {
        {"three equal corners", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {"two equal corners", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {"collinear", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}},
        {"sliver below the equality", {0, 0, 0}, {1, 0, 0}, {0, 1e-6f, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (Vector3 p : {k.a, k.b, k.c, (k.a + k.b) * 0.5f}) {
            EXPECT_FALSE(ToolsShatter::IsPointInsideTriangle(p, k.a, k.b, k.c));
            EXPECT_FALSE(ToolsShatter::IsPointInsideTriangle(p, k.a, k.b, k.c, Vector3::forward()));
        }
    }
}

}  // namespace
}  // namespace fb::test
