#include "toys/hammer/HammerController.h"

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/hammer/Rusty.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_4 {

namespace {
// Tries for a fresh nail's place before it takes the freest one found.
constexpr int kPlaceTries = 64;
}  // namespace

void HammerController::SetNumber(int value) {
    number = value;
    if (numberText) numberText->SetText(std::to_string(value));
}

void HammerController::Start() {
    places_->resize(_rusties.size());
    nailsPools.reserve(_rusties.size() * 2);
    OnReset();
}

// ---- Taps ----

void HammerController::Update() {
    if (isTab || !Input::GetMouseButtonDown(0) || Input::IsPointerOverUI()) return;
    if (!mainCamera) return;
    Picked<Rusty> picked = pick_.Pick(mainCamera->ScreenPointToRay(Input::mousePosition()), rangeCheck, layerCheck);
    if (!picked.hitSomething() || !picked.hit.gameObject) return;
    if (!_hammer) {
        if (!warnedParts_) {
            warnedParts_ = true;
            Log::Warning("HammerController has no hammer; set _hammer in the scene. Taps do nothing.");
        }
        return;
    }
    isTab = true;
    struck_ = true;
    GameObject& hitObject = *picked.hit.gameObject;
    if (hitObject.CompareTag("Item")) {
        Transform& nail = hitObject.transform();
        const Vector3 at = nail.position();
        const float x = at.x, y = at.y + yAxis;
        // Straight above the nail at once: the blow lands on it from the first frame.
        _hammer->SetPosition({x, y, kRaisedZ});
        strikeNail_ = &nail;
        Effect_Hammer(kBlows, {x, y, kRaisedZ}, {x, y, kDownZ}, true, &nail);
    } else {
        const float x = picked.hit.point.x, y = picked.hit.point.y + yAxis;
        // The hammer flies from wherever it is to the new spot during the first blow.
        strikeNail_ = nullptr;
        strikeZ_ = picked.hit.point.z;
        Effect_Hammer(kBlows, {x, y, kRaisedZ}, {x, y, kDownZ}, false, nullptr);
    }
}

// ---- The blow sequence ----

void HammerController::Effect_Hammer(int count, Vector3 posMove, Vector3 posEnd, bool isRusty, Transform* _rusty) {
    if (count > 0 && _hammer) {
        const int n = count - 1;
        Ref<HammerController> self(this);
        Ref<Transform> nail(_rusty);
        Tweens::Move(*_hammer, posEnd, kBlowTime).OnComplete([self, n, posMove, posEnd, isRusty, nail] {
            if (!self) return;
            self->Land(n, isRusty, nail.get());
            if (!self->_hammer) {
                self->isTab = false;
                return;
            }
            Tweens::Move(*self->_hammer, posMove, kBlowTime).OnComplete([self, n, posMove, posEnd, isRusty, nail] {
                if (self) self->Effect_Hammer(n, posMove, posEnd, isRusty, nail.get());
            });
        });
        return;
    }
    // The sequence is over (or the hammer went away under it).
    if (isRusty) GetPool(posEnd);
    Feedback::Buzz();
    isTab = false;
}

void HammerController::Land(int index, bool isRusty, Transform* rusty) {
    if (isRusty) {
        if (index >= 0 && index < static_cast<int>(audioNails.size()) && audioNails[index]) {
            if (Feedback::SoundOn() && audioSource) audioSource->PlayOneShot(audioNails[index]);
        } else if (!warnedClips_) {
            warnedClips_ = true;
            Log::Warning("HammerController needs 3 nail sounds in audioNails; blow " + std::to_string(index) +
                         " on a nail is silent.");
        }
        if (rusty)
            if (Rusty* r = rusty->gameObject().GetComponent<Rusty>()) r->HammerTap();
    } else if (Feedback::SoundOn() && audioSource && audio_Default) {
        audioSource->PlayOneShot(audio_Default);
    }
    if (_parEffect) _parEffect->Play();
}

// The model under the hammer: tilted back while raised and straight on impact; on impact its
// face meets what it strikes (the nail's head, which sinks blow by blow, or the wood), so the
// blow lands on it whatever the depth.
void HammerController::LateUpdate() {
    if (!_hammer || !_swing) return;
    const float p = Mathf::Clamp01((_hammer->position().z - kRaisedZ) / (kDownZ - kRaisedZ));
    float contact = strikeZ_;
    if (strikeNail_) contact = std::min(strikeNail_->position().z, boardFaceZ);
    const float restFace = kDownZ - faceOffset;
    const float reach = struck_ ? (contact - restFace) * p : 0.0f;
    const Quaternion turn = Quaternion::AngleAxis(swingTilt * (1.0f - p), swingAxis);
    _swing->SetLocalPosition(swingPivot - turn * swingPivot + Vector3(0, 0, reach));
    _swing->SetLocalRotation(turn);
}

// ---- Nail heads ----

GameObject* HammerController::GetPool(Vector3 pos) {
    while (!nailsPools.empty()) {
        GameObject* head = nailsPools.front().get();
        nailsPools.erase(nailsPools.begin());
        if (!head) continue;  // destroyed while it waited
        head->transform().SetPosition(pos);
        head->SetActive(true);
        if (_currentBG) head->transform().SetParent(_currentBG.get(), true);
        return head;
    }
    if (!_nailTops || !_currentBG) {
        if (!warnedParts_) {
            warnedParts_ = true;
            Log::Warning("HammerController has no nail head template or board; set _nailTops and _currentBG.");
        }
        return nullptr;
    }
    GameObject& head = GameObject::Instantiate(*_nailTops, _currentBG.get());
    head.transform().SetPosition(pos);
    // The template waits inactive in the scene; its clones show.
    head.SetActive(true);
    return &head;
}

void HammerController::AddPool(GameObject* obj) {
    if (!obj) return;
    // A head already waiting is not listed twice: it would be handed out to two nails.
    for (const Ref<GameObject>& waiting : nailsPools)
        if (waiting.get() == obj) return;
    obj->SetActive(false);
    nailsPools.emplace_back(obj);
}

// ---- The board change ----

void HammerController::CheckComplete() {
    for (const Ref<Rusty>& rusty : _rusties)
        if (rusty && !rusty->isDone) return;
    OnReset();
}

void HammerController::OnReset() {
    if (!_currentBG || !_nextBG) {
        Log::Warning("HammerController has no boards; set _currentBG and _nextBG in the scene. The nails stay.");
        return;
    }
    Ref<HammerController> self(this);
    Tweens::Float(0.0f, 1.0f, kSlideTime,
                  [self](float t) {
                      if (self) self->SlideBoards(t);
                  })
        .SetTarget(this)
        .OnComplete([self] {
            if (self) self->FinishBoardChange();
        });
}

void HammerController::SlideBoards(float t) {
    if (!_currentBG || !_nextBG) return;
    const Vector3 cur = _currentBG->position();
    _currentBG->SetPosition({Mathf::Lerp(kBoardInX, kBoardOutX, t), cur.y, cur.z});
    _nextBG->SetPosition({Mathf::Lerp(kBoardWaitX, kBoardInX, t), cur.y, cur.z});
}

void HammerController::FinishBoardChange() {
    if (!_currentBG || !_nextBG) return;
    const Vector3 cur = _currentBG->position();
    _currentBG->SetPosition({kBoardWaitX, cur.y, cur.z});
    // The heads go back to the pool; the plank (the first child) stays.
    Transform& leaving = *_currentBG;
    for (int i = 1; i < leaving.childCount(); ++i) AddPool(&leaving.GetChild(i).gameObject());
    std::swap(_currentBG, _nextBG);
    PlaceNails();
    for (size_t i = 0; i < _rusties.size(); ++i)
        if (_rusties[i]) _rusties[i]->OnReset(places_.value[i]);
}

void HammerController::PlaceNails() {
    std::vector<Vector3>& places = places_.value;
    if (places.size() != _rusties.size()) places.resize(_rusties.size());
    const float gap2 = minNailGap * minNailGap;
    for (size_t i = 0; i < places.size(); ++i) {
        Vector3 best;
        float bestClearance = -1.0f;
        for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
            const float x = Random::Range(kNailMinX, kNailMaxX);
            const float y = Random::Range(kNailMinY, kNailMaxY);
            const Vector3 candidate{x, y, kNailZ};
            // Distance to the nearest nail placed so far (squared).
            float clearance = 1e30f;
            for (size_t j = 0; j < i; ++j) clearance = std::min(clearance, (candidate - places[j]).sqrMagnitude());
            if (clearance > bestClearance) {
                best = candidate;
                bestClearance = clearance;
            }
            if (clearance >= gap2) break;
        }
        if (bestClearance < gap2)
            Log::Warning("Hammer: no free place for nail " + std::to_string(i) + "; it stands closer to another than " +
                         std::to_string(minNailGap) + ". Use fewer nails or a smaller minNailGap.");
        places[i] = best;
    }
}

}  // namespace fb::Game_4
