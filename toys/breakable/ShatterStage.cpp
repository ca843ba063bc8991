/*
 * Turns a tap into a break and refills the stand afterwards. ShatterStage picks the ShatterTool
 * under the pointer, gives its body a small push and sends it "Shatter". BreakableStand watches
 * its children each frame: while a first-generation one is there its timers stay at zero, and once
 * only pieces are left it times them until Renew clears the stand and grows a copy of the
 * prototype. Renew keeps the copy kinematic while it grows, and the tap ignores a kinematic body.
 */
#include "toys/breakable/ShatterStage.h"

#include <any>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "toys/kit/Feedback.h"

namespace fb::Breakable {

void ShatterStage::Update() {
    if (!Input::GetMouseButtonDown(0) || !mainCamera) return;
    Picked<ShatterTool> picked =
        pick_.Pick(mainCamera->ScreenPointToRay(Input::mousePosition()), rangeCheck, layerCheck);
    ShatterTool* tool = picked.component;
    if (!tool) return;
    auto* body = tool->GetComponent<Rigidbody>();
    // Still growing in: not ready to break.
    if (body && body->isKinematic()) return;
    if (tool->IsLastGeneration()) {
        if (body) body->SetVelocity(hop);
        return;
    }
    if (body) {
        // A cross product with up is always level, so the object tips instead of turning about the
        // vertical. Both velocities must be set before the Shatter message:
        // ShatterTool::SetUpPiece reads them from this body, and a speedForce of 10 turns the 0.16
        // m/s lift into 1.6 m/s.
        Vector3 axis = Vector3::Cross(Random::onUnitSphere(), Vector3::up()).normalized();
        body->SetVelocity(tapLift);
        body->SetAngularVelocity(axis * Random::Range(0.5f * tapTurn, tapTurn));
    }
    Feedback::Buzz();
    tool->gameObject().SendMessage("Shatter", picked.hit.point);
}

void ShatterStage::PlaySoundEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!Feedback::SoundOn() || !audioSource || !clip) return;
    audioSource->PlayOneShot(clip, volume);
}

void BreakableStand::Start() {
    if (transform().childCount() == 0) Renew();
}

void BreakableStand::Update() {
    const int count = transform().childCount();
    bool whole = false, still = true;
    for (int i = 0; i < count; ++i) {
        GameObject& child = transform().GetChild(i).gameObject();
        if (child.IsDestroying()) continue;
        if (auto* tool = child.GetComponent<ShatterTool>(); tool && tool->IsFirstGeneration()) whole = true;
        auto* body = child.GetComponent<Rigidbody>();
        if (!body) continue;
        if (child.transform().position().y < floorY) {
            GameObject::Destroy(&child);
            continue;
        }
        // With the default settleSpeed, a piece counts as moving above 0.12 m/s or 0.48 rad/s.
        if (body->velocity().magnitude() > settleSpeed || body->angularVelocity().magnitude() > 4 * settleSpeed)
            still = false;
    }
    // Every piece fell off: nothing left to settle.
    if (count == 0) {
        Renew();
        return;
    }
    if (whole) {
        settled_ = 0.0f;
        waited_ = 0.0f;
        lastCount_ = count;
        return;
    }
    // Another break on the stand starts the wait again.
    if (count != lastCount_.value) waited_ = 0.0f;
    lastCount_ = count;
    waited_.value += Time::deltaTime();
    // One moving piece puts the settled time back to zero, so settleTime asks for an unbroken calm
    // run, while waited_ keeps adding up and limits the wait for pieces that never rest.
    settled_ = still ? settled_.value + Time::deltaTime() : 0.0f;
    if (settled_.value >= settleTime || waited_.value >= maxWait) Renew();
}

void BreakableStand::Renew() {
    // The index loop needs Destroy to leave the child in the list for now; Update skips such
    // children through IsDestroying.
    for (int i = 0; i < transform().childCount(); ++i) GameObject::Destroy(&transform().GetChild(i).gameObject());
    settled_ = 0.0f;
    waited_ = 0.0f;
    if (!prototype) return;
    GameObject& fresh =
        GameObject::Instantiate(*prototype, transform().position(), prototype->transform().rotation(), &transform());
    fresh.name = prototype->name;
    // One hull per prototype: every copy splits its own copy of it instead of building one.
    if (auto* tool = fresh.GetComponent<ShatterTool>()) {
        if (!hull_.value) {
            const auto* filter = prototype->GetComponent<MeshFilter>();
            if (filter && filter->sharedMesh()) hull_ = Hull::Build(*filter->sharedMesh(), tool->internalHullType);
        }
        if (hull_.value) tool->hull = std::make_shared<Hull>(*hull_.value);
    }
    const Vector3 scale = prototype->transform().localScale();
    fresh.transform().SetLocalScale(scale * 0.01f);
    // Activated only now, so the hull and the starting scale are in place before the copy goes
    // live.
    fresh.SetActive(true);
    auto* body = fresh.GetComponent<Rigidbody>();
    if (body) body->SetIsKinematic(true);
    Ref<Rigidbody> grown = body;
    Tweens::Scale(fresh.transform(), scale, growTime).SetEase(Ease::OutBack).SetTarget(&fresh).OnComplete([grown] {
        if (grown) grown->SetIsKinematic(false);
    });
}

}  // namespace fb::Breakable
