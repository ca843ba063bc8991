/*
 * Builds a tray with a hidden ring and grows a row of round buttons on it. Each button added gets
 * a slot, and its click runs the toy's handler and then Select, which moves the ring. Add and
 * Select both end in Layout, the one place that positions slots and ring, so the two stay in step.
 */
#include "toys/kit/ButtonBar.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fb {

namespace {

Image& Disc(GameObject& go, float diameter, Color shadow) {
    go.GetComponent<RectTransform>()->SetSizeDelta({diameter, diameter});
    Image& image = go.AddComponent<Image>();
    image.color = Color::white();
    image.cornerRadius = diameter * 0.5f;
    image.shadowColor = shadow;
    return image;
}

}  // namespace

ButtonBarDef DefaultButtonBarDef() {
    return {.name = "ButtonBar",
            .size = {960, 190},
            .bottom = 190,
            .trayShadow = Color::Hex(0x5A6A8A, 0.18f),
            .buttonSize = 150,
            .spacing = 178,
            .rim = 0,
            .buttonShadow = Color::Hex(0x4A5A7A, 0.25f),
            .markColor = Color::Hex(0xFF8FC8),
            .markWidth = 12};
}

ButtonBar& ButtonBar::Create(Transform& parent, const ButtonBarDef& def) {
    GameObject& go = CreateUIObject(def.name, &parent);
    RectTransform& rt = *go.GetComponent<RectTransform>();
    rt.SetAnchors({0.5f, 0}, {0.5f, 0});
    rt.SetPivot({0.5f, 0});
    rt.SetSizeDelta(def.size);
    rt.SetAnchoredPosition({0, def.bottom});
    Image& tray = go.AddComponent<Image>();
    tray.color = Color::Hex(0xFFFFFF, 0.55f);
    // Half the height rounds each end to a semicircle: 95 for the default 190.
    tray.cornerRadius = def.size.y * 0.5f;
    tray.shadowColor = def.trayShadow;
    // The tray is a raycast target, so presses between the buttons stay off a toy that asks
    // whether the pointer is over the user interface.
    tray.raycastTarget = true;
    // One of the on-screen controls: the play view's clear look takes it off the screen.
    go.AddComponent<CanvasGroup>().isControl = true;

    ButtonBar& bar = go.AddComponentWith<ButtonBar>([&](ButtonBar& b) { b.def = def; });
    // First child, so it lies under every button.
    GameObject& mark = CreateUIObject("Selected", &go.transform());
    // A full disc whose middle the button covers. With the defaults it is 150 + 2 * (0 + 12) = 174
    // across, so 12 units show all round.
    Image& ring = Disc(mark, def.buttonSize + 2 * (def.rim + def.markWidth), Color::clear());
    ring.color = def.markColor;
    ring.raycastTarget = false;
    mark.SetActive(false);
    bar.mark_ = mark.GetComponent<RectTransform>();
    return bar;
}

BarButton ButtonBar::Add(const std::string& name, std::function<void()> onClick) {
    GameObject* rim = nullptr;
    if (def.rim > 0) {
        rim = &CreateUIObject(name + "Rim", &transform());
        Disc(*rim, def.buttonSize + 2 * def.rim, def.buttonShadow).raycastTarget = false;
    }
    GameObject& face = CreateUIObject(name, rim ? &rim->transform() : &transform());
    // With a rim the shadow belongs to the rim's disc, so the face casts none of its own.
    Image& image = Disc(face, def.buttonSize, def.rim > 0 ? Color::clear() : def.buttonShadow);
    Button& button = face.AddComponent<Button>();
    button.onClick.AddListener(std::move(onClick));
    Ref<ButtonBar> self = this;
    // Taken before the slot is appended, so it equals the slot's place in the row: 0 for the first
    // button.
    const int index = buttonCount();
    // Added after the toy's handler, so it runs second; the reference is tested in case the bar is
    // gone by then.
    button.onClick.AddListener([self, index] {
        if (self) self->Select(index);
    });
    slots_.emplace_back((rim ? rim : &face)->GetComponent<RectTransform>());
    Layout();
    return {face, image, button};
}

void ButtonBar::Select(int index) {
    selected_ = index >= 0 && index < buttonCount() ? index : -1;
    if (mark_) mark_->gameObject().SetActive(selected_ >= 0);
    Layout();
}

void ButtonBar::Layout() {
    // Centres the row on the tray: three buttons have middle 1 and stand at -178, 0 and 178 by
    // default, two have 0.5 and stand at -89 and 89.
    const float middle = (buttonCount() - 1) * 0.5f;
    for (int i = 0; i < buttonCount(); ++i)
        if (slots_[i]) slots_[i]->SetAnchoredPosition({(static_cast<float>(i) - middle) * def.spacing, 0});
    // Adding a button shifts the earlier ones, so the ring has to follow its slot here too.
    if (mark_ && selected_ >= 0 && slots_[selected_]) mark_->SetAnchoredPosition(slots_[selected_]->anchoredPosition());
}

}  // namespace fb
