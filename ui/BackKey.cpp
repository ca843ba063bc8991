#include "ui/BackKey.h"

#include "app/loading/LoadingSceneMgr.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/views/ShellViews.h"
#include "ui/views/ViewMgr.h"

namespace fb {

namespace {
// A click as the event system delivers it; the button itself refuses when it is not interactable.
void Press(Button* button) {
    if (button) button->OnPointerClick(PointerEventData{});
}

BaseDialog* TopDialog() {
    auto* dm = DialogManager::Instance();
    if (!dm) return nullptr;
    for (auto it = dm->dialogShows.rbegin(); it != dm->dialogShows.rend(); ++it)
        if (*it && (*it)->gameObject().activeInHierarchy()) return it->get();
    return nullptr;
}

bool Loading() {
    auto* lm = LoadingSceneMgr::Instance();
    return lm && lm->uiObject && lm->uiObject->activeInHierarchy();
}
}  // namespace

BackTarget GoBack() {
    // The card covers everything, dialogs and the loading screen included.
    if (sdk::AdCardView* card = sdk::HouseAdNetwork::CurrentCard()) {
        Press(card->closeButton.get());
        return BackTarget::AdCard;
    }
    if (BaseDialog* dialog = TopDialog()) {
        Press(dialog->btn_Close.get());
        return BackTarget::Dialog;
    }
    // The loading screen lies over the views: a tap could not reach the home button either.
    if (Loading()) return BackTarget::None;
    auto* vm = ViewMgr::Instance();
    auto* play = vm ? dynamic_cast<PlayView*>(vm->_nowView.get()) : nullptr;
    if (!play || !play->btn_Home) return BackTarget::None;
    Press(play->btn_Home.get());
    return BackTarget::Home;
}

void BackKey::Update() {
    if (Input::GetKeyDown(Key::Escape)) GoBack();
}

}  // namespace fb
