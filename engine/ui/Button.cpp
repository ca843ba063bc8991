/*
 * Turns pointer events into clicks and a pressed look. The down, up, enter and exit handlers set
 * flags, Update moves the press amount towards the state they describe, and tint and scale are
 * worked out from that amount when asked for.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace fb {

void UiEvent::Invoke() {
    // A listener may add or remove listeners; this click runs the ones there were.
    auto copy = listeners_;
    for (auto& f : copy) f();
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Color Button::CurrentTint() const {
    Color press = Color::Lerp(Color::white(), pressedTint, press_.value.amount);
    return IsInteractable() ? press : press * disabledTint;
}

float Button::CurrentScale() const { return Mathf::Lerp(1.0f, pressedScale, press_.value.amount); }

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    press_.value.down = true;
    press_.value.inside = true;
}

// Does not ask IsInteractable, so a button switched off while held is still released.
void Button::OnPointerUp(const PointerEventData&) { press_.value.down = false; }

void Button::OnPointerClick(const PointerEventData&) {
    // Asked again, since the button may have been switched off after the press.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData&) { press_.value.inside = true; }
void Button::OnPointerExit(const PointerEventData&) { press_.value.inside = false; }

void Button::Update() {
    float target = isPressed() && IsInteractable() ? 1.0f : 0.0f;
    // A 0.016 s frame with a 0.08 s fade moves by 0.2, so five frames make a full press. A tiny or
    // zero duration jumps in one step and avoids the division.
    float step = pressFadeDuration > 1e-4f ? Time::unscaledDeltaTime() / pressFadeDuration : 1.0f;
    press_.value.amount = Mathf::MoveTowards(press_.value.amount, target, step);
}

void Button::OnDisable() {
    press_.value.down = press_.value.inside = false;
    press_.value.amount = 0.0f;
}

}  // namespace fb
