/*
 * Pops one kernel and brings it back. The "OnHit" message registered in Awake leads to OnHit,
 * which plays the burst and switches off renderer and collider; OnReset switches them on again.
 * popped_ guards the way between, so repeated hits before a reset change nothing.
 */
#include "toys/corn/Corn.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace fb::Game_19 {

void Corn::Awake() {
    _renderer = GetComponent<MeshRenderer>();
    _boxCollider = GetComponent<BoxCollider>();
    OnMessage("OnHit", [this](const std::any&) { OnHit(); });
}

void Corn::OnHit() {
    if (popped_) return;
    PlayBurst();
    if (_renderer) _renderer->SetEnabled(false);
    if (_boxCollider) _boxCollider->SetEnabled(false);
    popped_ = true;
}

void Corn::OnReset() {
    if (!_par) _par = GetComponent<ParticleSystem>();
    if (_renderer) _renderer->SetEnabled(true);
    if (_boxCollider) _boxCollider->SetEnabled(true);
    popped_ = false;
}

void Corn::PlayBurst() {
    if (!_par) {
        // Logged at the kernel's first silent pop only; OnReset does not clear the flag.
        if (!warnedNoBurst_) {
            warnedNoBurst_ = true;
            Log::Warning("Corn kernel '" + name() + "' has no particle effect; it pops without a burst.");
        }
        return;
    }
    if (&_par->gameObject() != &gameObject()) {
        // A shared burst: out of the cob and a little upwards, as popcorn jumps.
        const Transform& t = transform();
        Vector3 out = (t.rotation() * Vector3::forward()).normalized();
        Vector3 dir = (out + Vector3{0, 0.45f, 0}).normalized();
        // Starts 0.06 out from the kernel's centre, with the emitter's local up turned onto dir.
        _par->transform().SetPositionAndRotation(t.position() + out * 0.06f,
                                                 Quaternion::FromToRotation(Vector3::up(), dir));
    }
    _par->Play();
}

}  // namespace fb::Game_19
