/*
 * Reads the pointer each frame and either pops cells or spins the toy, depending on the mode and
 * on where the press began. In manual mode UserInput settles that choice in isInteractive and
 * Rotate follows it while the pointer is held. In auto mode UserInput runs on each held frame, and
 * the cells' completion callbacks lead to Func_AutoRotate, which blocks input through
 * canInteractive until its turn ends.
 */
#include "toys/pop_spinner/FidgetPopController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/UiTweens.h"

namespace fb::Game_6 {

void FidgetPopController::Start() {
    _currentActive = &transform();
    // The cells read _camPos for their side test and refuse to change while it is null.
    if (_mainCamera) _camPos = &_mainCamera->transform();
    poppops.clear();
    for (PopCon* p : gameObject().GetComponentsInChildren<PopCon>()) poppops.emplace_back(p);
}

void FidgetPopController::Update() {
    if (!canInteractive) return;
    if (!_autoRotate) {
        if (Input::GetMouseButtonDown(0))
            UserInput();
        else if (Input::GetMouseButton(0))
            Rotate();
        else
            isInteractive = false;
    } else {
        if (Input::GetMouseButton(0))
            UserInput();
        else
            isInteractive = false;
    }
}

PopCon* FidgetPopController::PickCell() {
    if (!_mainCamera) return nullptr;
    _ray = _mainCamera->ScreenPointToRay(Input::mousePosition());
    // A hit on something without a PopCon counts as beside the cells.
    Picked<PopCon> picked = pick_.Pick(_ray, _rangeCheck, _layerCheck);
    _raycastHit = picked.hit;
    return picked.component;
}

void FidgetPopController::UserInput() {
    if (PopCon* cell = PickCell()) {
        Ref<FidgetPopController> self(this);
        cell->OnEnter([self] {
            if (self) self->Func_AutoRotate();
        });
        isInteractive = true;
        Func_ShowHelp(cell->gameObject().name);
        return;
    }
    // Start point for the spin: without it the first Rotate step would measure from where an
    // earlier drag ended and make the toy jump.
    mousePos = Input::mousePosition();
}

void FidgetPopController::Rotate() {
    if (isInteractive) {
        if (PopCon* cell = PickCell()) {
            Ref<FidgetPopController> self(this);
            cell->OnEnter([self] {
                if (self) self->Func_AutoRotate();
            });
            Func_ShowHelp(cell->gameObject().name);
        }
        // A press that began on a cell does not spin the toy, even after the pointer slides off
        // the cells.
        return;
    }
    Vector3 pointer = Input::mousePosition();
    // A move of 10 pixels to the right in a frame of 1/60 second gives -(10 * 20 / 60), about -3.3
    // degrees about the world's y axis.
    if (_currentActive)
        _currentActive->Rotate(Vector3::up(), -(pointer.x - mousePos.x) * speedRotate * Time::deltaTime(),
                               Space::World);
    mousePos = pointer;
    if (_canvasHelp && _canvasHelp->gameObject().activeSelf()) {
        Ref<CanvasGroup> help = _canvasHelp;
        Tweens::Fade(*_canvasHelp, 0.0f, kHelpFade).OnComplete([help] {
            if (help) help->gameObject().SetActive(false);
        });
    }
}

void FidgetPopController::Func_ShowHelp(const std::string& nameStr) {
    if (isShowHelp || _autoRotate) return;
    if (std::find(popClicked.begin(), popClicked.end(), nameStr) == popClicked.end()) popClicked.push_back(nameStr);
    // Names are counted once, so with 18 cells the help waits for the 18th different name;
    // isShowHelp then keeps it from being shown a second time.
    if (popClicked.size() < poppops.size()) return;
    isShowHelp = true;
    if (_canvasHelp) {
        _canvasHelp->gameObject().SetActive(true);
        Tweens::Fade(*_canvasHelp, 1.0f, kHelpFade);
    }
    if (_rectHand) Tweens::LocalMoveX(_rectHand->transform(), kHandEndX, kHandSlide).SetLoops(-1);
}

void FidgetPopController::Func_AutoRotate() {
    if (!_autoRotate) return;
    // Runs after each cell's effect, so it returns early until the last unfinished cell reports
    // in.
    for (const Ref<PopCon>& p : poppops)
        if (p && !p->IsComplete) return;
    // Clearing the done flags makes the next turn wait for the whole set again; the cells keep
    // their pushed shape.
    OnReset();
    canInteractive = false;
    // From -1 the first turn gives 0, which is even, and goes from 0 to 180; the second gives 1
    // and goes back to 0.
    number = number + 1;
    const bool even = number % 2 == 0;
    Tweens::Float(0.0f, 1.0f, kTurnDuration,
                  [this, even](float t) {
                      Vector3 e = transform().eulerAngles();
                      float y = even ? Mathf::LerpUnclamped(0.0f, 180.0f, t) : Mathf::LerpUnclamped(180.0f, 0.0f, t);
                      transform().SetEulerAngles({e.x, y, e.z});
                  })
        .SetTarget(this)
        .OnComplete([this] { canInteractive = true; });
}

void FidgetPopController::OnReset() {
    for (const Ref<PopCon>& p : poppops)
        if (p) p->OnReset();
}

void FidgetPopController::SelectColor(const Image& image) {
    for (const Ref<PopCon>& p : poppops)
        if (p) p->OnChange(image.color);
}

void FidgetPopController::PlayAudio() {
    if (audioSource && clipClick) audioSource->PlayOneShot(clipClick);
}

}  // namespace fb::Game_6
