#pragma once

namespace fb {

class Scene;

/// A shape of small raised blocks: sweep a finger over it to press them down; the last block brings
/// another shape.
void BuildFillScene(Scene& scene);

}  // namespace fb
