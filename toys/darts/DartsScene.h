#pragma once

namespace fb {

class Scene;

/// A dartboard on a wall and one dart: swipe up to throw it; the next swipe throws again.
void BuildDartsScene(Scene& scene);

}  // namespace fb
