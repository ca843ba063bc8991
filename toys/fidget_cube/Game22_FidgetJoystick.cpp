/*
 * Aims a control at the pointer during a hold and tweens it back on release. A press raises
 * IsInterac, which lets Update run until the release clears it. Start has to come first, since it
 * stores the camera and the rest rotation.
 */
#include "toys/fidget_cube/Game22_FidgetJoystick.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "toys/fidget_cube/Game22_FidgetSideCubeController.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_22 {

void Game22_FidgetJoystick::Start() {
    _mainCamera = Camera::main();
    if (_mainCamera) transCamera = &_mainCamera->transform();
    thisTrans = &transform();
    rotationStart = transform().localRotation();
}

void Game22_FidgetJoystick::OnAction() {
    IsInterac = true;
    // A press during the spring back takes the stick from where it is.
    back_.Kill();
}

void Game22_FidgetJoystick::Update() {
    if (!IsInterac || !Input::GetMouseButton(0) || !_mainCamera || !transCamera || !thisTrans) return;
    Vector3 pointer = Input::mousePosition();
    // Depth of the aim point, two units short of the stick along z: a camera at -10 and a stick at
    // 0 give 8.
    pointer.z = thisTrans->position().z - transCamera->position().z - 2.0f;
    thisTrans->LookAt(_mainCamera->ScreenToWorldPoint(pointer), Vector3::up());
    // Held within maxTilt of the rest pose, measured in the parent's frame (the face).
    const Quaternion rest = thisTrans->parent() ? thisTrans->parent()->rotation() * rotationStart : rotationStart;
    const float lean = Quaternion::Angle(rest, thisTrans->rotation());
    // A lean of 64 against a limit of 32 gives a fraction of 0.5, so the slerp stops at 32
    // degrees; the small bound keeps the divisor away from zero.
    if (lean > maxTilt && lean > 1e-4f)
        thisTrans->SetRotation(Quaternion::Slerp(rest, thisTrans->rotation(), maxTilt / lean));
}

void Game22_FidgetJoystick::OnDeAction() {
    IsInterac = false;
    if (thisTrans) {
        back_ = Tweens::LocalRotateQuaternion(*thisTrans, rotationStart, kReturnTime)
                    .SetEase(Ease::InOutFlash)
                    .OnComplete([] { Feedback::Buzz(); })
                    .handle();
    }
    if (auto* ctrl = Game22_FidgetSideCubeController::Instance()) ctrl->PlaySound(clip);
}

}  // namespace fb::Game_22
