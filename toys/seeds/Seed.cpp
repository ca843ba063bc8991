#include "toys/seeds/Seed.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/seeds/FruitScript.h"
#include "toys/seeds/SeedRemoveController.h"

using namespace fb;

namespace Game_5 {

namespace {
// A freed seed pops out of the cut face towards the viewer before it falls, so it clears its
// neighbours instead of sliding down the flesh.
constexpr float kPopOut = 1.6f;
constexpr float kPopUp = 1.1f;
constexpr float kPopSide = 0.5f;
constexpr float kSpin = 9.0f;
}  // namespace

void Seed::Start() {
    defaultEulerAngle = transform().localEulerAngles();
    defaultPosition = transform().localPosition();
    rigid = GetComponent<Rigidbody>();
}

Rigidbody* Seed::Body() {
    // A contact can come in the physics step before the seed's first frame.
    if (!rigid) rigid = GetComponent<Rigidbody>();
    return rigid.get();
}

void Seed::OnSetup(FruitScript& fruit) { fruitScript = &fruit; }

bool Seed::InFruit() {
    Rigidbody* body = Body();
    return body && body->isKinematic();
}

void Seed::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Tool") || !InFruit()) return;
    Rigidbody& body = *Body();
    body.SetIsKinematic(false);
    // Out towards the viewer (the cut faces look down -z), up a little and to a random side.
    const Vector3 face =
        transform().parent() ? transform().parent()->TransformDirection({0, 0, -1}) : Vector3{0, 0, -1};
    body.SetVelocity(face * kPopOut + Vector3{Random::Range(-kPopSide, kPopSide), kPopUp, 0.0f});
    body.SetAngularVelocity(Random::onUnitSphere() * kSpin);
    if (fruitScript) {
        if (fruitScript->juice) {
            Transform& juice = fruitScript->juice->transform();
            juice.SetPosition(transform().position());
            fruitScript->juice->Emit(fruitScript->juice->count);
        }
        fruitScript->SetNumberSeed(fruitScript->NumberSeed() - 1);
    }
    if (Feedback::SoundOn())
        if (SeedRemoveController* controller = SeedRemoveController::Instance()) controller->PlaySound();
    Feedback::Buzz();
}

void Seed::OnReset() {
    Rigidbody* body = Body();
    if (body) body->SetIsKinematic(true);
    transform().SetLocalEulerAngles(defaultEulerAngle);
    transform().SetLocalPosition(defaultPosition);
}

}  // namespace Game_5
