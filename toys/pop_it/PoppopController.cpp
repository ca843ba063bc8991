/*
 * Turns presses and drags into cell changes and flips the board once two differently named cells
 * have finished. Update decides when to pick, UserInput casts the ray and gives the cell a
 * callback, and that callback reaches OnReset, which starts the turn. The last pick position and
 * the list of changed cells carry over between the frames of one press.
 */
#include "toys/pop_it/PoppopController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/pop_it/ColorPopPop.h"
#include "toys/pop_it/Poppop.h"

namespace Game_2 {

using namespace fb;

void PoppopController::Update() {
    if (Input::GetMouseButtonDown(0)) {
        changedThisPress_.clear();
        UserInput();
    } else if (Input::GetMouseButton(0) && Dragged()) {
        UserInput();
    }
}

// On a screen 1000 pixels high, 0.006 asks for a move of 6 pixels. The distance runs from the last
// pick, not from the last frame, so a slow drag still adds up to a new pick.
bool PoppopController::Dragged() const {
    Vector3 p = Input::mousePosition();
    return (Vector2{p.x, p.y} - lastPick_).magnitude() >= _dragSlop * static_cast<float>(Screen::height());
}

void PoppopController::UserInput() {
    if (!_mainCamera) return;
    Vector3 pointer = Input::mousePosition();
    lastPick_ = {pointer.x, pointer.y};
    _ray = _mainCamera->ScreenPointToRay(pointer);
    Picked<Poppop> picked = pick_.Pick(_ray, _rangeCheck, _layerCheck);
    _raycastHit = picked.hit;
    GameObject* target = _raycastHit.gameObject;
    if (!target) return;
    _currentActive = &target->transform();
    std::string name = target->name;
    Poppop* cell = picked.component;
    if (!cell) return;
    for (const Ref<Poppop>& done : changedThisPress_)
        if (done.get() == cell) return;
    // The cell's tween may outlive this controller; a weak reference keeps the callback safe.
    Ref<PoppopController> self = this;
    bool wasChanging = cell->isChange;
    cell->OnEnter([self, name] {
        if (self) self->OnReset(name);
    });
    // OnEnter returns nothing, so isChange going from false to true is the sign that the cell
    // accepted. A refused cell stays off the list and can be tried again during this press.
    if (!wasChanging && cell->isChange) changedThisPress_.emplace_back(cell);
}

void PoppopController::OnReset(std::string nameCheck) {
    if (std::find(listInteractive.begin(), listInteractive.end(), nameCheck) == listInteractive.end())
        listInteractive.push_back(nameCheck);
    if (listInteractive.size() < 2) return;
    listInteractive.clear();
    // number starts at 1: the first turn makes it 2 and runs from 0 to 180, the next makes it 3
    // and runs back to 0.
    number = number + 1;
    // The angle about y is set absolutely: even turns go to 180, odd ones back to 0.
    bool even = number % 2 == 0;
    Tweens::Float(0.0f, 1.0f, 0.25f,
                  [this, even](float t) {
                      Transform& board = transform();
                      Vector3 e = board.eulerAngles();
                      float y = even ? 180.0f * t : 180.0f + (0.0f - 180.0f) * t;
                      board.SetEulerAngles({e.x, y, e.z});
                  })
        .SetEase(Ease::OutQuad)
        .SetTarget(this);
}

void PoppopController::SelectColor(ColorPopPop* colorPopPop) {
    if (!colorPopPop) return;
    if (ma_1) ma_1->SetColor("_Color", colorPopPop->color_1);
    if (ma_2) ma_2->SetColor("_Color", colorPopPop->color_2);
}

void PoppopController::PlayAudio() {
    if (audioSource && clipClick) audioSource->PlayOneShot(clipClick);
}

}  // namespace Game_2
