/*
 * Holds the switch that hides the on-screen controls, and decides whether a button may react by
 * walking from its object up towards the root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace fb {

namespace {
bool controlsHidden = false;
}  // namespace

void CanvasGroup::SetControlsHidden(bool hidden) { controlsHidden = hidden; }
bool CanvasGroup::ControlsHidden() { return controlsHidden; }

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            // Checked before ignoreParentGroups: a group that ignores its parents can still refuse
            // for itself.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace fb
