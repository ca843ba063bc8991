#pragma once

namespace fb {
class Scene;
/// The boot scene (build index 0): the shell's managers under one kept-alive object.
void BuildBootScene(Scene& scene);
}  // namespace fb
