#pragma once

namespace fb {

class Scene;

/// A row of colour tiles in shuffled order under a gradient strip: drag the tiles into the strip's
/// order; a sorted row chimes and a new gradient is dealt.
void BuildColorSortScene(Scene& scene);

}  // namespace fb
