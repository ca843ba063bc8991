#pragma once
// The pestle: it pounds up and down by itself while the player drags it about; a pound that meets
// candy on its way down shatters it. Its first child is the pestle itself, which moves and carries
// the trigger collider (the tool's own kinematic body makes the tool receive its contacts).
#include "toys/candy/ITool.h"

namespace Game_15 {

class PestleController : public StrikingTool {
public:
    /// The pestle: the tool's first child (it pounds). Taken on creation.
    fb::Ref<fb::Transform> _pestle;
    /// Raised local height of the pestle. Editor value.
    float yStart = 0.0f;
    /// Lowered local height of the pestle. Editor value.
    float yEnd = 0.0f;

    PestleController() { isPlay = false; }

protected:
    fb::Transform* Head() const override { return _pestle.get(); }
    fb::Transform* Moved() const override { return _pestle.get(); }
    void TakeTransforms() override;
    fb::Tween& StrikeDown(float seconds) override;
    fb::Tween& LiftUp(float seconds) override;
    float zMin() const override { return -20.0f; }
    float zMax() const override { return 2.0f; }
};

}  // namespace Game_15
