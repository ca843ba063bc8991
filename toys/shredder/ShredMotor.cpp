#include "toys/shredder/ShredMotor.h"

#include "engine/audio/AudioSource.h"
#include "toys/kit/Feedback.h"

using namespace fb;

namespace Game_12 {

void ShredMotor::Update() {
    // Without its clip yet (it is made on a worker) there is nothing to play.
    if (!source || !source->clip) return;
    const bool on = Feedback::SoundOn();
    if (on && !source->isPlaying())
        source->Play();
    else if (!on && source->isPlaying())
        source->Pause();
}

void ShredMotor::OnDisable() {
    if (source && source->isPlaying()) source->Pause();
}

}  // namespace Game_12
