#pragma once

namespace fb {

class Scene;

/// A sheet of bubble wrap: drag over it to pop the bubbles; they fill up again by themselves.
void BuildBubbleWrapScene(Scene& scene);

}  // namespace fb
