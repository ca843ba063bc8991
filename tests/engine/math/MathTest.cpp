/*
 * Pins the conventions of the math types with small worked values: the order and direction of
 * rotations, angle ranges, depth after projection, plane signs, ray distances and rounding. Code
 * that depends on these conventions would change its results if one of them moved. Most
 * comparisons allow a small tolerance because the values are floats.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"

namespace fb {
namespace {

// Floats near 3 are about 2.4e-7 apart, so both offsets survive rounding and the comparison really
// sees them.
TEST(Vector3Test, EqualityUsesSquaredDistanceBelowOneE10) {
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3 + 5e-6f));   // 2.5e-11 apart (squared)
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3 + 2e-5f));   // 4e-10 apart
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(90, 90, 90);
    // The rightmost factor acts first. Followed through, right goes to up by the z turn, to
    // forward by the x turn, and back to right by the y turn.
    Quaternion manual = Quaternion::AngleAxis(90, Vector3::up()) * Quaternion::AngleAxis(90, Vector3::right()) *
                        Quaternion::AngleAxis(90, Vector3::forward());
    EXPECT_TRUE(q == manual);
    // The same, applied to one vector step by step: z turn first, then x, then y.
    Vector3 v = q * Vector3::right();
    Vector3 expected = Quaternion::AngleAxis(90, Vector3::up()) *
                       (Quaternion::AngleAxis(90, Vector3::right()) * (Quaternion::AngleAxis(90, Vector3::forward()) * Vector3::right()));
    EXPECT_EQ(v, expected);
}

TEST(QuaternionTest, PositiveTurnAboutXBringsTheNoseDown) {
    Vector3 nose = Quaternion::Euler(90, 0, 0) * Vector3::forward();
    EXPECT_NEAR(nose.y, -1.0f, 1e-5f);
    EXPECT_NEAR(nose.z, 0.0f, 1e-5f);
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vector3 in, out; } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // Compared as a difference of angles, so that 359.999 counts as close to 0.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.out[i]), 0.0f, 1e-2f) << "axis " << i << " of " << c.in.x << "," << c.in.y << "," << c.in.z;
        }
    }
    // Straight down folds z into y but keeps the rotation.
    Quaternion down = Quaternion::Euler(90, 30, 40);
    // At x = 90 the y and z turns share one axis, so (90, 30, 40) is the same rotation as (90,
    // 350, 0). That is why rotations are compared here, not angles.
    EXPECT_TRUE(Quaternion::Euler(down.eulerAngles()) == down);
}

TEST(QuaternionTest, LookRotationAndAngles) {
    Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 0));
    EXPECT_EQ(q * Vector3::forward(), Vector3(1, 0, 0));
    EXPECT_EQ(q * Vector3::up(), Vector3(0, 1, 0));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(Vector3::up(), Vector3(1, 1, 0)), 45.0f, 1e-3f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // From 0 to 350 the short way is 10 degrees backwards, so halfway is 355 and not 175.
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 350, 0), 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(half.eulerAngles().y, 355.0f), 0.0f, 1e-2f);  // the short way round
}

TEST(MatrixTest, TrsInverseAndProjection) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 50, 70), {2, 3, 4});
    Vector3 p{0.3f, -4, 7};
    EXPECT_EQ(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    Matrix4x4 proj = Matrix4x4::Perspective(60, 0.5f, 0.3f, 100);
    // Depth runs from -1 on the near plane at 0.3 to 1 on the far plane at 100, with positive z
    // ahead.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

TEST(PlaneTest, SidesDistancesAndRays) {
    Plane p(Vector3::up(), Vector3(0, 2, 0));
    // The distance is minus the dot product of normal and point, here -(1 * 2).
    EXPECT_FLOAT_EQ(p.distance, -2.0f);
    EXPECT_TRUE(p.GetSide({0, 3, 0}));
    EXPECT_FALSE(p.GetSide({0, 1, 0}));
    float enter = 0;
    EXPECT_TRUE(p.Raycast(Ray({0, 5, 0}, Vector3::down()), enter));
    EXPECT_FLOAT_EQ(enter, 3.0f);
    EXPECT_FALSE(p.Raycast(Ray({0, 5, 0}, Vector3::up()), enter));
}

TEST(BoundsTest, EncapsulateContainAndRay) {
    // Built from a centre and a full size, so it spans -1 to 1. Taking in x = 3 moves just that
    // side, and the ray from x = -5 still meets the box at -1, after 4 units.
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_TRUE(b.Contains({2.5f, 0, 0}));
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, Vector3::right()), d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 5, 0}, Vector3::right()), d));
}

TEST(MathfTest, RoundsHalvesToEven) {
    EXPECT_EQ(Mathf::RoundToInt(12.5f), 12);
    EXPECT_EQ(Mathf::RoundToInt(37.5f), 38);
    EXPECT_EQ(Mathf::RoundToInt(37.4f), 37);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
}

}  // namespace
}  // namespace fb
