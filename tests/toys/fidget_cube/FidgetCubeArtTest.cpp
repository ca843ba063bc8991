// The fidget cube's art: every control stands on its face and reaches out of it, the panel sits on
// the flat of a face, the gear's teeth end at the radius the scene sizes its pick by, the icon
// shows three faces, and the clips sit where their controls need them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipChecks.h"
#include "engine/audio/Synth.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/gen/MeshChecks.h"
#include "toys/fidget_cube/FidgetCubeArt.h"

namespace fb::test {
namespace {

using namespace Game_22::FidgetCubeArt;

class FidgetCubeArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(22);
        Log::SetSilent(true);
        Log::Clear();
    }
};

TEST_F(FidgetCubeArtTest, ControlsStandOnTheirFaceAndReachOutOfIt) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        float minReach;  ///< at least this far out along +z
    };
    const Case cases[] = {
        {"collar", JoystickCollarMesh, 0.1f},
        {"stud", StudMesh, 0.04f},
        {"stick", JoystickStickMesh, kStickLength},
        {"gear", [] { return GearWheelMesh(Color::white(), Color::white()); }, 0.25f},
        {"lever", SwitchLeverMesh, 0.5f},
        {"slider knob", SliderKnobMesh, 0.3f},
        {"button ring", ButtonRingMesh, 0.05f},
        {"button cap", ButtonCapMesh, 0.15f},
        {"pad", [] { return PadMesh(Color::white(), Color::black()); }, 0.12f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        ASSERT_TRUE(mesh);
        ExpectWellFormed(*mesh, c.name);
        const Bounds b = mesh->bounds();
        EXPECT_GT(b.min().z, -0.03f) << "sinks into the face";
        EXPECT_GT(b.max().z, c.minReach);
        // Centred on its place on the face.
        EXPECT_NEAR(b.center.x, 0.0f, 0.05f);
        EXPECT_NEAR(b.center.y, 0.0f, 0.05f);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(FidgetCubeArtTest, BodyAndPanelFitTogether) {
    auto body = BodyMesh(), panel = PanelMesh();
    EXPECT_EQ(body->bounds().size(), Vector3(kCubeSize, kCubeSize, kCubeSize));
    EXPECT_GT(SignedVolume(*body), 0.0);
    const Bounds p = panel->bounds();
    EXPECT_NEAR(p.max().z, 0.0f, 1e-4f) << "the controls stand on the panel's top";
    EXPECT_NEAR(p.min().z, -2.0f * kPanelThickness, 1e-4f);
    // Within the flat of a face, so its edge does not hang over the body's rounded edges.
    EXPECT_LT(p.size().x, kCubeSize - 2.0f * 0.4f);
    EXPECT_EQ(p.size().x, p.size().y);
}

TEST_F(FidgetCubeArtTest, GearTeethEndAtItsRadiusAndTheHubStandsOut) {
    auto gear = GearWheelMesh(Color::Hex(0xFF0000), Color::Hex(0x0000FF));
    float outer = 0, hubOuter = 0;
    for (size_t i = 0; i < gear->vertices().size(); ++i) {
        const Vector3 v = gear->vertices()[i];
        const float r = std::sqrt(v.x * v.x + v.y * v.y);
        outer = std::max(outer, r);
        if (gear->colors()[i].b > 0.5f) hubOuter = std::max(hubOuter, v.z);
    }
    EXPECT_NEAR(outer, kGearRadius, 0.01f);
    // The hub (blue here) rises above the wheel's slab so the finger finds the middle.
    EXPECT_GT(hubOuter, 0.3f);
}

TEST_F(FidgetCubeArtTest, IconShowsThreeFacesOnAClearTile) {
    auto icon = PaintIcon(128);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 128);
    EXPECT_LT(icon->GetPixel(0, 0).a, 0.05f) << "the tile's corners are rounded off";
    // The left, right and top faces, each a colour of its own.
    const Color left = icon->GetPixel(38, 50), right = icon->GetPixel(90, 40), top = icon->GetPixel(64, 90);
    for (Color c : {left, right, top}) EXPECT_GT(c.a, 0.95f);
    auto differ = [](Color a, Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f;
    };
    EXPECT_TRUE(differ(left, right));
    EXPECT_TRUE(differ(left, top));
    EXPECT_TRUE(differ(right, top));
}

TEST_F(FidgetCubeArtTest, ClicksAreShortTheSwitchGoesBackLowerAndThePadHumsLow) {
    auto mono = [](const ClipDef& d) { return Downmix(*Synth::Make(d)); };
    for (const ClipDef* d : {&kSwitchOn, &kSwitchOff, &kButtonClick, &kJoystickTick, &kSliderSnap}) {
        SCOPED_TRACE(d->name);
        EXPECT_FALSE(d->IsLoop());
        EXPECT_LT(Energy90(mono(*d)), 0.09) << "a click that drags on blurs the next one";
    }
    EXPECT_LT(Crossings(mono(kSwitchOff)), Crossings(mono(kSwitchOn)));
    EXPECT_TRUE(kGearRatchetLoop.IsLoop());
    EXPECT_TRUE(kPadBuzzLoop.IsLoop());
    EXPECT_LT(Crossings(mono(kPadBuzzLoop)), Crossings(mono(kGearRatchetLoop)));
}

}  // namespace
}  // namespace fb::test
