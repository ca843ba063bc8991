#pragma once
// Presses the slime under every finger and plays the slime sound while it is pressed; also drives
// the master volume from the sound setting while the toy runs.
#include "engine/scene/Component.h"
#include "toys/kit/PointerPick.h"

namespace fb {
class AudioSource;
}

namespace Game_11 {

class Slime;

class SlimeInput : public fb::Component {
public:
    // Saved with the object.
    /// Press strength handed to Slime::AddDeformingForce.
    float force = 10.0f;
    /// World units above the touched surface, along the hit normal, where the press point lies.
    float forceOffset = 0.1f;
    /// Plays the slime sound while pressing (a looping clip keeps going while the finger stays).
    fb::Ref<fb::AudioSource> _audio;

    /// The sound-changed hook: runs while the setting still reads its old value, so the master
    /// volume goes to 0 when sound is being switched off and to 1 when it is being switched on.
    void OnSoundChange();

    void OnEnable() override;
    void Update() override;

private:
    void HandleInput();
    void PlaySound();
    void PauseSound();
    fb::Transient<bool> warnedNoCamera_;
    /// Quiet: a finger that slides off the slime onto anything else is ordinary play.
    fb::PointerPick<Slime> pick_;
};

}  // namespace Game_11
