#include "toys/seeds/SeedRemoveController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/seeds/FruitScript.h"

using namespace fb;

namespace Game_5 {

namespace {
constexpr float kSlideOut = 0.5f;
}

void SeedRemoveController::Start() {
    _currentTool = _trans_Tool_1;
    if (_trans_Tool_2) _trans_Tool_2->gameObject().SetActive(false);
    if (!_currentTool) Log::Warning("SeedRemoveController has no first tool; set _trans_Tool_1 in the scene.");
}

void SeedRemoveController::Update() {
    if (Input::GetMouseButtonDown(0)) {
        posMouse = Input::mousePosition();
        return;
    }
    if (!Input::GetMouseButton(0)) return;
    const Vector3 pointer = Input::mousePosition();
    if (_currentTool) {
        // The pointer's movement measured at the tool's depth, so the tool stays under the finger
        // at any frame rate and window size.
        Vector3 delta = pointer - posMouse;
        if (const Camera* camera = Camera::main()) {
            const Vector3 tool = _currentTool->position();
            const float depth = camera->WorldToScreenPoint(tool).z;
            delta = camera->ScreenToWorldPoint({pointer.x, pointer.y, depth}) -
                    camera->ScreenToWorldPoint({posMouse.x, posMouse.y, depth});
        }
        Vector3 p = _currentTool->position() + Vector3{delta.x * _speedMove, delta.y * _speedMove, 0.0f};
        p.x = std::clamp(p.x, toolMin.x, toolMax.x);
        p.y = std::clamp(p.y, toolMin.y, toolMax.y);
        _currentTool->SetPosition(p);
    }
    posMouse = pointer;
}

void SeedRemoveController::PlaySound() {
    if (audioSource && clipRemove) audioSource->PlayOneShot(clipRemove);
}

void SeedRemoveController::OnReset() {
    // One change at a time: a second call while the old fruit slides out would take a second
    // fruit from the waiting list and lose the first.
    if (changing_) return;
    if (fruits.empty()) {
        Log::Warning("SeedRemoveController has no fruit waiting; add fruits to the scene's list.");
        return;
    }
    // The next fruit is drawn before the old one goes back, so it is never the same one.
    const int index = Random::Range(0, static_cast<int>(fruits.size()));
    Ref<Transform> next = fruits[index];
    fruits.erase(fruits.begin() + index);
    if (!_currentFruit) {
        FinishChange(next);
        return;
    }
    changing_ = true;
    Ref<SeedRemoveController> self(this);
    Tweens::Move(*_currentFruit, _leftVector, kSlideOut).SetTarget(&gameObject()).OnComplete([self, next] {
        if (self) self->FinishChange(next);
    });
}

void SeedRemoveController::FinishChange(Ref<Transform> next) {
    changing_ = false;
    if (Transform* old = _currentFruit.get()) {
        old->SetPosition(_rightVector);
        old->gameObject().SetActive(false);
        if (auto* fruit = old->GetComponent<FruitScript>()) fruit->OnReset();
        fruits.push_back(_currentFruit);
    }
    _currentFruit = next;
    if (_currentFruit) _currentFruit->gameObject().SetActive(true);
    const bool second = Random::Range(0, 2) == 1;
    if (_currentTool) _currentTool->gameObject().SetActive(false);
    _currentTool = second ? _trans_Tool_2 : _trans_Tool_1;
    if (_currentTool) _currentTool->gameObject().SetActive(true);
}

}  // namespace Game_5
