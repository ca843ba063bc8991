#pragma once

namespace fb {

class Scene;

/// The destruction shooter: a brick tower, a stone wall, an arch or a crate pyramid on a lawn;
/// taps fire balls at it, drags beside it swing the camera, a button puts up a new one.
void BuildDestructionScene(Scene& scene);

}  // namespace fb
