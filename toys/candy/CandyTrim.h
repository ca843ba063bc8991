#pragma once
// What comes off a candy as it first breaks: its children (wrapper twists, a lollipop stick) are
// let go just before the split, so the pieces do not copy them. Each becomes a loose body under
// the candy's parent, thrown off with the candy's motion and a little pop, and is cleared with the
// candies of its turn. Needs the candy's "PreSplit" message (sendPreSplitMessage).
#include "engine/scene/Component.h"

namespace Game_15 {

class CandyTrim : public fb::Component {
public:
    /// Saved with the object. Speed (m/s) a released trim pops away from the candy's middle.
    float pop = 1.4f;
    /// Saved with the object. Mass (kg) of each released trim.
    float mass = 0.08f;

    void Awake() override;
    /// Lets every child go as a loose body; the candy keeps nothing.
    void Release();
};

}  // namespace Game_15
