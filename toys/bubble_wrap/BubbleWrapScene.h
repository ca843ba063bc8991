#pragma once
#include <memory>

namespace fb {

class Scene;
class Texture;

/// A sheet of bubble wrap: drag over it to pop the bubbles; they fill up again by themselves.
void BuildBubbleWrapScene(Scene& scene);
std::shared_ptr<Texture> PaintBubbleWrapIcon(int size);

}  // namespace fb
