#pragma once
#include <vector>

#include "engine/scene/SceneManager.h"

namespace fb {
/// Every scene of the program, in build order: boot (0), home (1), then the toys.
std::vector<SceneEntry> MakeBuildList();
}  // namespace fb
