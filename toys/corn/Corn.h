#pragma once
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace fb::Game_19 {

/// One kernel of the ear: bursts and disappears when the controller's popping box finds it, and
/// comes back whole on the next reset.
class Corn : public Component {
public:
    /// The pop burst. Kernels may share one burst: a burst on another object is moved to the
    /// kernel, facing out of the cob, before it plays, so a whole ear needs only one emitter.
    Ref<ParticleSystem> _par;
    /// Taken on creation.
    Ref<MeshRenderer> _renderer;
    Ref<BoxCollider> _boxCollider;

    /// Plays the burst and hides the kernel; its collider goes off so it is not found again. A
    /// kernel already popped stays as it is (no second burst).
    void OnHit();
    /// Shows the kernel again, ready to pop (the burst is looked up on the kernel if it has none).
    void OnReset();
    /// Popped since the last reset.
    bool popped() const { return popped_; }

    void Awake() override;

private:
    void PlayBurst();
    Transient<bool> popped_, warnedNoBurst_;
};

}  // namespace fb::Game_19
