#pragma once
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"

namespace fb {

class RectTransform;

/// Clips drawing and hit tests of its subtree to its rectangle.
class RectMask2D : public UIBehaviour {
public:
    RectMask2D() : UIBehaviour(Kind::RectMask2D) {}
};

/// Drag-scrolled content inside a viewport, with inertia and an elastic edge. The viewport
/// clips what lies outside it. Runs on unscaled time.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() : UIBehaviour(Kind::ScrollRect) {}

    /// The moving rectangle, a child of the viewport.
    Ref<RectTransform> content;
    /// The visible window; none means this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back from beyond an edge.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity left after one second of gliding.
    float decelerationRate = 0.135f;

    /// Content velocity in local units per second.
    Vector2 velocity() const { return run_.value.velocity; }
    void StopMovement() { run_.value.velocity = {}; }
    bool isDragging() const { return run_.value.dragging; }
    /// 1 shows the top of the content, 0 its bottom.
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);

    // Motion state; a clone starts at rest.
    struct Motion {
        Rect viewBounds, contentBounds;
        Vector2 velocity, prevPosition, pointerStartLocal, contentStartPosition;
        bool dragging = false;
        bool hasPrev = false;
    };
    Transient<Motion> run_;
};

}  // namespace fb
