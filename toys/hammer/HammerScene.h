#pragma once

namespace fb {

class Scene;

/// A board with rusty nails: tap a nail to drive it in with three hammer blows; when every nail is
/// in, a fresh board slides in with new nails.
void BuildHammerScene(Scene&);

}  // namespace fb
