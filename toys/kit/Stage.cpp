/*
 * Turns a plain description into a camera, a background and a light, each on its own object.
 * Callers edit the default description before building. The result holds references, so it is
 * usable only while those components exist.
 */
#include "toys/kit/Stage.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace fb {

StageDef DefaultStageDef() {
    // StageDef's floats have no initialisers, so a group left out here would hold indeterminate
    // values.
    StageDef def;
    def.camera = {.position = {0, 0, -10}, .lookAt = {0, 0, 0}, .fieldOfView = 40};
    def.background = {.top = Color::Hex(0xD9CCFF), .bottom = Color::Hex(0xFFE1EE), .glow = 0.45f};
    def.light = {
        .angles = {55, 50, 0}, .shadowStrength = 0.45f, .ambientIntensity = 0.4f, .shadows = LightShadows::Soft};
    return def;
}

Stage BuildStage(const StageDef& def) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition(def.camera.position);
    // Aimed after placing, because the direction depends on the position: from (0, 0, -10) to the
    // origin is along +z.
    cam.transform().LookAt(def.camera.lookAt);
    Camera& camera = cam.AddComponentWith<Camera>([&](Camera& c) { c.fieldOfView = def.camera.fieldOfView; });

    GameObject& sky = GameObject::Create("Background");
    SceneBackground& background = sky.AddComponentWith<SceneBackground>([&](SceneBackground& b) {
        b.top = def.background.top;
        b.bottom = def.background.bottom;
        b.glow = def.background.glow;
    });

    GameObject& sun = GameObject::Create("Key Light");
    sun.transform().SetEulerAngles(def.light.angles);
    Light& light = sun.AddComponentWith<Light>([&](Light& l) {
        l.shadowStrength = def.light.shadowStrength;
        l.ambientIntensity = def.light.ambientIntensity;
        l.shadows = def.light.shadows;
    });
    return {camera, background, light};
}

}  // namespace fb
