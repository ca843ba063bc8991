/*
 * Colour arithmetic by value, with alpha treated like the other channels by every operator.
 * Results are not clamped, so sums can pass 1 and differences can drop below 0; Lerp clamps only
 * t. WithAlpha changes opacity and leaves the rest alone.
 */
#pragma once
#include <cstdint>

#include "engine/math/Mathf.h"

namespace fb {

/// Four floats r, g, b, a in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB, the way designers write colours.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        // 0xFF8000 gives r = 255 / 255 = 1, g = 128 / 255 = 0.502 and b = 0. Bits above the low 24
        // are ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(Color o) const {
        // Squared difference, so channels match when they are less than 1e-5 apart.
        auto near = [](float p, float q) { return (p - q) * (p - q) < 1e-10f; };
        return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
    }
    bool operator!=(Color o) const { return !(*this == o); }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        // From clear() to white(), t = 0.25 gives 0.25 in all four channels.
        return x + (y - x) * t;
    }
};

}  // namespace fb
