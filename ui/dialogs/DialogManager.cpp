/*
 * Shows and hides dialogs that are instantiated once at start and afterwards switched active and
 * inactive. Showing activates a dialog, gives it its parameter, starts the pop-in and appends it
 * to dialogShows, which the back key reads from its end to find the topmost one. Hiding by index
 * plays the pop-out first; its callback then takes the dialog off the list and deactivates it.
 * currentDialog is the one that the next ShowDialog replaces. Callbacks that may run after a tween
 * hold Refs and test them, because the objects can be gone by then.
 */
#include "ui/dialogs/DialogManager.h"

#include <algorithm>

#include "app/BuildSettings.h"
#include "app/data/DataAPIController.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/Toast.h"

namespace fb {

const char* DialogName(DialogIndex index) {
    switch (index) {
        case DialogIndex::DialogMessage: return "DialogMessage";
        case DialogIndex::DialogRate: return "DialogRate";
    }
    return "DialogRate";
}

// ---- animation and base ----

void BaseDialogAnimation::Awake() {
    if (!_rectTransform) _rectTransform = GetComponent<RectTransform>();
}

void BaseDialogAnimation::OnShowView(ActionObject callBack) {
    // The tween runs from the present scale to full size, so the pop-in is visible when the dialog
    // was left at zero, by its template or by an earlier pop-out.
    Tweens::Scale(transform(), Vector3::one(), 0.25f).SetUpdate(true).OnComplete([callBack] {
        if (callBack) callBack({});
    });
}

void BaseDialogAnimation::OnHideView(Action callBack) {
    Tweens::Scale(transform(), Vector3::zero(), 0.25f).SetUpdate(true).OnComplete([callBack] {
        if (callBack) callBack();
    });
}

void BaseDialog::On_Show(ActionObject callBack) {
    Ref<BaseDialog> self(this);
    auto done = [self, callBack](const std::any& data) {
        if (callBack) callBack(data);
        if (self) self->OnShowComplete();
    };
    // Without an animation, done runs inside this call, so callBack may fire before On_Show
    // returns. On_Hide behaves the same way.
    if (baseDialogAnimation)
        baseDialogAnimation->OnShowView(done);
    else
        done({});
}

void BaseDialog::On_Hide(Action callBack) {
    Ref<BaseDialog> self(this);
    auto done = [self, callBack] {
        if (callBack) callBack();
        if (self) self->OnHideComplete();
    };
    if (baseDialogAnimation)
        baseDialogAnimation->OnHideView(done);
    else
        done();
}

// ---- the two dialogs ----

void Dialog_Message::Start() {
    if (!btn_Close) return;
    Ref<Dialog_Message> self(this);
    btn_Close->onClick.AddListener([self] {
        if (auto* dm = DialogManager::Instance()) dm->HideDialog(DialogIndex::DialogMessage);
        if (self && self->closeAction) self->closeAction();
    });
}

void Dialog_Message::OnSetup(const DialogParam* param) {
    const auto* p = dynamic_cast<const DialogMessageParam*>(param);
    if (!p) {
        Log::Error("Dialog_Message needs a DialogMessageParam; the dialog keeps its old texts.");
        return;
    }
    closeAction = p->callBack;
    if (_txt_Title) _txt_Title->SetText(p->_title);
    if (_txt_Body) _txt_Body->SetText(p->_bodyText);
}

void Dialog_Rate::OnClick_Btn_Rate() {
    auto* data = DataAPIController::Instance();
    auto info = data ? data->GetPlayerInfo() : nullptr;
    if (info) {
        info->israte = true;
        data->UpdateInfo(info);
    } else {
        Log::Warning("Dialog_Rate: no player data to mark as rated; the store page opens anyway.");
    }
    // Without a browser the tap would seem to do nothing: say so on the screen, also when the
    // desktop's opener gives up after it started (the dialog may be gone by then).
    auto tell = [] {
        auto* dm = DialogManager::Instance();
        BaseDialog* rate = dm ? dm->Dialog(DialogIndex::DialogRate) : nullptr;
        // The toast hangs on the dialog's parent, so it stays visible when the dialog itself is
        // hidden. A dialog without a parent gives no notice.
        if (rate && rate->transform().parent()) Toast::Show(*rate->transform().parent(), kStoreNotOpened);
    };
    if (!Platform::OpenURL(UtilitiesScript::StorePageUrl(), tell)) tell();
}

void Dialog_Rate::HideRate() {
    if (auto* dm = DialogManager::Instance()) dm->HideDialog(DialogIndex::DialogRate);
}

std::string UtilitiesScript::StorePageUrl() { return "market://details?id=" + BuildSettings::Get().packageIdentifier; }

bool UtilitiesScript::Is_Installed_Application(const std::string& package) {
    // A desktop has no package list of phone apps; only this app counts as installed.
    return package == BuildSettings::Get().packageIdentifier;
}

void UtilitiesScript::Open_Other_Application(const std::string& package) {
    Log::Info("Open application: " + package);
}

// ---- manager ----

void DialogManager::Awake() {
    // An index whose template yields no object stays out of dicDialog: showing it later logs an
    // error, and hiding it does nothing.
    for (DialogIndex index : DialogConfig::indices) {
        GameObject* go = Resources::Instantiate(std::string("Dialog/") + DialogName(index), anchorView.get());
        if (!go) continue;
        go->transform().SetParent(anchorView.get(), false);
        go->SetActive(false);
        if (BaseDialog* d = go->GetComponent<BaseDialog>()) dicDialog[index] = d;
    }
}

BaseDialog* DialogManager::Dialog(DialogIndex index) const {
    auto it = dicDialog.find(index);
    return it == dicDialog.end() ? nullptr : it->second.get();
}

// Removes every entry of d, so a dialog listed twice disappears in one call, and also sweeps out
// entries whose dialog has been destroyed.
void DialogManager::Forget(BaseDialog* d) {
    dialogShows.erase(std::remove_if(dialogShows.begin(), dialogShows.end(), [&](auto& r) { return r.get() == d || !r; }),
                      dialogShows.end());
}

void DialogManager::ShowNow(BaseDialog& d, const DialogParam* param, ActionObject callBack) {
    // The last sibling is drawn above the others, so the newest dialog covers those already shown.
    d.transform().SetAsLastSibling();
    d.gameObject().SetActive(true);
    // The raw pointer is borrowed for the duration of the set-up; a dialog that needs the data
    // later must copy it here.
    d.OnSetup(param);
    d.On_Show(std::move(callBack));
    dialogShows.emplace_back(&d);
}

void DialogManager::ShowDialog(DialogIndex index, std::shared_ptr<const DialogParam> param, ActionObject callBack) {
    BaseDialog* d = Dialog(index);
    if (!d) {
        Log::Error(std::string("DialogManager: no dialog was made for ") + DialogName(index) + ".");
        return;
    }
    BaseDialog* current = currentDialog.get();
    if (!current) {
        currentDialog = d;
        ShowNow(*d, param.get(), std::move(callBack));
        return;
    }
    Ref<DialogManager> self(this);
    Ref<BaseDialog> old(current), next(d);
    // The new dialog waits for the old one's pop-out. With A current and B requested, dialogShows
    // goes from [A] to [] to [B], and currentDialog stays A until the callback runs. Asking for
    // the current dialog again takes the same path: it pops out, then is set up and shown afresh.
    current->On_Hide([self, old, next, param, callBack] {
        if (!self || !next) return;
        if (old) {
            self->Forget(old.get());
            old->gameObject().SetActive(false);
        }
        self->currentDialog = next;
        next->transform().SetAsLastSibling();
        next->gameObject().SetActive(true);
        next->OnSetup(param.get());
        next->On_Show(callBack);
        self->dialogShows.emplace_back(next.get());
    });
}

void DialogManager::ShowDialogBack(DialogIndex index, std::shared_ptr<const DialogParam> param, ActionObject callBack) {
    BaseDialog* d = Dialog(index);
    if (!d) {
        Log::Error(std::string("DialogManager: no dialog was made for ") + DialogName(index) + ".");
        return;
    }
    // The dialog beneath stays in dialogShows but is no longer current. With A shown and B put
    // above it, the list is [A, B] and B is current, so a following ShowDialog pops out B and
    // leaves A.
    currentDialog = d;
    ShowNow(*d, param.get(), std::move(callBack));
}

void DialogManager::HideDialog(DialogIndex index) {
    BaseDialog* d = Dialog(index);
    if (!d) return;
    // Cleared before the pop-out starts, so a ShowDialog made meanwhile shows its dialog at once
    // and doesn't hide this one a second time.
    if (currentDialog.get() == d) currentDialog = nullptr;
    Ref<DialogManager> self(this);
    Ref<BaseDialog> ref(d);
    d->On_Hide([self, ref] {
        if (!self || !ref) return;
        self->Forget(ref.get());
        // Deactivated only after the pop-out, which would not be seen on an inactive object.
        ref->gameObject().SetActive(false);
    });
}

void DialogManager::HideAllDialog() {
    currentDialog = nullptr;
    // Loops over a copy: without an animation On_Hide calls OnHideComplete at once, and an
    // override that shows or hides a dialog would change dialogShows under the loop.
    auto shown = dialogShows;
    for (auto& r : shown) {
        if (!r) continue;
        r->On_Hide(nullptr);
        r->gameObject().SetActive(false);
    }
    dialogShows.clear();
}

}  // namespace fb
