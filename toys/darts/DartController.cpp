#include "toys/darts/DartController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "toys/darts/Dart.h"

namespace fb::Game_3 {

void DartController::Start() {
    if (!dartTransform) {
        Log::Warning("DartController on " + name() + " has no dart; set dartTransform in the scene.");
    } else {
        rigid = dartTransform->gameObject().GetComponent<Rigidbody>();
    }
    currentHeight = static_cast<float>(Screen::height());
}

void DartController::Update() {
    if (Input::GetMouseButtonDown(0)) posInput = Input::mousePosition();
    if (Input::GetMouseButtonUp(0)) {
        rangeInput = Input::mousePosition() - posInput;
        OnDrag_Dart();
    }
}

void DartController::PlayAudio() {
    if (audioSource && clipDart) audioSource->PlayOneShot(clipDart);
}

void DartController::OnDrag_Dart() {
    // A downward swipe while a dart is in the air would yank it back mid-flight.
    if (isFly && rangeInput.y < 0.0f) return;
    if (!dartTransform) return;
    Transform& dart = *dartTransform;
    dart.SetPositionAndRotation(posStart, Quaternion::Euler(eulerStart));
    if (rigid) {
        rigid->SetVelocity(Vector3::zero());
        rigid->SetIsKinematic(false);
    }
    isFly = true;

    // The slant: the swipe's angle from straight up, at most kMaxSlant, to the side it leans.
    const Vector3 d = rangeInput.normalized();
    const float angle = std::min(Vector2::Angle({d.x, d.y}, Vector2::up()), kMaxSlant);
    dart.Rotate(Vector3::up(), rangeInput.x < 0.0f ? -angle : angle, Space::World);

    // A swipe of at least 1/kLiftShare of the screen height also turns the nose; without a
    // screen height there is no share to take, so no turn.
    if (currentHeight > 0.0f) {
        const float h = rangeInput.y * kLiftShare / currentHeight;
        if (h >= 1.0f) dart.Rotate(Vector3::right(), h * speedRotateX, Space::World);
    } else if (!warnedHeight_) {
        warnedHeight_ = true;
        Log::Warning("DartController read a screen height of 0; long swipes will not lift the dart.");
    }

    // Clamped by hand: a scene with minForce above maxForce gets maxForce, not undefined order.
    const float force = std::min(std::max(std::fabs(rangeInput.y) * speed * Time::deltaTime(), minForce), maxForce);
    if (Dart* flying = dart.gameObject().GetComponent<Dart>()) flying->OnDrag(force);
}

}  // namespace fb::Game_3
