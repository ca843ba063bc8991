#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace fb::Game_18 {

/// One colour tile of the row. Dragging lifts it above the row while a placeholder keeps its gap;
/// the drop puts it where the placeholder stands and asks the controller whether the row is sorted.
///
/// The tile object holds its slot in the row; its face (a child with the rounded image) eases
/// after the slot, so tiles slide into new places instead of jumping.
class ColorItem : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Editor values.
    /// The row (the tiles' parent); the tile's parent on start when not set.
    Ref<Transform> parentPlace;
    /// Marks where the dragged tile will drop; none outside a drag.
    Ref<GameObject> placeChange;
    /// The tile's own transform, taken on start.
    Ref<Transform> thisTrans;
    /// The scene's main camera, taken on start.
    Ref<Camera> mainCamera;
    /// The tile's own material; its colour is the tile's shade.
    std::shared_ptr<Material> _imageColor;
    /// The drawn face that follows the slot.
    Ref<Image> face;

    /// Sets the tile's shade; the face blends over to it.
    void OnReset(Color color);

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    /// Keeps the face where it was drawn after the layout moved the slot under it.
    void HoldFace();
    /// A little hop of joy after delay seconds (the row solved).
    void Hop(float delay);
    /// Whether the tile is lifted off the row.
    bool dragging() const { return static_cast<bool>(placeChange); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void TakeDefaults();
    Vector3 faceAt_;
    bool faceKnown_ = false;
    float lift_ = 0.0f, tilt_ = 0.0f;
    float hopClock_ = -1.0f;
};

}  // namespace fb::Game_18
