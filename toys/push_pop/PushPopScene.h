#pragma once

namespace fb {

class Scene;

/// The push-pop sheet toy: four sheets (round, square, heart, star) and the buttons that swap them.
void BuildPushPopScene(Scene& scene);
}  // namespace fb
