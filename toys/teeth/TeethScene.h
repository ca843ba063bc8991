#pragma once

namespace fb {

class Scene;

/// The teeth-care toy: an open mouth, four dental cases in a cycle and three tools to treat them.
void BuildTeethScene(Scene& scene);

}  // namespace fb
