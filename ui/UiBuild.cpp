/*
 * Makes the shell's small visual parts out of the layout builders: a shadow set on an existing
 * image, a tinted icon child, and a round button that joins both with a Button component.
 */
#include "ui/UiBuild.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiIcons.h"

namespace fb::uibuild {

Image& WithShadow(Image& image, float drop, float softness, Color color) {
    image.shadowColor = color;
    // Canvas y points up, so a positive drop has to be negated to move the shadow down.
    image.shadowOffset = {0.0f, -drop};
    image.shadowSoftness = softness;
    return image;
}

Image& Icon(Transform& parent, std::string_view name, float size, Color color) {
    GameObject& go = Box("Icon", parent, {0.5f, 0.5f}, {0, 0}, {size, size});
    Image& img = go.AddComponent<Image>();
    img.sprite = UiIcons::Get(name);
    img.color = color;
    img.preserveAspect = true;
    // Taps must pass through the icon to whatever lies beneath it.
    img.raycastTarget = false;
    return img;
}

Button& RoundButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, float diameter,
                    std::string_view icon, Color iconColor) {
    GameObject& go = Box(name, parent, anchor, pos, {diameter, diameter});
    // Half the diameter as corner radius turns the square into a circle.
    WithShadow(Fill(go, palette::card, diameter * 0.5f), 8.0f, 22.0f);
    Icon(go.transform(), icon, diameter * 0.56f, iconColor);
    return go.AddComponent<Button>();
}

}  // namespace fb::uibuild
