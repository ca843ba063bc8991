#pragma once
// The marker the candy templates carry. Nothing reads it; whole candies and pieces are told apart
// by their names.
#include "engine/scene/Component.h"

namespace Game_15 {

class Candy : public fb::Component {};

}  // namespace Game_15
