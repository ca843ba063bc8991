/*
 * Turns holding and lifting the pointer into knife strokes that cut a sliding food. Hold lowers
 * the knife; a trigger contact asks for a cut, whose result reaches OnCut through a callback;
 * OnCut keeps the new piece and its materials, and later Hold calls feed them the knife's depth
 * until the bottom, where the piece is handed to physics. isMove, isSlice and finishSlice decide
 * whether the food slides and how the knife moves. Start must record the stroke's two ends before
 * OnSetup or Hold uses them.
 */
#include "toys/slicing/AsmrSlicingController.h"

#include <algorithm>
#include <limits>

#include "app/settings/GameSettingMgr.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "kits/slice/AsyncSliceable.h"
#include "toys/kit/Feedback.h"

using namespace fb;

namespace Game_17 {

namespace {
// The stroke's length and the knife's return time.
constexpr float kStroke = 4.35f;
constexpr float kRaiseTime = 0.15f;
// Cutting runs at this share of the knife's rate.
constexpr float kCuttingRate = 0.125f;
}  // namespace

void AsmrSlicingController::OnEnable() {
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (!settings) {
        Log::Warning(
            "AsmrSlicingController found no GameSettingMgr; the sound setting will not change the master volume.");
        return;
    }
    // Assigned, replacing any other toy's hook; held weakly so a hook left by a gone scene does nothing.
    Ref<AsmrSlicingController> self(this);
    settings->OnSoundChange = [self] {
        if (self) self->OnSoundChange();
    };
}

// Also cancels a wait begun by OnSetUpAfterTime, so that call brings no food after a disable.
void AsmrSlicingController::OnDisable() { StopAllRoutines(); }

void AsmrSlicingController::OnSoundChange() {
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (!settings) return;
    // The test looks inverted because the setting still holds the value being left: reading "on"
    // here means sound is being turned off, so the volume goes to 0.
    AudioListener::SetVolume(settings->IsSoundOn() ? 0.0f : 1.0f);
}

void AsmrSlicingController::Start() {
    if (!_knife) {
        Log::Warning("AsmrSlicingController on " + name() + " has no knife; set _knife in the scene.");
        return;
    }
    _knifePosStart = _knife->position();
    // Only the height differs between the two ends: a knife resting at y = 6 has its bottom at
    // 1.65.
    _knifePosEnd = {_knifePosStart.x, _knifePosStart.y - kStroke, _knifePosStart.z};
    if (_knife->childCount() > 0)
        _pointSlicing = Ref<Transform>(&_knife->GetChild(0));
    else
        Log::Warning("AsmrSlicingController's knife " + _knife->gameObject().name +
                     " has no child; give it its blade's edge point as the first child.");
    OnSetup();
}

void AsmrSlicingController::OnSetup() {
    if (_currentObjSlice) GameObject::Destroy(_currentObjSlice.get());
    // Cleared before the knife test, so without a knife the old food is still removed but no new
    // one comes. The next food is made only in the tween's callback, when the blade is out of its
    // way.
    isSlice = false;
    if (!_knife) return;
    Ref<AsmrSlicingController> self(this);
    Tweens::MoveY(*_knife, _knifePosStart.y, kRaiseTime).OnComplete([self] {
        if (!self) return;
        self->isMove = true;
        const int count = static_cast<int>(self->_slicingObject.size());
        GameObject* food = count > 0 ? self->_slicingObject[Random::Range(0, count)].get() : nullptr;
        if (!food) {
            Log::Warning("AsmrSlicingController has no food template to bring; fill _slicingObject in the scene.");
            return;
        }
        GameObject& next = GameObject::Instantiate(*food);
        // Templates wait inactive in the scene; the food on the board plays.
        next.SetActive(true);
        self->_currentObjSlice = Ref<GameObject>(&next);
    });
}

void AsmrSlicingController::OnSetUpAfterTime() { StartRoutine(CallSetUp()); }

Routine AsmrSlicingController::CallSetUp() {
    co_await WaitForSeconds{3.0f};
    OnSetup();
}

void AsmrSlicingController::Update() {
    const float dt = Time::deltaTime();
    if (!isSlice && isMove && _currentObjSlice) {
        Transform& food = _currentObjSlice->transform();
        food.Translate(food.right() * (speedMove * dt), Space::Self);
    }
    if (Input::GetMouseButtonDown(0)) {
        // Hold works out the knife's position from timeChange alone, so each press starts a stroke
        // from the top.
        timeChange = 0.0f;
        isMove = false;
    } else if (Input::GetMouseButton(0)) {
        // Without this test, Hold would play clipEnd again on every frame the pointer stays down
        // at the bottom.
        if (!finishSlice) Hold();
    } else if (Input::GetMouseButtonUp(0)) {
        isMove = true;
        if (!_knife) return;
        Ref<AsmrSlicingController> self(this);
        Tweens::MoveY(*_knife, _knifePosStart.y, kRaiseTime).OnComplete([self] {
            if (!self) return;
            self->isMove = true;
            // Only a stroke that reached the bottom frees the food here. After an early lift
            // isSlice stays true, so the food waits and the next press lowers the knife from the
            // top at the slow cutting rate.
            if (self->finishSlice) {
                self->isSlice = false;
                self->finishSlice = false;
            }
        });
    }
}

void AsmrSlicingController::Hold() {
    if (!_knife) return;
    // With speedChange 0.5 a full stroke takes 2 s in the air, or 16 s if it is cutting all the
    // way.
    timeChange += Time::deltaTime() * speedChange * (isSlice ? kCuttingRate : 1.0f);
    const float t = Mathf::Clamp01(timeChange);
    _knife->SetPosition(_knifePosStart + (_knifePosEnd - _knifePosStart) * t);
    const Vector3 knife = _knife->position();
    // The stroke counts as finished slightly early, at about t = 0.977, or 4.25 of its 4.35 units.
    if ((knife - _knifePosEnd).magnitude() < 0.1f) {
        finishSlice = true;
        if (audioSource) audioSource->Pause();
        if (Feedback::SoundOn() && audioSourceEffect && clipEnd) audioSourceEffect->PlayOneShot(clipEnd);
        if (_inProgress) {
            if (_slice)
                if (auto* body = _slice->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
            _inProgress = false;
        }
    }
    // Tested after the bottom check, which clears _inProgress, so a finished slice keeps the value
    // from an earlier frame.
    if (_inProgress && _currentObjSlice) {
        const float localY = _currentObjSlice->transform().InverseTransformPoint(knife).y;
        // Only a new lowest point updates the materials, so the deformation never runs backwards
        // within one cut.
        if (localY < _pointY) {
            _pointY = localY;
            const float span = _knifePosStart.y - _knifePosEnd.y;
            // Maps the top of the stroke to 0.1 and the bottom to -0.1. Resting at 6 with the
            // bottom at 1.65, a knife at 3.825 is halfway and gives 0.
            const float value = Mathf::Lerp(0.1f, -0.1f, Mathf::Clamp01((_knifePosStart.y - knife.y) / span));
            for (const auto& m : _materials)
                if (m) m->SetFloat("_PointY", value);
        }
    }
}

void AsmrSlicingController::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Item")) return;
    // Requested on every "Item" contact, not just the first. The first contact sets isSlice
    // without starting the loop; a later one starts it if it is not already playing.
    Cut(other.gameObject(), 0);
    if (!isSlice) {
        isSlice = true;
    } else if (audioSource && !audioSource->isPlaying() && !finishSlice) {
        // A loop the player did not ask for by a tap stays silent while sound is off.
        if (Feedback::SoundOn()) audioSource->Play();
    }
}

void AsmrSlicingController::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Item") && audioSource && audioSource->isPlaying()) audioSource->Pause();
}

