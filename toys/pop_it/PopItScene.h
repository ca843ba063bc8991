#pragma once
#include <memory>

namespace fb {

class Scene;
class Texture;

/// The pop-it board: a two-colour board of cells and the colour-scheme buttons.
void BuildPopItScene(Scene& scene);
/// Start-view picture: a two-colour board with a few pushed cells.
std::shared_ptr<Texture> PaintPopItIcon(int size);

}  // namespace fb
