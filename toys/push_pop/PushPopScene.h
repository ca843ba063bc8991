#pragma once
#include <memory>

namespace fb {

class Scene;
class Texture;

/// The push-pop sheet toy: four sheets (round, square, heart, star) and the buttons that swap them.
void BuildPushPopScene(Scene& scene);
/// Start-view picture: a heart sheet with rainbow cells.
std::shared_ptr<Texture> PaintPushPopIcon(int size);
}  // namespace fb
