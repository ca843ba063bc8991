#pragma once

namespace fb {

class Scene;

/// The seed-removal toy: a cut fruit on a plate, a tool under the finger that knocks its seeds out.
void BuildSeedsScene(Scene& scene);

}  // namespace fb
