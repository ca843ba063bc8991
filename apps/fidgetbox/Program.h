#pragma once
#include <functional>
#include <vector>

#include "apps/fidgetbox/Options.h"
#include "engine/scene/SceneManager.h"

namespace fb {

/// Called after each frame of the loop with its number, from 0.
using FrameHook = std::function<void(long frame)>;

/// Runs the program as its options ask, from the engine's start to its shutdown: the backends,
/// the build list, the replay, the frame loop and --stats. Gives the exit status: 2 for a scene or
/// address the options name wrongly, 1 for a file that cannot be read or written, else 0.
int RunProgram(const Options& opt, std::vector<SceneEntry> buildList, const FrameHook& afterFrame = {});

}  // namespace fb
