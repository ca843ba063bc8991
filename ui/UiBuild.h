#pragma once
// The shell's look for its templates: its colours, shadows, icons and round buttons (the layout
// builders themselves are engine/ui/UiBuilders.h). Sizes and
// positions are canvas units of the 1080 × 1920 reference layout.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiBuilders.h"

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

/// Gives a plain-colour image the shell's soft drop shadow.
Image& WithShadow(Image& image, float drop = 10.0f, float softness = 26.0f, Color color = palette::shadow);
/// A child image showing one of the drawn icons, tinted, centred in its parent.
Image& Icon(Transform& parent, std::string_view name, float size, Color color);
/// A round white button with an icon: the shell's corner buttons.
Button& RoundButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, float diameter,
                    std::string_view icon, Color iconColor);

}  // namespace uibuild
}  // namespace fb
