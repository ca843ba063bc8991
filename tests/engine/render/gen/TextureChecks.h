#pragma once
// Checks shared by the texture tests: patterns come from their seed alone and tile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/random/Random.h"
#include "engine/render/Texture.h"

namespace fb::test {

/// Mean colour difference between a column (or row) and its neighbour.
inline double EdgeStep(const Texture& t, bool acrossU, int a, int b) {
    double sum = 0;
    int n = acrossU ? t.height() : t.width();
    for (int i = 0; i < n; ++i) {
        Color p = acrossU ? t.GetPixel(a, i) : t.GetPixel(i, a);
        Color q = acrossU ? t.GetPixel(b, i) : t.GetPixel(i, b);
        sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
    }
    return sum / n;
}

/// The same seed gives the same pixels whatever the app's generator did; another seed others.
inline void ExpectDependsOnlyOnSeed(const std::function<std::shared_ptr<Texture>(uint32_t seed)>& make, int size) {
    auto a = make(11);
    Random::InitState(123456);  // the app's generator must play no part
    Random::value();
    auto b = make(11);
    auto other = make(12);
    EXPECT_EQ(a->pixels(), b->pixels());
    EXPECT_NE(a->pixels(), other->pixels());
    EXPECT_EQ(a->width(), size);
    EXPECT_EQ(a->height(), size);
}

/// The wrap step (last to first) looks like any other step inside the image, both ways.
inline void ExpectTiles(const Texture& t) {
    for (bool acrossU : {true, false}) {
        const int n = acrossU ? t.width() : t.height();
        double inner = 0;
        for (int k = 0; k + 1 < n; ++k) inner += EdgeStep(t, acrossU, k, k + 1);
        inner /= n - 1;
        EXPECT_LE(EdgeStep(t, acrossU, n - 1, 0), inner * 3 + 0.02) << (acrossU ? "across u" : "across v");
    }
}

}  // namespace fb::test
