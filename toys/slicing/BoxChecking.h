#pragma once
// The board's volume: food leaving it brings the next food 3 s later.
#include "engine/scene/Component.h"

namespace Game_17 {

class BoxChecking : public fb::Component {
public:
    void OnTriggerExit(fb::Collider& other) override;
};

}  // namespace Game_17
