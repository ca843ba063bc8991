#pragma once
// A small scene of the program's own: pastel shapes on a table under the key light, for checking
// the look of the renderer (e.g. `--scene Demo --screenshot demo.png`).

namespace fb {
class Scene;

/// Builds the demo into the scene being loaded.
void BuildDemoScene(Scene& scene);
}  // namespace fb
