#include "toys/cleaning/SurfacePicker.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_16 {

void SurfacePicker::Show(int index) {
    if (index < 0 || index >= static_cast<int>(surfaces.size()) || !surfaces[index]) {
        Log::Warning("Cleaning has no surface " + std::to_string(index) + "; the shown one stays.");
        return;
    }
    if (index == shown_) return;
    const bool first = shown_ < 0;
    for (size_t i = 0; i < surfaces.size(); ++i)
        if (surfaces[i]) surfaces[i]->SetActive(static_cast<int>(i) == index);
    shown_ = index;
    if (first) return;  // the scene opens on its surface without a fanfare
    Transform& t = surfaces[index]->transform();
    // A quick tap back and forth restarts the spring instead of running two at once.
    TweenEngine::KillTarget(surfaces[index].get());
    t.SetLocalScale(Vector3::one() * 0.9f);
    Tweens::Scale(t, 1.0f, 0.32f).SetEase(Ease::OutBack).SetTarget(surfaces[index].get());
    if (audioSource && swapClip && Feedback::SoundOn()) audioSource->PlayOneShot(swapClip);
}

}  // namespace fb::Game_16
