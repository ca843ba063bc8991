#pragma once
// Layout rectangle of a user-interface object. It sits beside the object's Transform and owns the
// Transform's local x and y: the position follows from the anchors in the parent's rectangle plus
// anchoredPosition. Scale and rotation stay the Transform's, so tweens of them animate the UI.
// A move of the Transform made by someone else (a tween, SetPosition) is taken over into
// anchoredPosition at the next layout, as with any other write.
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIBehaviour.h"

namespace fb {

class GameObject;
class Transform;

class RectTransform : public UIBehaviour {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() : UIBehaviour(Kind::RectTransform) {}

    /// Lower-left anchor as a fraction of the parent's rectangle, 0..1 per axis.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    /// Upper-right anchor as a fraction of the parent's rectangle, 0..1 per axis.
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    /// Point the object scales and rotates about, as a fraction of its own rectangle.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    /// Size minus the anchors' span, in canvas units (equals the size when the anchors meet).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    /// Pivot position relative to the anchors' reference point, in canvas units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    /// Sets the size on one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors at the parent's corners with these insets (offsetMin, offsetMax).
    void Stretch(Vector2 offsetMin = {}, Vector2 offsetMax = {});

    /// The rectangle in local units, the pivot at the origin.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    /// Corners in world space (screen pixels for overlay canvases): bottom-left, top-left,
    /// top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    /// Axis-aligned bounds of the world corners, in screen pixels for overlay canvases.
    Rect screenRect() const;
    /// Screen pixels to this rectangle's local units; false when the object is scaled flat.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    Vector2 LocalToScreen(Vector2 local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    /// Writes the layout position into the Transform now (setters do it by themselves).
    void SyncLayout();
    /// The same with the parent's rectangle already known (the canvas walk); returns rect().
    Rect SyncLayout(const Rect& parentRect);
    /// Size of the parent's rectangle (the canvas size at the root).
    Vector2 parentSize() const;

private:
    friend class Canvas;
    Vector2 LayoutPosition(const Rect& parentRect) const;
    Rect RectIn(Vector2 parentSize) const;
    void TakeOverExternalMove() const;
    void Changed();
    Rect ParentRect() const;

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // Mutable: reading anchoredPosition first takes over any move of the Transform made elsewhere.
    mutable Vector2 anchoredPosition_{};
    mutable Vector3 written_{};
    mutable bool hasWritten_ = false;
    // A root canvas sets this object's pose and size itself.
    bool drivenByCanvas_ = false;
};

/// Makes an object with a RectTransform under parent (local layout kept), the usual way to build UI.
GameObject& CreateUIObject(std::string name, Transform* parent);

}  // namespace fb
