#pragma once
// The breakables on their own: tap an object to shatter it, tap a piece to break it again; the
// objects grow back once their pieces have settled (`--scene Shatter`).

namespace fb {
class Scene;

/// Builds the shatter scene into the scene being loaded.
void BuildShatterScene(Scene& scene);
}  // namespace fb
