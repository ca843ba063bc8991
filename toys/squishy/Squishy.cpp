/*
 * Toggles a figure between shown and tucked away by starting two tweens, tagged with its object,
 * towards absolute targets.
 */
#include "toys/squishy/Squishy.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

using namespace fb;

namespace Game_7 {

void Squishy::OnEnter() {
    IsInteractive = !IsInteractive;
    // Has to precede the new tweens, since they carry this same target.
    TweenEngine::KillTarget(&gameObject());
    const Vector3 scale = IsInteractive ? defaultScale : scaleHide;
    const float height = IsInteractive ? defaultPos.y : 0.0f;
    Tweens::Scale(transform(), scale, kSwapTime).SetTarget(&gameObject());
    Tweens::LocalMoveY(transform(), height, kSwapTime).SetTarget(&gameObject());
}

}  // namespace Game_7
