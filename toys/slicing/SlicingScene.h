#pragma once

namespace fb {

class Scene;

/// The slicing toy: a knife above a cutting board, foods sliding in under it to be sliced.
void BuildSlicingScene(Scene& scene);

}  // namespace fb
