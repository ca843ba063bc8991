/*
 * Runs the strike loop that the hammer and the pestle share, and turns a trigger contact into a
 * broken candy. OnSetUp starts Stroke, whose tween ends in Landed, whose lift ends in Stroke again
 * while isPlay holds, so the loop lives in tween callbacks. Stroke raises isInteractive and Landed
 * drops it; OnTriggerEnter hands both flags to ToolHit, which lowers the controller's count.
 */
#include "toys/candy/ITool.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/candy/CrushingController.h"
#include "toys/kit/Feedback.h"

using namespace fb;

namespace Game_15 {

namespace {
// The knock a struck piece takes before it breaks: up and away from the head, with a tumble, so
// the pieces jump apart (ShatterTool hands each piece this motion, scaled by its speedForce).
constexpr float kKnockUp = 0.9f, kKnockAway = 0.6f, kKnockTurn = 1.6f;

void Knock(Collider& other, Vector3 head) {
    Rigidbody* body = other.attachedRigidbody();
    if (!body || body->isKinematic()) return;
    Vector3 away = other.transform().position() - head;
    away.y = 0;
    // A piece straight above or below the head has no sideways direction to normalise; it is
    // knocked upward only and tumbles about a random axis.
    away = away.sqrMagnitude() > 1e-6f ? away.normalized() : Vector3::zero();
    const Vector3 axis = Vector3::Cross(Vector3::up(), away.sqrMagnitude() > 0 ? away : Random::onUnitSphere());
    body->SetVelocity(body->velocity() + Vector3::up() * kKnockUp + away * kKnockAway);
    body->SetAngularVelocity(axis.normalized() * kKnockTurn);
}
}  // namespace

Vector3 ToolMoved(Vector3 position, Vector3 direction, float zMin, float zMax) {
    // With the hammer's z range, position (7, 3, -10) and direction (2, 1) give x 9, held to 8, z
    // -9 and y still 3.
    Vector3 p{position.x + direction.x, position.y, position.z + direction.y};
    p.x = std::clamp(p.x, -8.0f, 8.0f);
    p.z = std::clamp(p.z, zMin, zMax);
    return p;
}

bool ToolHit(bool interactive, bool& isPlay, Collider& other, const Transform& head) {
    if (!interactive || !other.CompareTag("Item")) return false;
    GameObject& target = other.gameObject();
    if (target.name.find("(Clone)(Clone)") == std::string::npos) {
        if (CrushingController* controller = CrushingController::Instance()) {
            // Tested before the count drops, so 1 means this is the last candy. The running stroke
            // still lands and lifts, but the lift's callback starts no other.
            if (controller->NumberTotal() == 1) isPlay = false;
            controller->SetNumberTotal(controller->NumberTotal() - 1);
            if (Feedback::SoundOn()) controller->PlaySoundCrack();
        }
        Feedback::Buzz();
    }
    const Vector3 point = other.ClosestPoint(head.position());
    Knock(other, head.position());
    // Sent after the knock, so the body already has its new motion when it is told to break.
    target.SendMessage("Shatter", point);
    return true;
}

namespace {
constexpr float kDownTime = 0.25f, kUpTime = 0.35f;
}

void StrikingTool::TakeTransforms() {
    if (!thisTrans) thisTrans = &transform();
}

void StrikingTool::OnMove(Vector3 direction) {
    if (!thisTrans) return;
    thisTrans->SetPosition(ToolMoved(thisTrans->position(), direction, zMin(), zMax()));
}

void StrikingTool::OnSetUp() {
    isPlay = true;
    TakeTransforms();
    gameObject().SetActive(true);
    // A stroke still running from an earlier turn would start a second loop beside the new one.
    TweenEngine::KillTarget(&gameObject());
    Raise();
    Stroke();
}

void StrikingTool::OnExit() {
    isPlay = false;
    gameObject().SetActive(false);
}

void StrikingTool::Stroke() {
    if (!Moved()) return;
    isInteractive = true;
    // The callback runs after this call has returned, so it tests its Ref before using the tool.
    Ref<StrikingTool> self(this);
    StrikeDown(kDownTime).SetTarget(&gameObject()).OnComplete([self] {
        if (self) self->Landed();
    });
}

void StrikingTool::Landed() {
    if (Feedback::SoundOn())
        if (CrushingController* controller = CrushingController::Instance()) controller->PlaySoundTool();
    if (_parEffect) _parEffect->Play();
    isInteractive = false;
    Ref<StrikingTool> self(this);
    LiftUp(kUpTime).SetTarget(&gameObject()).OnComplete([self] {
        if (self && self->isPlay) self->Stroke();
    });
}

void StrikingTool::OnTriggerEnter(Collider& other) {
    if (Transform* head = Head()) ToolHit(isInteractive, isPlay, other, *head);
}

}  // namespace Game_15
