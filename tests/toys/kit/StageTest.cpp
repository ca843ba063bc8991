/*
 * Builds a stage from a definition and compares the resulting camera, background and light with
 * it. The default definition and an altered one go through the same checks, one after the other.
 * The main camera, current background and main light are looked up globally, so each stage is
 * taken down before the next is built.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "toys/kit/Stage.h"

namespace fb::test {
namespace {

class StageTest : public EngineTest {};

TEST_F(StageTest, EveryFieldOfTheDefinitionReachesTheScene) {
    // With the default alone, a builder that ignored its argument could still pass.
    StageDef changed = DefaultStageDef();
    changed.camera = {.position = {0, 16.6f, -4}, .lookAt = {0, 0, 0.15f}, .fieldOfView = 55};
    changed.background = {.top = Color::Hex(0xBFE6FF), .bottom = Color::Hex(0xE4F8EE), .glow = 0.2f};
    changed.light = {
        .angles = {38, 160, 0}, .shadowStrength = 0.7f, .ambientIntensity = 0.5f, .shadows = LightShadows::None};
    struct Case {
        const char* what;
        StageDef def;
    };
    const Case cases[] = {{"default", DefaultStageDef()}, {"changed", changed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StageDef& def = c.def;
        Stage stage = BuildStage(def);
        Step();
        EXPECT_EQ(Camera::main(), &stage.camera);
        const Transform& eye = stage.camera.transform();
        EXPECT_EQ(eye.position(), def.camera.position);
        // The angle ignores length, so the offset to the target needs no normalising; for the
        // altered camera it is (0, -16.6, 4.15).
        EXPECT_LT(Vector3::Angle(eye.forward(), def.camera.lookAt - def.camera.position), 0.01f);
        EXPECT_FLOAT_EQ(stage.camera.fieldOfView, def.camera.fieldOfView);

        EXPECT_EQ(SceneBackground::current(), &stage.background);
        EXPECT_EQ(stage.background.top, def.background.top);
        EXPECT_EQ(stage.background.bottom, def.background.bottom);
        EXPECT_FLOAT_EQ(stage.background.glow, def.background.glow);

        EXPECT_EQ(Light::main(), &stage.keyLight);
        Light::Rig rig = stage.keyLight.rig();
        // The light shines along its forward axis, so turning that axis by the defined angles
        // gives the expected direction.
        EXPECT_LT(Vector3::Angle(rig.direction, Quaternion::Euler(def.light.angles) * Vector3::forward()), 0.01f);
        EXPECT_FLOAT_EQ(rig.shadowStrength, def.light.shadowStrength);
        EXPECT_FLOAT_EQ(rig.ambientIntensity, def.light.ambientIntensity);
        EXPECT_EQ(rig.shadows, def.light.shadows);

        // The casts give the list one common pointer type, which the loop needs to deduce it. The
        // step afterwards lets the destruction take effect before the next stage.
        for (Component* part : {static_cast<Component*>(&stage.camera), static_cast<Component*>(&stage.background),
                                static_cast<Component*>(&stage.keyLight)})
            GameObject::Destroy(&part->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace fb::test
