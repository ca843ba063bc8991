#pragma once
// The toys' button bar: a frosted tray along the bottom of the screen, clear of the play view's
// banner, with a centred row of round buttons and a ring behind the chosen one.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace fb {

class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;

/// What ButtonBar::Create makes. Start from DefaultButtonBarDef() and change what the toy needs.
/// Sizes and positions are canvas units.
struct ButtonBarDef {
    std::string name;
    /// The tray; its ends are round.
    Vector2 size;
    /// From the bottom of the screen to the tray's lower edge.
    float bottom;
    /// Soft shadow under the tray; alpha 0 draws none.
    Color trayShadow;
    /// Diameter of a button's face, and the distance between the centres of neighbours.
    float buttonSize, spacing;
    /// Width of a white rim round each face; 0 for none.
    float rim;
    /// Soft shadow under each button (under its rim when it has one); alpha 0 draws none.
    Color buttonShadow;
    /// The ring round the chosen button.
    Color markColor;
    float markWidth;
};

/// A 960 × 190 tray whose lower edge sits 190 units up, clear of the 150-unit banner strip of the
/// play view; white buttons 150 across, 178 apart; a pink ring 12 wide marks the choice.
ButtonBarDef DefaultButtonBarDef();

/// One button of the bar: its round white face carries the Button; what it shows is the toy's.
struct BarButton {
    GameObject& face;
    Image& image;
    Button& button;
};

class ButtonBar : public Component {
public:
    /// The tray on parent (a canvas), with no buttons yet and nothing marked.
    static ButtonBar& Create(Transform& parent, const ButtonBarDef& def);

    /// Adds a button at the end of the row; the row stays centred. A click runs onClick (may be
    /// empty), then marks the button.
    BarButton Add(const std::string& name, std::function<void()> onClick);
    /// Marks the button at index as the chosen one; an index without a button hides the mark.
    void Select(int index);
    /// The marked button, or -1.
    int selected() const { return selected_; }
    int buttonCount() const { return static_cast<int>(slots_.size()); }

    /// How the bar was made; buttons added later follow it.
    ButtonBarDef def;

private:
    void Layout();

    Ref<RectTransform> mark_;
    /// The outermost rectangle of each button (its rim, else its face), in row order.
    std::vector<Ref<RectTransform>> slots_;
    int selected_ = -1;
};

}  // namespace fb
