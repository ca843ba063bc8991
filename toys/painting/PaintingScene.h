#pragma once

namespace fb {

class Scene;

/// The brush painting toy: a white mug to paint with a finger, a palette with an eraser and
/// three brush sizes below it.
void BuildPaintingScene(Scene& scene);

}  // namespace fb
