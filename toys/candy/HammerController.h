#pragma once
// The hammer: it swings down and up again by itself, again and again, while the player drags it
// about; a swing that meets candy on its way down shatters it. Its first child is the head, which
// carries the trigger collider (the tool's own kinematic body makes the tool receive its contacts).
#include "engine/math/Vector3.h"
#include "toys/candy/ITool.h"

namespace Game_15 {

class HammerController : public StrikingTool {
public:
    /// The hammer head: the tool's first child. Taken on creation.
    fb::Ref<fb::Transform> hammer;
    /// Raised rotation, Euler degrees. Editor value.
    fb::Vector3 eulerStart;
    /// Struck rotation, Euler degrees. Editor value.
    fb::Vector3 eulerRotate;

protected:
    fb::Transform* Head() const override { return hammer.get(); }
    fb::Transform* Moved() const override { return thisTrans.get(); }
    void TakeTransforms() override;
    void Raise() override;
    fb::Tween& StrikeDown(float seconds) override;
    fb::Tween& LiftUp(float seconds) override;
    float zMin() const override { return -28.0f; }
    float zMax() const override { return -7.0f; }
};

}  // namespace Game_15
