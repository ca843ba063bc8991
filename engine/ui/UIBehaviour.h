#pragma once
#include "engine/scene/Component.h"

namespace fb {

/// Base of the user-interface components, so the canvas walk can tell them apart with one cast
/// per component instead of one per type.
class UIBehaviour : public Component {
public:
    enum class Kind {
        RectTransform,
        Canvas,
        CanvasScaler,
        CanvasGroup,
        Graphic,
        Button,
        ScrollRect,
        RectMask2D,
        GridLayout,
        Other
    };
    explicit UIBehaviour(Kind kind) : kind_(kind) {}
    Kind uiKind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace fb
