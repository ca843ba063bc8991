#pragma once

namespace fb {

class Scene;

/// The shredder toy: a machine with turning blade rollers and an object to feed it.
void BuildShredderScene(Scene& scene);

}  // namespace fb
