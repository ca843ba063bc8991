#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "toys/fidget_cube/IButtonFidget.h"

namespace fb::Game_22 {

/// A soft pad that vibrates the device every frame while it is held, humming and trembling.
class Game22_FidgetVibration : public IButtonFidget {
public:
    /// The pad is pressed.
    bool isCheck = false;

    // Editor values of the look and sound (they change no vibration), saved with the object.
    /// The pad's visible part: sunk a little and trembling while held. Optional.
    Ref<Transform> _visual;
    /// Hums while held, when the sound setting is on; its clip loops. Optional.
    Ref<AudioSource> audioSource;
    /// How far the held pad sinks into its face and how far it trembles, local units.
    float pressDepth = 0.05f, trembleSize = 0.012f;

    void OnAction() override;
    void OnDeAction() override;

protected:
    void Start() override;
    void Update() override;

private:
    Vector3 rest_;
    float phase_ = 0.0f;
};

}  // namespace fb::Game_22
