#pragma once
#include <memory>

namespace fb {
class Scene;
class Texture;
}  // namespace fb

namespace fb {

/// The slime toy: a glossy blob on a plate, pressed by every finger, with texture buttons below.
void BuildSlimeScene(Scene& scene);
/// The start-view picture of the toy: a glossy pastel slime mound with a finger dent.
std::shared_ptr<Texture> PaintSlimeIcon(int size);

}  // namespace fb
