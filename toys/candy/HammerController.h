#pragma once
// The hammer: it swings down and up again by itself, again and again, while the player drags it
// about; a swing that meets candy on its way down shatters it. Its first child is the head, which
// carries the trigger collider (the tool's own kinematic body makes the tool receive its contacts).
#include "engine/math/Vector3.h"
#include "toys/candy/ITool.h"

namespace fb {
class ParticleSystem;
}

namespace Game_15 {

class HammerController : public ITool {
public:
    /// The tool's own transform (it moves and swings). Taken on creation.
    fb::Ref<fb::Transform> thisTrans;
    /// The hammer head: the tool's first child. Taken on creation.
    fb::Ref<fb::Transform> hammer;
    /// Raised rotation, Euler degrees. Editor value.
    fb::Vector3 eulerStart;
    /// Struck rotation, Euler degrees. Editor value.
    fb::Vector3 eulerRotate;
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

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(fb::Collider& other) override;

    /// Starts one stroke: down to eulerRotate, then back to eulerStart, then the next if isPlay.
    void Stroke();

private:
    void TakeTransforms();
    void Landed();
};

}  // namespace Game_15
