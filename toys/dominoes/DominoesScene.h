#pragma once

namespace fb {

class Scene;

/// A domino run on a wooden table: tap to throw a ball; when all have fallen they stand up again
/// in another layout.
void BuildDominoesScene(Scene& scene);

}  // namespace fb
