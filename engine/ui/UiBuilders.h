#pragma once
// Short builders for laying out user-interface objects in code, the way scenes and templates
// are written. Sizes and positions are canvas units.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Font.h"

namespace fb {

class GameObject;
class Transform;
class RectTransform;
class Image;
class Text;

namespace uibuild {

RectTransform& Rt(GameObject& go);
/// A UI object anchored at one point of its parent, at pos from that point, of this size.
GameObject& Box(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
                Vector2 pivot = {0.5f, 0.5f});
/// A UI object covering its parent, inset by the offsets (offsetMin, offsetMax).
GameObject& Stretched(const std::string& name, Transform& parent, Vector2 offsetMin = {}, Vector2 offsetMax = {});
/// A plain-colour image, rounded by radius.
Image& Fill(GameObject& go, Color color, float radius = 0.0f);
/// A label that lets taps through to what lies beneath.
Text& Label(GameObject& go, const std::string& text, float size, Color color, bool bold = false,
            TextAnchor alignment = TextAnchor::MiddleCenter);

}  // namespace uibuild
}  // namespace fb
