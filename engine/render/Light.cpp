/*
 * Keeps enabled lights in RenderList<Light>, from which main() picks, and packs a light's fields,
 * or fixed fallback values, into a Rig.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"

namespace fb {

Light* Light::main() {
    for (Light* l : RenderList<Light>::items())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

Light::Rig Light::DefaultRig() {
    return {Quaternion::Euler(55, 50, 0) * Vector3::forward(),
            kKey,
            1.0f,
            LightShadows::Soft,
            kShadowStrength,
            25.0f,
            kSky,
            kGround,
            kAmbient};
}

Light::Rig Light::rig() const {
    return {transform().forward(), color,      intensity,     shadows,         shadowStrength,
            shadowDistance,        ambientSky, ambientGround, ambientIntensity};
}

void Light::OnEnable() {
    RenderList<Light>::Add(this);
    listed_ = true;
}

void Light::OnDisable() {
    RenderList<Light>::Remove(this);
    listed_ = false;
}

Light::~Light() {
    // Still true when no OnDisable followed the last OnEnable; without this the list would keep a
    // pointer to a destroyed light.
    if (listed_) RenderList<Light>::Remove(this);
}

}  // namespace fb
