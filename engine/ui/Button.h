#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"

namespace fb {

/// Listeners called in the order added. Listeners are runtime bindings: a cloned object starts
/// with none.
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    void AddListener(std::function<void()> f) {
        if (f) listeners_.push_back(std::move(f));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke();

private:
    std::vector<std::function<void()>> listeners_;
};

/// Clicks when pressed and released inside while interactable. While held inside it looks
/// pressed: darker and slightly smaller (drawing only; the Transform is not touched, so tweens of
/// its scale keep working).
class Button : public UIBehaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    Button() : UIBehaviour(Kind::Button) {}

    UiEvent onClick;
    bool interactable = true;
    /// Colour factor and scale at full press.
    Color pressedTint{0.80f, 0.80f, 0.80f, 1.0f};
    float pressedScale = 0.94f;
    /// Colour factor while not interactable.
    Color disabledTint{0.85f, 0.85f, 0.85f, 0.6f};
    /// Seconds the press look takes to come and go (unscaled time).
    float pressFadeDuration = 0.08f;

    /// Own flag, enabled and active, and every canvas group above allows it.
    bool IsInteractable() const;
    /// Held down by a finger that is inside.
    bool isPressed() const { return press_.value.down && press_.value.inside; }
    /// 0 (released) .. 1 (fully pressed) as drawn.
    float pressAmount() const { return press_.value.amount; }
    /// The colour factor and scale drawn now.
    Color CurrentTint() const;
    float CurrentScale() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    // Press state; a clone starts released.
    struct Press {
        bool down = false, inside = false;
        float amount = 0.0f;
    };
    Transient<Press> press_;
};

}  // namespace fb
