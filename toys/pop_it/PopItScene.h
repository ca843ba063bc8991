#pragma once

namespace fb {

class Scene;

/// The pop-it board: a two-colour board of cells and the colour-scheme buttons.
void BuildPopItScene(Scene& scene);

}  // namespace fb
