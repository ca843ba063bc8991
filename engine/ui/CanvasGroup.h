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
    /// On: the subtree is one of the on-screen controls, which SetControlsHidden takes off the
    /// screen all at once (neither drawn nor hit).
    bool isControl = false;

    /// Hides (true) or brings back every subtree whose enabled group is a control: a clear look
    /// at the scene. Holds until set again; each run of the UI system starts with them shown.
    static void SetControlsHidden(bool hidden);
    static bool ControlsHidden();

    /// Whether the enabled groups on go and above let its buttons react.
    static bool AllowsInteraction(const GameObject& go);
};

}  // namespace fb
