#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/render/RenderQuality.h"

namespace fb {
namespace {

constexpr double kBudget = 1.0 / 60.0;

TEST(RenderQualityTest, SoftwareRasterisersAreToldByTheirRendererName) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"SWR (LLVM 11.0.1, 256 bits)", true},
        {"Software Rasterizer", true},
        {"Apple Software Renderer", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(RenderQualityTest, HighIsTheFullPictureAndEachLowerTierCostsLess) {
    EXPECT_EQ(SettingsFor(QualityTier::High), (QualitySettings{4, 1024, 12, 1.0f}));
    const QualityTier order[] = {QualityTier::Low, QualityTier::Medium, QualityTier::High};
    for (int i = 0; i + 1 < 3; ++i) {
        QualitySettings lo = SettingsFor(order[i]), hi = SettingsFor(order[i + 1]);
        EXPECT_LE(lo.samples, hi.samples);
        EXPECT_LE(lo.shadowMapSize, hi.shadowMapSize);
        EXPECT_LE(lo.shadowTaps, hi.shadowTaps);
        EXPECT_LE(lo.resolutionScale, hi.resolutionScale);
        EXPECT_NE(lo, hi);
    }
    QualityTier parsed = QualityTier::Low;
    EXPECT_TRUE(ParseTier("medium", parsed));
    EXPECT_EQ(parsed, QualityTier::Medium);
    EXPECT_FALSE(ParseTier("auto", parsed));
    EXPECT_FALSE(ParseTier("High", parsed));
}

// Runs frames whose work depends on the current settings; returns how many times they changed.
int RunFrames(QualityGovernor& g, int frames, const std::function<double(const QualityGovernor&)>& work) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) {
        double w = work(g);
        changes += g.AddFrame(std::max(w, kBudget), w, kBudget) ? 1 : 0;
    }
    return changes;
}

TEST(RenderQualityTest, AutoStepsDownWhileSlowAndBackUpWhenFast) {
    QualityGovernor g = QualityGovernor::Auto(QualityTier::High);
    EXPECT_EQ(g.Describe(), "high (auto)");
    // Far too slow (25 fps): the first step comes after half a second, then down through every
    // tier to the smallest picture without shadows, one step per judgement.
    int frames = 0;
    while (frames < 100 && !g.AddFrame(0.040, 0.040, kBudget)) ++frames;
    EXPECT_EQ(frames + 1, 13);
    EXPECT_EQ(g.tier(), QualityTier::Medium);
    RunFrames(g, 20 * 25, [](const QualityGovernor&) { return 0.040; });
    EXPECT_EQ(g.tier(), QualityTier::Low);
    const float floor = g.settings().resolutionScale;
    EXPECT_LT(floor, SettingsFor(QualityTier::Low).resolutionScale);
    EXPECT_EQ(g.settings().shadowMapSize, 0);
    EXPECT_EQ(g.Describe(),
              "low at " + std::to_string(static_cast<int>(std::lround(floor * 100))) + "%, no shadows (auto)");
    // Fast again: back to high once the holds have passed.
    RunFrames(g, 60 * 60, [](const QualityGovernor&) { return 0.004; });
    EXPECT_EQ(g.tier(), QualityTier::High);
    EXPECT_EQ(g.settings(), SettingsFor(QualityTier::High));
    // A fixed tier is never moved.
    QualityGovernor fixed(QualityTier::Medium);
    EXPECT_EQ(RunFrames(fixed, 10 * 25, [](const QualityGovernor&) { return 0.040; }), 0);
    EXPECT_EQ(fixed.Describe(), "medium");
}

TEST(RenderQualityTest, OnASoftwareRasteriserAutoStartsSmallWithShadowsAndClimbsWhenFramesAllow) {
    QualityGovernor g = QualityGovernor::AutoOnSoftware();
    EXPECT_EQ(g.tier(), QualityTier::Low);
    EXPECT_GT(g.settings().shadowMapSize, 0);
    EXPECT_LT(g.settings().resolutionScale, SettingsFor(QualityTier::Low).resolutionScale);
    // Slow: the one step left takes the shadows.
    QualityGovernor slow = g;
    RunFrames(slow, 5 * 25, [](const QualityGovernor&) { return 0.040; });
    EXPECT_EQ(slow.settings().shadowMapSize, 0);
    // Cheap frames: up to the low tier's own picture and on.
    RunFrames(g, 30 * 60, [](const QualityGovernor&) { return 0.004; });
    EXPECT_GE(g.settings().resolutionScale, SettingsFor(QualityTier::Low).resolutionScale);
}

TEST(RenderQualityTest, AFrameRateAtTheBorderDoesNotFlipFlop) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(0.8, 1.2);
    struct Case {
        const char* name;
        // Work per frame at medium; high costs twice as much, so medium looks fast and high slow.
        double mediumWork;
    } cases[] = {
        {"medium just fast enough to try high", 0.5 * kBudget},
        {"medium at the slow threshold", QualityGovernor::kSlowShare * kBudget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualityGovernor g = QualityGovernor::Auto(QualityTier::High);
        auto work = [&](const QualityGovernor& q) {
            double w = c.mediumWork * (q.tier() == QualityTier::High ? 2.0 : q.tier() == QualityTier::Low ? 0.6 : 1.0);
            return w * jitter(rng);
        };
        // Ten minutes at 60 fps.
        int changes = RunFrames(g, 10 * 60 * 60, work);
        EXPECT_LE(changes, 4);
        EXPECT_NE(g.tier(), QualityTier::High);
    }
}

TEST(RenderQualityTest, UnderVsyncOnlyMissedFramesCount) {
    QualityGovernor g = QualityGovernor::Auto(QualityTier::High);
    // Every frame on the display's beat: the work is hidden in the wait and nothing moves.
    for (int i = 0; i < 10 * 60; ++i) EXPECT_FALSE(g.AddFrame(kBudget, -1, kBudget));
    // Every other beat missed: a step down within a couple of seconds, but never back up, as the
    // headroom cannot be seen.
    int missed = 0;
    while (missed < 120 && !g.AddFrame(2 * kBudget, -1, kBudget)) ++missed;
    EXPECT_LT(missed, 120);
    EXPECT_EQ(g.tier(), QualityTier::Medium);
    for (int i = 0; i < 60 * 60; ++i) EXPECT_FALSE(g.AddFrame(kBudget, -1, kBudget));
}

}  // namespace
}  // namespace fb
