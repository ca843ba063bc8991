#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {

enum class LightShadows { None, Soft };

/// The scene's key light: directional, shining along its transform's forward axis, with soft
/// shadows and a hemisphere ambient fill (sky colour from above, ground colour from below).
/// The renderer uses the first active one; a scene without one gets DefaultRig().
class Light : public Component {
    // A warm key and a cool sky fill: the soft, bright look of every toy.
    static constexpr float kShadowStrength = 0.7f, kAmbient = 0.4f;
    static constexpr Color kKey = Color::Hex(0xFFF7EE), kSky = Color::Hex(0xE2EBFF), kGround = Color::Hex(0xFFF0E4);

public:
    Color color = kKey;
    /// Multiplies color; 0..2 is sensible.
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    /// How dark full shadow is: 0 none, 1 no key light at all.
    float shadowStrength = kShadowStrength;
    /// Shadows reach this far from the camera, world units.
    float shadowDistance = 25.0f;
    Color ambientSky = kSky;
    Color ambientGround = kGround;
    /// Scales the ambient fill.
    float ambientIntensity = kAmbient;

    /// The first active light, or null.
    static Light* main();

    /// The values used when a scene has no light: pitched 55° down and turned 50° about y, so it
    /// comes from the upper left and shadows fall to the right, beside the objects.
    struct Rig {
        Vector3 direction;
        Color color;
        float intensity;
        LightShadows shadows;
        float shadowStrength;
        float shadowDistance;
        Color ambientSky, ambientGround;
        float ambientIntensity;
    };
    static Rig DefaultRig();
    /// This light's values.
    Rig rig() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    Transient<bool> listed_;
};

}  // namespace fb
