/*
 * Takes one object at a time through spawn, pick, flight, drag and drop. Update reads the pointer
 * and calls Pick, Drag or Release, which share _currentShred (what is held) and isDrag (the flight
 * has ended). Spawn empties the parent, clones a template and gives the clone its own hull; it
 * runs at the start and again from ResetRoutine. Without _parentTrans nothing spawns.
 */
#include "toys/shredder/ShreddingController.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "toys/breakable/ShatterTool.h"
#include "toys/kit/Feedback.h"
#include "toys/shredder/ShredObject.h"

using namespace fb;

namespace Game_12 {

namespace {
// The layer a released object moves to.
constexpr int kReleasedLayer = 1;
constexpr float kFlyTime = 0.2f;
}  // namespace

void ShreddingController::Start() { Spawn(); }

void ShreddingController::PlaySoundEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!Feedback::SoundOn() || !_audioSource || !clip) return;
    _audioSource->PlayOneShot(clip, volume);
}

// Calls are not merged: each starts its own wait, so presses at 0 s and 2 s with a 5 s delay spawn
// at 5 s and 7 s, the second spawn replacing the first object.
void ShreddingController::OnReset() { StartRoutine(ResetRoutine(ShredObject::kResetDelay)); }

Routine ShreddingController::ResetRoutine(float t) {
    co_await WaitForSeconds{t};
    IsReset = false;
    Spawn();
}

void ShreddingController::Spawn() {
    if (!_parentTrans) {
        Log::Warning("ShreddingController has no parent for its objects; set _parentTrans in the scene.");
        return;
    }
    for (int i = 0; i < _parentTrans->childCount(); ++i) GameObject::Destroy(&_parentTrans->GetChild(i).gameObject());
    _currentShred = nullptr;
    const int count = static_cast<int>(shreddingObjs.size());
    // Relies on the upper bound being exclusive: three templates give 0, 1 or 2. An empty list
    // gives -1, which ends in the same warning as a null entry.
    const int index = count > 0 ? Random::Range(0, count) : -1;
    GameObject* source = index >= 0 ? shreddingObjs[index].get() : nullptr;
    if (!source) {
        Log::Warning("ShreddingController has no object to spawn; fill shreddingObjs in the scene.");
        return;
    }
    const Vector3 at = pointStart ? pointStart->position() : _parentTrans->position();
    GameObject& fresh = GameObject::Instantiate(*source, at, source->transform().rotation(), _parentTrans.get());
    if (auto* tool = fresh.GetComponent<Breakable::ShatterTool>()) {
        auto& hulls = hulls_.value;
        hulls.resize(shreddingObjs.size());
        // The cache goes by list position, so reordering shreddingObjs at run time would pair a
        // template with another one's hull.
        if (!hulls[index]) {
            const auto* filter = source->GetComponent<MeshFilter>();
            if (filter && filter->sharedMesh())
                hulls[index] = Hull::Build(*filter->sharedMesh(), tool->internalHullType);
        }
        if (hulls[index]) tool->hull = std::make_shared<Hull>(*hulls[index]);
    }
    // Templates wait inactive in the scene; the copy plays.
    fresh.SetActive(true);
}

void ShreddingController::Update() {
    // Exactly one branch a frame: hold, press, release.
    if (Input::GetMouseButton(0) && _currentShred) {
        if (isDrag) Drag();
    } else if (Input::GetMouseButtonDown(0)) {
        Pick();
    } else if (Input::GetMouseButtonUp(0)) {
        Release();
    }
}

void ShreddingController::Pick() {
    // A press on the buttons is theirs.
    if (!_mainCamera || Input::IsPointerOverUI()) return;
    Picked<ShredObject> picked =
        pick_.Pick(_mainCamera->ScreenPointToRay(Input::mousePosition()), _rangeCheck, _layerCheck);
    if (!picked.hitSomething() || !picked.hit.gameObject) return;
    GameObject& held = *picked.hit.gameObject;
    _currentShred = Ref<Transform>(&held.transform());
    if (!pointDragDefault) {
        Log::Warning("ShreddingController has no drag point; set pointDragDefault in the scene.");
        return;
    }
    Ref<ShreddingController> self(this);
    Tweens::Move(held.transform(), pointDragDefault->position(), kFlyTime).SetTarget(&held).OnComplete([self] {
        if (!self) return;
        self->isDrag = true;
        // Taken on arrival, so pointer movement during the flight does not make the object jump on
        // the first drag step.
        self->mousePosition = Input::mousePosition();
        self->rotationVector = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    });
}

void ShreddingController::Drag() {
    Transform& held = *_currentShred;
    const Vector3 pointer = Input::mousePosition();
    // With speedMove 0.5 and a 0.02 s frame, step is 0.01, so a pointer move of 30 pixels to the
    // right shifts the object 0.3 units along x. Vertical pointer movement goes to world z, and
    // the height stays as it is.
    const float step = speedMove * Time::deltaTime();
    Vector3 p =
        held.position() + Vector3{(pointer.x - mousePosition.x) * step, 0.0f, (pointer.y - mousePosition.y) * step};
    if (pointBotLeft && pointTopRight) {
        const Vector3 lo = pointBotLeft->position(), hi = pointTopRight->position();
        p.x = Mathf::Clamp(p.x, lo.x, hi.x);
        p.z = Mathf::Clamp(p.z, lo.z, hi.z);
    }
    held.SetPosition(p);
    // Stored even when the clamp held the object back, so movement past the edge is dropped and
    // the object turns back as soon as the pointer does.
    mousePosition = pointer;
    // Per frame, not per second: the tumble the finger gives it.
    held.Rotate(rotationVector, Space::World);
}

void ShreddingController::Release() {
    if (_currentShred) {
        if (auto* body = _currentShred->gameObject().GetComponent<Rigidbody>()) body->SetIsKinematic(false);
        _currentShred->gameObject().layer = kReleasedLayer;
    }
    _currentShred = nullptr;
    isDrag = false;
}

}  // namespace Game_12
