#pragma once

namespace fb {

class Scene;

/// The slime toy: a glossy blob on a plate, pressed by every finger, with texture buttons below.
void BuildSlimeScene(Scene& scene);

}  // namespace fb
