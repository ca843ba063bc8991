#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace fb {

/// Places the active children with a RectTransform in rows of `columns` cells, top to bottom,
/// left to right in sibling order. Optionally grows its own height to hold every row (scroll
/// content). Applied every frame before drawing, and on demand.
class GridLayout : public UIBehaviour {
public:
    enum class Alignment { UpperLeft, UpperCenter };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    GridLayout() : UIBehaviour(Kind::GridLayout) {}

    Vector2 cellSize{200.0f, 200.0f};
    Vector2 spacing{0.0f, 0.0f};
    int columns = 3;
    Padding padding;
    Alignment childAlignment = Alignment::UpperCenter;
    /// Sets this object's height to preferredHeight().
    bool fitHeight = true;

    void Apply();
    int LaidOutChildCount() const;
    float preferredHeight() const;
};

}  // namespace fb
