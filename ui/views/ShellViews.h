#pragma once
#include <memory>
#include <string>

#include "app/data/PlayerData.h"
#include "engine/ui/Sprite.h"
#include "ui/views/BaseView.h"

namespace fb {

class Button;
class CanvasGroup;
class Image;
class RectTransform;

/// The toy icons over the home scene; offers the rating dialog on the first return home.
class StartView : public BaseView {
public:
    std::shared_ptr<PlayerInfo> playerInfor;
    int32_t numberShow = 0;
    void On_Show(const std::any& data) override;
};

/// The overlay over a running toy: home button and the fold-out settings panel.
class PlayView : public BaseView {
public:
    Ref<Button> btn_Home, btn_Setting_Open, btn_Setting_Close, btn_Vibration, btn_Sound, btn_Camera;
    Ref<RectTransform> _rectList;
    Ref<GameObject> _setting_close, _setting_open, _vibration, _sound, _camera;
    Sprite _sprite_Sound_On, _sprite_Sound_Off, _sprite_Vibration_On, _sprite_Vibration_Off;
    Ref<Image> _iconSound, _iconVibration;

    /// Panel heights (canvas units) at which the buttons pop in as it unrolls.
    static constexpr float kOpenHeight = 374.2f;
    static constexpr float kCloseShowsAt = 109.85f;
    static constexpr float kSoundShowsAt = 241.1f;
    static constexpr float kVibrationShowsAt = 369.9f;

    void Start() override;
    void On_Setup(const ParamView* param) override;
    void On_Show(const std::any& data) override;

    void OnClickHome();
    void OnClickSettingOpen();
    void OnClickSettingClose();
    void OnClickSound();
    void OnClickVibration();

private:
    void SetPanelHeight(float h);
    void RefreshIcons();
};

/// A toy icon: asks for an interstitial, then reports the level and opens the toy.
class ButtonIcon : public Component {
public:
    int32_t numberSceneChange = -1;
    std::string nameSceneChange = "-1";
    Ref<Button> btn_Scene;
    void Start() override;
    void OnClick();
};

/// A plain scene switch: after the interstitial, loads a scene at once, without the loading screen.
class ButtonUI : public Component {
public:
    std::string nameChange;
    int32_t numberScene = 0;
    void SwitchScene();
};

/// Shows and hides two objects together.
class OnOff : public Component {
public:
    Ref<GameObject> _view, _dialog;
    bool isShow = true;
    void FuncOnOff();
    void OnClickChange() { FuncOnOff(); }
};

/// The camera button's clear look: a tap hides every control on screen (the play view's buttons
/// through OnOff, the toy's button bars, the banner) and leaves the camera button, faded, whose
/// next tap brings them back as they were.
class ClearLook : public Component {
public:
    /// Shows and hides the play view's home button and settings panel.
    Ref<OnOff> onOff;
    /// The camera button's own group, faded while the look is clear.
    Ref<CanvasGroup> cameraGroup;
    /// The camera button's opacity during the clear look.
    static constexpr float kFadedAlpha = 0.4f;

    bool isClear() const { return onOff && !onOff->isShow; }
    void Toggle();
};

}  // namespace fb
