#pragma once
// The stage every toy scene stands on: the main camera, the background gradient behind
// everything, and the key light with its ambient fill and shadows.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"

namespace fb {

class Camera;
class SceneBackground;

/// What BuildStage makes. Start from DefaultStageDef() and change what the toy needs.
struct StageDef {
    /// The main camera ("Main Camera", tagged "MainCamera").
    struct CameraDef {
        /// World position.
        Vector3 position;
        /// World point in the middle of the view.
        Vector3 lookAt;
        /// Vertical field of view, degrees.
        float fieldOfView;
    } camera;

    /// The gradient behind everything.
    struct BackgroundDef {
        Color top, bottom;
        /// A soft lighter glow in the upper middle, 0..1.
        float glow;
    } background;

    /// The key light: directional, shining along its forward axis.
    struct LightDef {
        /// Euler angles, degrees.
        Vector3 angles;
        /// How dark full shadow is: 0 none, 1 no key light at all.
        float shadowStrength;
        /// Scales the hemisphere ambient fill.
        float ambientIntensity;
        LightShadows shadows;
    } light;
};

/// The pop toys' look: a 40° lens, a lavender-to-pink gradient with a soft glow, a key light from
/// the upper left with light shadows and the engine's ambient fill. The camera stands 10 units in
/// front of the origin; every toy places it itself.
StageDef DefaultStageDef();

/// The parts BuildStage made, for the scene to wire up.
struct Stage {
    Camera& camera;
    SceneBackground& background;
    Light& keyLight;
};

/// Creates the camera, the background and the key light, in that order.
Stage BuildStage(const StageDef& def);

}  // namespace fb
