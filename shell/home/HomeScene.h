#pragma once

namespace fb {
class Scene;
/// The home scene (build index 1, "Home"): a few toys on a round table under a camera that
/// orbits slowly; a swipe off the user interface turns it faster.
void BuildHomeScene(Scene& scene);
}  // namespace fb
