#pragma once
#include "engine/scene/Component.h"

namespace Game_5 {

/// Marks the first tool, the scoop. It has no moving parts, so nothing reads it.
class Tool_1_Script : public fb::Component {};

}  // namespace Game_5
