#pragma once
#include <string>

#include "ui/views/BaseView.h"

namespace fb {

class RectTransform;
class Button;
class Text;

enum class DialogIndex : int32_t { DialogMessage = 1, DialogRate = 2 };
const char* DialogName(DialogIndex index);

/// Data handed to a dialog's set-up.
struct DialogParam {
    virtual ~DialogParam() = default;
};

struct DialogMessageParam : DialogParam {
    std::string _title;
    std::string _bodyText;
    Action callBack;
};

/// Pops a dialog in and out by scaling it, on unscaled time.
class BaseDialogAnimation : public Component {
public:
    Ref<RectTransform> _rectTransform;
    void Awake() override;
    virtual void OnShowView(ActionObject callBack);
    virtual void OnHideView(Action callBack);
};

class BaseDialog : public Component {
public:
    DialogIndex index = DialogIndex::DialogRate;
    Ref<BaseDialogAnimation> baseDialogAnimation;
    /// The button that closes the dialog; the back key presses it too.
    Ref<Button> btn_Close;

    virtual void OnSetup(const DialogParam* param) {}
    virtual void OnShowComplete() {}
    virtual void OnHideComplete() {}

    void On_Show(ActionObject callBack);
    void On_Hide(Action callBack);
};

/// A title, a body text and a close button.
class Dialog_Message : public BaseDialog {
public:
    Ref<Text> _txt_Title;
    Ref<Text> _txt_Body;
    Action closeAction;

    void Start() override;
    void OnSetup(const DialogParam* param) override;
};

/// Offers to rate the app in its store.
class Dialog_Rate : public BaseDialog {
public:
    /// The notice when no browser takes the store page.
    static constexpr const char* kStoreNotOpened = "Couldn't open the store page.";
    /// Stores that the player rated, then opens the store page; the dialog stays open. A store
    /// page that cannot be opened gives a toast beside the dialog.
    void OnClick_Btn_Rate();
    void HideRate();
};

/// Store and app helpers of the platform.
struct UtilitiesScript {
    static bool Is_Installed_Application(const std::string& package);
    static void Open_Other_Application(const std::string& package);
    static void Review_Application(const std::string& idGame) {}
    static std::string StorePageUrl();
};

}  // namespace fb
