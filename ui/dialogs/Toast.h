#pragma once
// A short notice in the shell's look: a dark pill near the bottom of the screen that fades in,
// stays a moment and fades away, on unscaled time. Taps go through it.
#include <string>

#include "engine/scene/Component.h"

namespace fb {

class CanvasGroup;
class Text;
class Transform;

class Toast : public Component {
public:
    /// Seconds of unscaled time: fading in, fully shown, fading out.
    static constexpr double kFadeIn = 0.2, kHold = 2.4, kFadeOut = 0.4;

    /// Shows text on the toast of parent, made on first use and drawn above parent's other
    /// children; a new text replaces the one showing and starts its time again.
    static Toast& Show(Transform& parent, const std::string& text);

    const std::string& text() const;
    /// Its opacity now, 0..1.
    float alpha() const;

    void Update() override;

private:
    Ref<CanvasGroup> group_;
    Ref<Text> label_;
    double shownAt_ = 0.0;
};

}  // namespace fb
