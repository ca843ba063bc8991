/*
 * Carries out what the shell's buttons and views do when tapped or shown. Entering a toy, going
 * home and plain scene switches go through AfterInterstitial, whose continuation does the loading.
 * The settings panel follows a height tween: opening pops its buttons in as the height grows,
 * closing shrinks them, rolls the panel up and brings the opening gear back. Managers are looked
 * up when needed and skipped when absent.
 */
#include "ui/views/ShellViews.h"

#include "ads/AdMgr.h"
#include "ads/AnalyticsMgr.h"
#include "app/data/DataAPIController.h"
#include "app/loading/LoadingSceneMgr.h"
#include "app/settings/GameSettingMgr.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/views/ViewMgr.h"

namespace fb {

namespace {
// The continuation may run after the caller has returned, so it must own what it uses; the callers
// below capture copies, not this.
void AfterInterstitial(Action next) {
    if (auto* ads = AdMgr::Instance())
        ads->Show_Interstitial(std::move(next));
    else
        next();  // no ad manager: nothing can be shown, go on at once
}
// Null for a missing object as well as for one without children, so callers can pass an unset
// reference straight in.
Transform* FirstChild(GameObject* go) {
    return go && go->transform().childCount() > 0 ? &go->transform().GetChild(0) : nullptr;
}
}  // namespace

void StartView::On_Show(const std::any&) {
    auto* data = DataAPIController::Instance();
    playerInfor = data ? data->GetPlayerInfo() : nullptr;
    // The count is still the number of earlier shows here: 0 on the first, 1 on the second, which
    // alone can offer the dialog. It goes up whether or not the dialog appeared, so a second show
    // without player data uses up the chance.
    if (numberShow == 1 && playerInfor && !playerInfor->israte)
        if (auto* dm = DialogManager::Instance()) dm->ShowDialog(DialogIndex::DialogRate, nullptr, nullptr);
    numberShow += 1;
}

void PlayView::Start() {
    // The panel code switches whole objects on and off, so they are taken from the buttons once
    // here.
    if (btn_Setting_Close) _setting_close = &btn_Setting_Close->gameObject();
    if (btn_Setting_Open) _setting_open = &btn_Setting_Open->gameObject();
    if (btn_Sound) _sound = &btn_Sound->gameObject();
    if (btn_Vibration) _vibration = &btn_Vibration->gameObject();
    Ref<PlayView> self(this);
    auto bind = [&](Ref<Button>& b, void (PlayView::*handler)()) {
        if (b)
            b->onClick.AddListener([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    bind(btn_Home, &PlayView::OnClickHome);
    bind(btn_Setting_Open, &PlayView::OnClickSettingOpen);
    bind(btn_Setting_Close, &PlayView::OnClickSettingClose);
    bind(btn_Sound, &PlayView::OnClickSound);
    bind(btn_Vibration, &PlayView::OnClickVibration);
}

void PlayView::RefreshIcons() {
    auto* s = GameSettingMgr::Instance();
    if (!s) return;
    if (_iconSound) _iconSound->sprite = s->IsSoundOn() ? _sprite_Sound_On : _sprite_Sound_Off;
    if (_iconVibration) _iconVibration->sprite = s->IsVibration() ? _sprite_Vibration_On : _sprite_Vibration_Off;
}

// Set-up comes before the fade-in, so the icons already match the settings when the panel becomes
// visible.
void PlayView::On_Setup(const ParamView*) { RefreshIcons(); }

void PlayView::On_Show(const std::any&) {
    if (auto* ads = AdMgr::Instance()) ads->Show_Banner_OnGame();
}

void PlayView::OnClickSound() {
    auto* s = GameSettingMgr::Instance();
    if (!s) return;
    s->SetIsSoundOn(!s->IsSoundOn());
    RefreshIcons();
}

void PlayView::OnClickVibration() {
    auto* s = GameSettingMgr::Instance();
    if (!s) return;
    s->SetIsVibration(!s->IsVibration());
    RefreshIcons();
}

void PlayView::OnClickHome() {
    // Must come before the view switch, which starts a fade of its own that this would cut short.
    Tweens::KillAll(false);
    if (auto* s = GameSettingMgr::Instance()) s->ResetEventSound();
    if (auto* ads = AdMgr::Instance()) {
        ads->Hide_Banner_OnGame();
        ads->SetOpenToy({});
    }
    AfterInterstitial([] {
        if (auto* vm = ViewMgr::Instance()) vm->SwitchView(ViewIndex::StartView, nullptr, nullptr);
        if (auto* lm = LoadingSceneMgr::Instance()) lm->LoadSceneByIndex(1, nullptr);
    });
}

void PlayView::SetPanelHeight(float h) {
    if (!_rectList) return;
    _rectList->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
}

void PlayView::OnClickSettingOpen() {
    // Swapped before the tweens start, so a second tap cannot start another unrolling.
    if (btn_Setting_Close) btn_Setting_Close->interactable = true;
    if (btn_Setting_Open) btn_Setting_Open->interactable = false;
    if (Transform* c = FirstChild(_setting_open.get())) {
        Ref<GameObject> open = _setting_open;
        Tweens::Scale(*c, 0.0f, 0.15f).OnComplete([open] {
            if (open) open->SetActive(false);
        });
    }
    Ref<PlayView> self(this);
    Tweens::Float(0.0f, kOpenHeight, 0.25f, [self](float h) {
        if (!self) return;
        self->SetPanelHeight(h);
        GameObject* close = self->_setting_close.get();
        // The height test picks the moment and the inactive test makes it happen once per opening.
        // At a height of 250 the close and sound buttons are out (109.85 and 241.1), while
        // vibration waits for 369.9.
        if (close && !close->activeSelf() && h > kCloseShowsAt) {
            close->SetActive(true);
            if (Transform* c = FirstChild(close)) {
                Tweens::Scale(*c, 1.0f, 0.15f);
                // The angles come from the button, which is not turned here, rather than from its
                // child, so the target does not grow with repeated openings.
                Tweens::Rotate(*c, close->transform().eulerAngles() + Vector3(0, 0, 90), 0.15f);
            }
        }
        GameObject* sound = self->_sound.get();
        if (sound && !sound->activeSelf() && h > kSoundShowsAt) {
            sound->SetActive(true);
            Tweens::Scale(sound->transform(), 1.0f, 0.15f);
        }
        GameObject* vib = self->_vibration.get();
        if (vib && !vib->activeSelf() && h > kVibrationShowsAt) {
            vib->SetActive(true);
            Tweens::Scale(vib->transform(), 1.0f, 0.15f);
        }
    }).SetTarget(this);
}

void PlayView::OnClickSettingClose() {
    if (btn_Setting_Close) btn_Setting_Close->interactable = false;
    if (btn_Setting_Open) btn_Setting_Open->interactable = true;
    GameObject* close = _setting_close.get();
    if (Transform* c = FirstChild(close)) {
        Ref<GameObject> closeRef(close);
        // After a finished opening the gear is already at full size, so this mainly serves as a
        // 0.2 second wait that lets the 0.15 second turn end before the button goes inactive.
        Tweens::Scale(*c, 1.0f, 0.2f).OnComplete([closeRef] {
            if (closeRef) closeRef->SetActive(false);
        });
        Tweens::Rotate(*c, close->transform().eulerAngles() + Vector3(0, 0, -90), 0.15f);
    }
    // Both must end inactive and at scale zero, or the next opening would pass them over or show
    // them without growing.
    for (Ref<GameObject>* r : {&_sound, &_vibration}) {
        if (!*r) continue;
        Ref<GameObject> go = *r;
        Tweens::Scale(go->transform(), 0.0f, 0.1f).OnComplete([go] {
            if (go) go->SetActive(false);
        });
    }
    Ref<PlayView> self(this);
    Tweens::Float(kOpenHeight, 0.0f, 0.2f,
                  [self](float h) {
                      if (self) self->SetPanelHeight(h);
                  })
        .SetTarget(this)
        .OnComplete([self] {
            if (!self || !self->_setting_open) return;
            // Activated first, then grown: opening left its child at scale zero.
            self->_setting_open->SetActive(true);
            if (Transform* c = FirstChild(self->_setting_open.get())) Tweens::Scale(*c, 1.0f, 0.15f);
        });
}

void ButtonIcon::Start() {
    Ref<ButtonIcon> self(this);
    if (btn_Scene)
        btn_Scene->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
}

void ButtonIcon::OnClick() {
    // Copied because the icon may be gone by the time the continuation runs.
    int index = numberSceneChange;
    std::string name = nameSceneChange;
    AfterInterstitial([index, name] {
        if (auto* a = AnalyticsMgr::Instance()) a->Analytics_SendEvent_LevelStart(name);
        // Named before the switch to the play view, whose show hook asks for the banner; going
        // home clears the name again.
        if (auto* ads = AdMgr::Instance()) ads->SetOpenToy(name);
        if (auto* vm = ViewMgr::Instance()) vm->SwitchView(ViewIndex::PlayView, nullptr, nullptr);
        auto* lm = LoadingSceneMgr::Instance();
        if (!lm) return;
        // An index of -1 means load by name. With any other index, say 3, that index picks the
        // scene and the name serves only the analytics and the ad manager.
        if (index == -1)
            lm->LoadSceneByName(name, nullptr);
        else
            lm->LoadSceneByIndex(index, nullptr);
    });
}

void ButtonUI::SwitchScene() {
    std::string name = nameChange;
    // Asynchronous even here: replacing scenes in the middle of a frame would free running components.
    AfterInterstitial([name] { SceneManager::LoadSceneAsync(name); });
}

void OnOff::FuncOnOff() {
    // Flips even when both objects are unset, since ClearLook reads this flag as its state.
    isShow = !isShow;
    if (_view) _view->SetActive(isShow);
    if (_dialog) _dialog->SetActive(isShow);
}

void ClearLook::Toggle() {
    // The clear state lives in this component, so without it nothing is hidden at all.
    if (!onOff) return;
    onOff->OnClickChange();
    // Read after the flip: from the normal look isShow has just become false, so clear is true and
    // the camera fades to 0.4; the next tap gives 1.0.
    const bool clear = isClear();
    // The toys' button bars are controls of the engine's UI; the banner is the ad manager's.
    CanvasGroup::SetControlsHidden(clear);
    if (auto* ads = AdMgr::Instance()) ads->HoldBanner(clear);
    // Checked last, so a missing group costs only the fade.
    if (!cameraGroup) return;
    const float alpha = clear ? kFadedAlpha : 1.0f;
    // The home button kills every tween; a fade cut short there must not leave the camera dim.
    Tweens::Fade(*cameraGroup, alpha, 0.2f).SetUpdate(true).OnKill([group = cameraGroup, alpha] {
        if (group) group->alpha = alpha;
    });
}

}  // namespace fb
