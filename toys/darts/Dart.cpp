#include "toys/darts/Dart.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "toys/darts/DartController.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_3 {

void Dart::Start() { rigid = gameObject().GetComponent<Rigidbody>(); }

void Dart::OnDrag(float force) {
    IsGroundDetect = false;
    isDrag = true;
    _currentForce = force;
}

void Dart::Update() {
    if (!isDrag) return;
    const float dt = Time::deltaTime();
    Transform& t = transform();
    // The nose dips steadily, heavier darts faster: the flight bends into an arc.
    t.Rotate(Vector3::right(), speedRotate * dt * (rigid ? rigid->mass() : 1.0f), Space::World);
    // Per frame, as the throw's feel was tuned at the display rate.
    const Vector3 step = t.forward() * (speedMovement * _currentForce);
    const Vector3 p = t.position();
    if (p.z + step.z <= kBoardDepth)
        t.SetPosition(p + step);
    else
        Stick(step.x, step.y);
    _currentForce -= dt * _increaseSpeed;
}

void Dart::Stick(float stepX, float stepY) {
    Transform& t = transform();
    const Vector3 p = t.position();
    t.SetPosition({p.x + stepX, p.y + stepY, kBoardDepth});
    if (Feedback::SoundOn() && dartController) dartController->PlayAudio();
    Feedback::Buzz();
    IsGroundDetect = true;
    if (dartController) dartController->isFly = false;
    if (rigid) rigid->SetIsKinematic(true);
    isDrag = false;
}

}  // namespace fb::Game_3
