#pragma once
// Marks the ground of the shredder's scene; it has no fields and no behaviour.
#include "engine/scene/Component.h"

namespace Game_12 {

class ShredGround : public fb::Component {};

}  // namespace Game_12
