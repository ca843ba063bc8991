/*
 * Picks blocks with a ray from the pointer and counts them down until the shape is finished.
 * Update calls Press while the button is held; Press disables the hit collider and lowers
 * currentNumber, and at zero ChooseShape restores the shape and draws the next. With no shape
 * drawn, Press does nothing.
 */
#include "toys/fill/FillAllScript.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "toys/fill/FillInstance.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_14 {

namespace {
// The height of a pressed block, flush with the plate.
constexpr float kPressedY = -0.0112f;
constexpr float kPressTime = 0.1f;
}  // namespace

void FillAllScript::ChooseShape() {
    if (_fillInstances.empty()) {
        Log::Warning("Fill has no shapes in _fillInstances; nothing to press.");
        return;
    }
    const int drawn = Random::Range(0, static_cast<int>(_fillInstances.size()));
    if (_currentFill) {
        // Hiding and restoring come before the new shape is shown, so drawing the same one again
        // also works.
        _currentFill->gameObject().SetActive(false);
        _currentFill->OnReset();
    }
    _currentFill = _fillInstances[drawn];
    _currentFill->gameObject().SetActive(true);
}

void FillAllScript::Update() {
    if (Input::GetMouseButton(0)) Press();
}

void FillAllScript::Press() {
    if (!_mainCamera || !_currentFill) return;
    _ray = _mainCamera->ScreenPointToRay(Input::mousePosition());
    if (!Physics::Raycast(_ray, _raycastHit, _rangeCheck, _layerCheck) || !_raycastHit.gameObject) return;
    GameObject& hit = *_raycastHit.gameObject;
    if (hit.CompareTag("Item")) return;
    if (Feedback::SoundOn() && _audioSoure && _clipClick) _audioSoure->PlayOneShot(_clipClick);
    // Without this the held finger would count the same block again on the next frame.
    if (auto* box = hit.GetComponent<BoxCollider>()) box->SetEnabled(false);
    // The finishing press leaves before the tween starts, because ChooseShape has just put this
    // block back up and a tween now would sink it in the restored shape.
    if (--_currentFill->currentNumber <= 0) {
        ChooseShape();
        return;
    }
    Transform* block = &hit.transform();
    Tweens::Float(block->localPosition().y, kPressedY, kPressTime, [block](float y) {
        Vector3 p = block->localPosition();
        block->SetLocalPosition({p.x, y, p.z});
    }).SetTarget(block);
}

}  // namespace fb::Game_14
