#pragma once
// The machine's motor: a hum with a gear whine that runs while the rollers turn. Nobody asked for
// it with a tap, so it follows the sound setting frame by frame: silent while sound is off, back
// as soon as it is on.
#include "engine/scene/Component.h"

namespace fb {
class AudioSource;
}

namespace Game_12 {

class ShredMotor : public fb::Component {
public:
    /// Editor value: a looping source with the motor's clip.
    fb::Ref<fb::AudioSource> source;

    void Update() override;
    void OnDisable() override;
};

}  // namespace Game_12
