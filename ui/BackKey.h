#pragma once
// The back key (Escape on a desktop, the back button of a phone): it closes or leaves the topmost
// thing the player could close or leave, through the same button a tap would use, so sounds,
// analytics, ads and loading stay exactly as they are for the tap.
#include "engine/scene/Component.h"

namespace fb {

/// What the back key reached.
enum class BackTarget { None, AdCard, Dialog, Home };

/// Topmost first: a full-screen ad card (its close button, so before the close delay nothing
/// happens), else the top dialog (its close button), else, over a running toy with no loading
/// screen up, the play view's home button. On the start view nothing: the back key never quits.
BackTarget GoBack();

/// Goes back when Escape goes down; kept with the shell's managers for the whole run.
class BackKey : public Component {
public:
    void Update() override;
};

}  // namespace fb
