#pragma once

namespace fb {

class Scene;

/// The pop spinner turned by hand: a drag beside the cells spins it.
void BuildPopSpinnerScene(Scene& scene);

/// The pop spinner that turns itself over once every cell is done.
void BuildPopSpinnerAutoScene(Scene& scene);

}  // namespace fb
