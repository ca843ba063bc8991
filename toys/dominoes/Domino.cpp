/*
 * Turns a domino's collisions into sound and a fall count: firm hits play through the controller,
 * and the first touch by an "Item" lowers DominoNumber, which brings on the next reset at zero.
 */
#include "toys/dominoes/Domino.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "toys/dominoes/DominoController.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_8 {

void Domino::Start() { _rigid = gameObject().GetComponent<Rigidbody>(); }

Rigidbody* Domino::Body() {
    // Looked up here too, since a reset may reach the domino before its Start has run.
    if (!_rigid) _rigid = gameObject().GetComponent<Rigidbody>();
    return _rigid.get();
}

void Domino::Reset_Transfom(Vector3 pos, Vector3 localEuler) {
    transform().SetLocalEulerAngles(localEuler);
    transform().SetPosition(pos);
    isFall = false;
    if (Rigidbody* rb = Body()) rb->SetVelocity(Vector3::zero());
}

void Domino::OnCollisionEnter(const Collision& collision) {
    DominoController* ctrl = DominoController::Instance();
    const float impulse = collision.impulse.magnitude();
    if (impulse > kSoundImpulse) {
        if (ctrl && Feedback::SoundOn()) ctrl->PlayImpact(impulse);
        Feedback::Buzz();
    }
    if (!isFall && collision.gameObject && collision.gameObject->tag == "Item") {
        isFall = true;
        if (!ctrl) return;
        // isFall lets each domino count once per layout; the isReset() test keeps further contacts
        // from starting a second reset while one is pending.
        ctrl->DominoNumber -= 1;
        if (ctrl->DominoNumber <= 0 && !ctrl->isReset()) ctrl->Reset_Default();
    }
}

}  // namespace fb::Game_8
