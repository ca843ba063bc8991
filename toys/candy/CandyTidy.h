#pragma once
// Keeps the board's parent of candies tidy: a piece or trim that fell off the board's edge is
// removed once it has dropped below `floorY`, so nothing keeps falling for the rest of a turn.
#include "engine/scene/Component.h"

namespace Game_15 {

class CandyTidy : public fb::Component {
public:
    /// World height below which a child is removed. Editor value.
    float floorY = -6.0f;

    void Update() override;
};

}  // namespace Game_15
