/*
 * Builds a tween that reads and writes a canvas group's alpha through a Ref, so the tween may
 * outlive the group.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"

namespace fb::Tweens {

Tween& Fade(CanvasGroup& group, float end, float duration) {
    Ref<CanvasGroup> ref(&group);
    Tween& t = To([ref] { return ref ? ref->alpha : 0.0f; },
                  [ref](float a) {
                      if (CanvasGroup* g = ref.get()) g->alpha = a;
                  },
                  end, duration);
    t.SetTarget(&group);
    return t;
}

}  // namespace fb::Tweens
