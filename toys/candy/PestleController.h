#pragma once
// The pestle: it pounds up and down by itself while the player drags it about; a pound that meets
// candy on its way down shatters it. Its first child is the pestle itself, which moves and carries
// the trigger collider (the tool's own kinematic body makes the tool receive its contacts).
#include "toys/candy/ITool.h"

namespace fb {
class ParticleSystem;
}

namespace Game_15 {

class PestleController : public ITool {
public:
    /// The tool's own transform (it moves). Taken on creation.
    fb::Ref<fb::Transform> thisTrans;
    /// The pestle: the tool's first child (it pounds). Taken on creation.
    fb::Ref<fb::Transform> _pestle;
    /// Raised local height of the pestle. Editor value.
    float yStart = 0.0f;
    /// Lowered local height of the pestle. Editor value.
    float yEnd = 0.0f;
    /// Played as each pound lands. Editor value.
    fb::Ref<fb::ParticleSystem> _parEffect;
    /// Keep pounding.
    bool isPlay = false;
    /// A pound is on its way down.
    bool isInteractive = false;

    void OnMove(fb::Vector3 direction) override;
    void OnSetUp() override;
    void OnExit() override;
    void OnEnter() override {}

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(fb::Collider& other) override;

    /// Starts one pound: down to yEnd, then back to yStart, then the next if isPlay.
    void Stroke();

private:
    void TakeTransforms();
    void Landed();
};

}  // namespace Game_15
