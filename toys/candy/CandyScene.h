#pragma once
namespace fb {
class Scene;
/// The candy-crushing toy: a stone board, candies dropping onto it, a hammer or a pestle.
void BuildCandyScene(Scene& scene);
}  // namespace fb
