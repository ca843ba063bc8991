/*
 * Checks the bounds, repeatability and spread of the random numbers. Each test sets the seed
 * first, so its draws are the same on every run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random/Random.h"

namespace fb {
namespace {

TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(2, 5));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(RandomTest, FloatRangeStaysWithinBothEndsAndSeedsRepeat) {
    Random::InitState(9);
    // Each starts at the opposite end, so the first draws replace them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::Range(0.0f, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    Random::InitState(42);
    float a = Random::value();
    int b = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(a, Random::value());
    EXPECT_EQ(b, Random::Range(0, 1000));
}

TEST(RandomTest, PointsOnTheUnitSphereHaveUnitLengthAndSpreadOut) {
    Random::InitState(3);
    Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        Vector3 p = Random::onUnitSphere();
        ASSERT_NEAR(p.magnitude(), 1.0f, 1e-4f);
        sum += p;
    }
    // Evenly spread directions nearly cancel out: the mean of 5000 has a length near 1/√5000,
    // about 0.014.
    EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f);
}

}  // namespace
}  // namespace fb
