#pragma once
#include "engine/tween/Tween.h"

namespace fb {

class CanvasGroup;

namespace Tweens {
/// The group's alpha from its current value to `end`; stops quietly if the group goes away.
Tween& Fade(CanvasGroup& group, float end, float duration);
}  // namespace Tweens

}  // namespace fb
