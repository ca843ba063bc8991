#pragma once
// The contract of the candy-crushing tools, and what the hammer and the pestle share: the drag
// step with its clamp, and what a stroke does to the candy it meets.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class Collider;
class ParticleSystem;
class Transform;
class Tween;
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

/// The hammer's and the pestle's stroke loop: down (contacts count), land with the tool sound and
/// the effect, back up, and again while isPlay. The tools differ in how their head moves, where the
/// drag may take them and how they stand when brought in.
class StrikingTool : public ITool {
public:
    /// The tool's own transform (it moves). Taken on creation.
    fb::Ref<fb::Transform> thisTrans;
    /// Played as each stroke lands. Editor value.
    fb::Ref<fb::ParticleSystem> _parEffect;
    /// Keep striking.
    bool isPlay = true;
    /// A stroke is on its way down; contacts count only now.
    bool isInteractive = false;

    void OnMove(fb::Vector3 direction) override;
    void OnSetUp() override;
    void OnExit() override;
    void OnEnter() override {}

    void Awake() override { TakeTransforms(); }
    void OnDisable() override { isPlay = false; }
    void OnTriggerEnter(fb::Collider& other) override;

    /// Starts one stroke: down, back up, then the next if isPlay.
    void Stroke();

protected:
    /// The moving part that carries the trigger collider (the tool's first child); null before
    /// it is taken.
    virtual fb::Transform* Head() const = 0;
    /// What a stroke moves (the whole tool, or only its head); no strokes without it.
    virtual fb::Transform* Moved() const = 0;
    /// Takes thisTrans and the head when not set.
    virtual void TakeTransforms();
    /// The tool's raised pose, set as it is brought in.
    virtual void Raise() {}
    /// The tween of the stroke down, and of the way back up.
    virtual fb::Tween& StrikeDown(float seconds) = 0;
    virtual fb::Tween& LiftUp(float seconds) = 0;
    /// The range of world z the drag may take the tool to.
    virtual float zMin() const = 0;
    virtual float zMax() const = 0;

private:
    void Landed();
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
