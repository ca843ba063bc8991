#pragma once
namespace fb {
class Scene;
/// The cleaning toy: a dirty surface (car door, window or bathroom tiles, chosen with the buttons)
/// that comes clean wherever the finger rubs.
void BuildCleaningScene(Scene& scene);
}  // namespace fb