void AsmrSlicingController::Cut(GameObject& target, int id) {
    auto* sliceable = target.GetComponent<AsyncSliceable>();
    if (!sliceable || !_pointSlicing) return;
    const Plane plane(Vector3::right(), _pointSlicing->position());
    Ref<AsmrSlicingController> self(this);
    sliceable->Slice(plane, id, [self](const SliceObjects& result) {
        if (self) self->OnCut(result.cut, result.positive.get());
    });
}

void AsmrSlicingController::OnCut(bool cut, GameObject* positive) {
    // A failed cut leaves the slice already in progress untouched.
    if (!cut) return;
    // The largest float lets the next height Hold measures count as a new lowest point.
    _pointY = std::numeric_limits<float>::max();
    _inProgress = true;
    _slice = Ref<GameObject>(positive);
    // Emptied before the early returns below, so Hold cannot go on driving the previous slice's
    // materials.
    _materials.clear();
    if (!positive) return;
    auto* filter = positive->GetComponent<MeshFilter>();
    auto* renderer = positive->GetComponent<MeshRenderer>();
    if (!filter || !filter->sharedMesh() || !renderer) return;
    const float centreY = filter->sharedMesh()->bounds().center.y;
    _materials = renderer->materials();
    for (const auto& m : _materials) m->SetFloat("_PointX", centreY);
}

}  // namespace Game_17
