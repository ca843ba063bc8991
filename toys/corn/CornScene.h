#pragma once

namespace fb {

class Scene;

/// An ear of corn slides in and sheds its leaf; rub it and the kernels pop one by one into puffs.
/// The last kernel brings a new ear a second later.
void BuildCornScene(Scene& scene);

}  // namespace fb
