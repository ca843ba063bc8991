#pragma once
// The walk over every root canvas shared by drawing and hit testing (engine/ui internal).
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace fb {

class GameObject;

namespace uitree {

struct NodeState {
    /// Local units to screen pixels (with the press look of buttons when drawing).
    UiAffine world;
    /// The node's rectangle in local units.
    Rect rect;
    float alpha = 1.0f;
    Color tint = Color::white();
    bool blocksRaycasts = true;
    /// Scissor in pixels; width 0 means none.
    Rect clip;
    /// A scroll view's separate viewport, which clips once the walk reaches it.
    const GameObject* clipAt = nullptr;
};

class Visitor {
public:
    virtual ~Visitor() = default;
    /// Returns false to stop the walk.
    virtual bool Visit(Graphic& graphic, const NodeState& state) = 0;
};

enum class Pass {
    /// Raycast targets of groups that block raycasts, without press looks.
    Hit,
    /// Visible graphics with press looks.
    Draw
};

/// Visits the graphics of every root canvas, bottom first: canvases by sorting order, then tree
/// order (parent before children, siblings in order). Lays out as it goes. False if stopped.
bool Walk(Pass pass, Visitor& visitor);

}  // namespace uitree
}  // namespace fb
