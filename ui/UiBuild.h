#pragma once
// Small helpers the shell's templates are built with, and the shell's colours. Sizes and
// positions are canvas units of the 1080 × 1920 reference layout.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Font.h"

namespace fb {

class GameObject;
class Transform;
class RectTransform;
class Image;
class Text;
class Button;

namespace uibuild {

/// The shell's look: soft pastels on white cards, a deep plum ink for text and icons.
namespace palette {
constexpr Color ink = Color::Hex(0x4A4263);
constexpr Color inkSoft = Color::Hex(0x7E7896);
constexpr Color lavender = Color::Hex(0x9B8CF2);
constexpr Color lavenderPale = Color::Hex(0xEEEAFF);
constexpr Color pink = Color::Hex(0xFF8FB8);
constexpr Color pinkPale = Color::Hex(0xFFE3EE);
constexpr Color mint = Color::Hex(0x7ED9C3);
constexpr Color butter = Color::Hex(0xFFCE55);
constexpr Color card = Color::Hex(0xFFFFFF);
constexpr Color shadow = Color(0.23f, 0.16f, 0.35f, 0.22f);
}  // namespace palette

RectTransform& Rt(GameObject& go);
/// A UI object anchored at one point of its parent, at pos from that point, of this size.
GameObject& Box(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
                Vector2 pivot = {0.5f, 0.5f});
/// A UI object covering its parent, inset by the offsets (offsetMin, offsetMax).
GameObject& Stretched(const std::string& name, Transform& parent, Vector2 offsetMin = {}, Vector2 offsetMax = {});
/// A plain-colour image, rounded by radius.
Image& Fill(GameObject& go, Color color, float radius = 0.0f);
/// Gives a plain-colour image the shell's soft drop shadow.
Image& WithShadow(Image& image, float drop = 10.0f, float softness = 26.0f, Color color = palette::shadow);
/// A label that lets taps through to what lies beneath.
Text& Label(GameObject& go, const std::string& text, float size, Color color, bool bold = false,
            TextAnchor alignment = TextAnchor::MiddleCenter);
/// A child image showing one of the drawn icons, tinted, centred in its parent.
Image& Icon(Transform& parent, std::string_view name, float size, Color color);
/// A round white button with an icon: the shell's corner buttons.
Button& RoundButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, float diameter,
                    std::string_view icon, Color iconColor);

}  // namespace uibuild
}  // namespace fb
