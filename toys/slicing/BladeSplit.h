#pragma once
// The knife's cut for breakable foods: when the slicing controller's blade touches the object,
// it is split along the blade (a plane with normal world x through the edge point) by the
// object's shatter component. A plane that would only graze the object (a face a split just made
// lies on it) splits nothing, so a touch of the fresh pieces does not split them again.
#include "engine/scene/Component.h"

namespace Game_17 {

class BladeSplit : public fb::Component {
public:
    /// Saved with the object. The plane must lie this far inside the object's bounds, world units.
    float margin = 0.02f;

    void OnTriggerEnter(fb::Collider& other) override;
};

}  // namespace Game_17
