#pragma once

namespace fb {

class Scene;

/// The reversible squishy: a plush kitten on a cushion, happy on one face and grumpy on the other;
/// a tap flips it, the buttons change its fabric.
void BuildSquishyScene(Scene& scene);

}  // namespace fb
