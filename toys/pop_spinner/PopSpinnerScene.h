#pragma once
#include <memory>

namespace fb {

class Scene;
class Texture;

/// The pop spinner turned by hand: a drag beside the cells spins it.
void BuildPopSpinnerScene(Scene& scene);
std::shared_ptr<Texture> PaintPopSpinnerIcon(int size);

/// The pop spinner that turns itself over once every cell is done.
void BuildPopSpinnerAutoScene(Scene& scene);
std::shared_ptr<Texture> PaintPopSpinnerAutoIcon(int size);

}  // namespace fb
