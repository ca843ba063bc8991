/*
 * Switches gravity off whenever the ball is activated and on at a contact, so a pooled ball flies
 * straight on every throw.
 */
#include "toys/dominoes/BallFlight.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace fb::Game_8 {

void BallFlight::OnEnable() { SetGravity(false); }

void BallFlight::OnCollisionEnter(const Collision&) { SetGravity(true); }

void BallFlight::SetGravity(bool on) {
    if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>()) rb->SetUseGravity(on);
}

}  // namespace fb::Game_8
