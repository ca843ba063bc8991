#pragma once
#include "engine/ui/UIBehaviour.h"

namespace fb {

class GameObject;

/// Opacity and input switches for an object and everything under it.
class CanvasGroup : public UIBehaviour {
public:
    CanvasGroup() : UIBehaviour(Kind::CanvasGroup) {}

    /// Multiplies the alpha of every graphic in the subtree, 0..1.
    float alpha = 1.0f;
    /// Off: buttons in the subtree ignore presses (they still block what lies beneath).
    bool interactable = true;
    /// Off: the subtree is invisible to pointer hit tests.
    bool blocksRaycasts = true;
    /// On: groups above this one have no effect here.
    bool ignoreParentGroups = false;

    /// Whether the enabled groups on go and above let its buttons react.
    static bool AllowsInteraction(const GameObject& go);
};

}  // namespace fb
