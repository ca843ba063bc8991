#pragma once
// The contract of the candy-crushing tools, and what the hammer and the pestle share: the drag
// step with its clamp, and what a stroke does to the candy it meets.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class Collider;
class Transform;
}  // namespace fb

namespace Game_15 {

/// A tool the crushing controller drives. Slots in this order.
class ITool : public fb::Component {
public:
    /// Shifts the tool by a drag step: direction.x along world x, direction.y along world z.
    virtual void OnMove(fb::Vector3 direction) = 0;
    /// Brings the tool in and starts its strokes.
    virtual void OnSetUp() = 0;
    /// Stops and hides the tool.
    virtual void OnExit() = 0;
    /// Part of the contract; nothing calls it.
    virtual void OnEnter() = 0;
};

/// Where a tool at `position` ends up after the drag step: x moves by direction.x, z by
/// direction.y, then x is held to [-8, 8] and z to [zMin, zMax]; y stays.
fb::Vector3 ToolMoved(fb::Vector3 position, fb::Vector3 direction, float zMin, float zMax);

/// A tool's trigger met `other` while a stroke was on its way down (`interactive`). Counts a
/// whole candy ("Item" without "(Clone)(Clone)" in its name) with the crack sound and a buzz,
/// clears isPlay when it was the last one, and sends "Shatter" to every "Item" with its point
/// nearest the head. Returns whether the contact was with an "Item".
bool ToolHit(bool interactive, bool& isPlay, fb::Collider& other, const fb::Transform& head);

}  // namespace Game_15
