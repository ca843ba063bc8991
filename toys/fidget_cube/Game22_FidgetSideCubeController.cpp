#include "toys/fidget_cube/Game22_FidgetSideCubeController.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_22 {

void Game22_FidgetSideCubeController::PlaySound(std::shared_ptr<AudioClip> audioClip) {
    if (!audioClip || !Feedback::SoundOn()) return;
    if (!_audioSource) {
        if (!warnedNoSource_) {
            warnedNoSource_ = true;
            Log::Warning("Game22_FidgetSideCubeController has no _audioSource; the controls stay silent.");
        }
        return;
    }
    _audioSource->PlayOneShot(std::move(audioClip));
}

// One branch a frame: the press chooses the touch's mode, the hold turns the cube, the release
// lets the control go.
void Game22_FidgetSideCubeController::Update() {
    if (Input::GetMouseButtonDown(0) && !Input::IsPointerOverUI()) {
        Press();
    } else if (Input::GetMouseButton(0)) {
        if (!isRotate || !_fidget) return;
        const Vector3 pointer = Input::mousePosition();
        const float dx = pointer.x - _currentInput.x, dy = pointer.y - _currentInput.y;
        _currentInput = pointer;
        // Upward turns the near face up, rightward turns it right: the cube follows the finger.
        _fidget->Rotate(Vector3::right(), dy * _speedRotate, Space::World);
        _fidget->Rotate(Vector3::up(), -dx * _speedRotate, Space::World);
    } else if (Input::GetMouseButtonUp(0)) {
        if (isRotate) {
            isRotate = false;
        } else {
            if (IButtonFidget* btn = _currentBtn.get()) btn->OnDeAction();
            _currentBtn = nullptr;
        }
    }
}

bool Game22_FidgetSideCubeController::FacesCamera(const Transform& control) const {
    if (!_fidget || !_mainCamera) return true;
    // The face a control stands on is the cube's child it hangs under; its forward axis is the
    // face's outward normal.
    const Transform* face = &control;
    while (face->parent() && face->parent() != _fidget.get()) face = face->parent();
    if (face->parent() != _fidget.get()) return true;
    return Vector3::Dot(face->forward(), _mainCamera->transform().position() - face->position()) > 0.0f;
}

void Game22_FidgetSideCubeController::Press() {
    _currentInput = Input::mousePosition();
    // A control still held from a touch whose release never came is let go first, so a pad
    // cannot go on vibrating after the finger has left it.
    if (IButtonFidget* held = _currentBtn.get()) held->OnDeAction();
    _currentBtn = nullptr;
    isRotate = false;
    if (!_mainCamera) return;
    Picked<IButtonFidget> picked = pick_.Pick(_mainCamera->ScreenPointToRay(_currentInput), _rangeCheck, _layerCheck);
    // A control on a face turned away lies behind the cube's body: the finger is on the body.
    if (!picked.hitSomething() || (picked.hit.gameObject && !FacesCamera(picked.hit.gameObject->transform()))) {
        isRotate = true;
        _currentBtn = nullptr;
        return;
    }
    // A hit on anything that is not a working control leaves this touch idle.
    if (!picked.hit.gameObject || !picked.hit.gameObject->CompareTag("Item") || !picked.component) return;
    _currentBtn = picked.component;
    picked.component->OnAction();
}

}  // namespace fb::Game_22
