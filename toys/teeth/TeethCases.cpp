/*
 * Runs the treatment cases by polling the scene: Awake records the objects to treat, OnSetup flies
 * the camera in and then hands over to the tool, and OnUpdate checks the objects until it can
 * latch isComplete. The cases never hear from the tool directly; they see its work only as
 * shrunken scales or bodies that are no longer kinematic. OnReset puts the objects back and clears
 * the latch, so the same case can be played again. Awake has to run before the others, since they
 * rely on the lists and scales it stores.
 */
#include "toys/teeth/TeethCases.h"

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/teeth/ToolBase.h"

using namespace fb;

namespace Game_10 {

namespace {

// The camera's flight to a close-up, seconds.
constexpr float kFlight = 0.75f;

void CallTool(ToolType tool, Vector3 posTools, Vector3 eulerTools) {
    // Without a ToolBase instance the call is skipped, and the case simply waits with no tool.
    if (ToolBase* tools = ToolBase::Instance()) tools->OnSetup(tool, posTools, Quaternion::Euler(eulerTools));
}

// Flies the camera to posCamera (turning it to euler too, when given), then calls the tool in.
void FlyThenCallTool(const Component& owner, const CaseBaseParam& param, Vector3 posCamera, const Vector3* euler,
                     Vector3 posTools, Vector3 eulerTools) {
    Transform* camera = param.cameraTrans.get();
    const ToolType tool = param.typeSelect;
    if (!camera) {
        Log::Warning(owner.name() + " was started without the camera; its tool comes in at once.");
        CallTool(tool, posTools, eulerTools);
        return;
    }
    // Both tweens last kFlight, so the turn ends with the move, and the move alone needs to carry
    // the callback.
    if (euler) Tweens::Rotate(*camera, *euler, kFlight);
    // The callback runs after this function has returned, so it captures copies; a captured
    // reference to param or the positions could dangle.
    Tweens::Move(*camera, posCamera, kFlight).OnComplete([tool, posTools, eulerTools] {
        CallTool(tool, posTools, eulerTools);
    });
}

// A missing transform counts as shrunk, so it can't block a case. Only x is compared: with
// threshold 0.45, a scale of 0.5 is still pending and 0.45 is done.
bool ShrunkTo(const Transform* t, float threshold) { return !t || t->localScale().x <= threshold; }

}  // namespace

// ---- Teeth_Case_1 ----

void Teeth_Case_1::Awake() {
    if (!_obj_1 || !_obj_2 || !_obj_3)
        Log::Warning("Teeth_Case_1 on " + name() +
                     " misses one of _obj_1, _obj_2, _obj_3; a missing lump counts as done.");
    lossyScale_1 = _obj_1 ? _obj_1->localScale() : Vector3::one();
    lossyScale_2 = _obj_2 ? _obj_2->localScale() : Vector3::one();
    lossyScale_3 = _obj_3 ? _obj_3->localScale() : Vector3::one();
}

void Teeth_Case_1::OnSetup(CaseBaseParam param) {
    FlyThenCallTool(*this, param, posCamera, nullptr, posTools, eulerTools);
}

void Teeth_Case_1::OnUpdate() {
    if (isComplete) return;
    constexpr float kDone = 0.45f;
    if (!ShrunkTo(_obj_1.get(), kDone) || !ShrunkTo(_obj_2.get(), kDone) || !ShrunkTo(_obj_3.get(), kDone)) return;
    isComplete = true;
}

void Teeth_Case_1::OnReset() {
    if (_obj_1) _obj_1->SetLocalScale(lossyScale_1);
    if (_obj_2) _obj_2->SetLocalScale(lossyScale_2);
    if (_obj_3) _obj_3->SetLocalScale(lossyScale_3);
    isComplete = false;
    // Unlike the other resets here, this one also switches its own object off.
    gameObject().SetActive(false);
}

// ---- Teeth_Case_2 and Teeth_Case_4 ----

void ShrinkCase::Awake() {
    childTrans.value.clear();
    for (int i = 0; i < transform().childCount(); ++i) childTrans.value.emplace_back(&transform().GetChild(i));
}

void ShrinkCase::OnSetup(CaseBaseParam param) {
    FlyThenCallTool(*this, param, posCamera, &eulerCamera, posTools, eulerTools);
}

void ShrinkCase::OnUpdate() {
    if (isComplete) return;
    // One child above the threshold keeps the case open; with no children the loop falls through
    // and the case is done on its first update.
    for (const Ref<Transform>& child : childTrans.value)
        if (!ShrunkTo(child.get(), threshold_)) return;
    isComplete = true;
}

void ShrinkCase::OnReset() {
    isComplete = false;
    for (const Ref<Transform>& child : childTrans.value)
        if (child) child->SetLocalScale(Vector3::one());
}

// ---- Teeth_Case_3 ----

void Teeth_Case_3::Awake() {
    childTrans.value.clear();
    defaultChildPos.value.clear();
    defaultChildRot_.value.clear();
    for (int i = 0; i < transform().childCount(); ++i) {
        Transform& child = transform().GetChild(i);
        auto* body = child.gameObject().GetComponent<Rigidbody>();
        if (!body)
            Log::Warning("Teeth_Case_3 child " + child.gameObject().name +
                         " has no Rigidbody; it counts as loose. Give it a kinematic one.");
        // A null body is stored too, which keeps the three lists in step: OnReset uses one index
        // for all of them.
        childTrans.value.emplace_back(body);
        defaultChildPos.value.push_back(child.position());
        defaultChildRot_.value.push_back(child.rotation());
    }
}

void Teeth_Case_3::OnSetup(CaseBaseParam param) {
    FlyThenCallTool(*this, param, posCamera, &eulerCamera, posTools, eulerTools);
}

void Teeth_Case_3::OnUpdate() {
    if (isComplete) return;
    for (const Ref<Rigidbody>& body : childTrans.value)
        if (body && body->isKinematic()) return;
    isComplete = true;
}

void Teeth_Case_3::OnReset() {
    isComplete = false;
    for (size_t i = 0; i < childTrans.value.size(); ++i) {
        Rigidbody* body = childTrans.value[i].get();
        if (!body) continue;
        // Being kinematic again is also what makes OnUpdate wait for this bit once more.
        body->SetIsKinematic(true);
        body->transform().SetPositionAndRotation(defaultChildPos.value[i], defaultChildRot_.value[i]);
    }
}

}  // namespace Game_10
