#pragma once
#include "shell/boot/BootScene.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/ShellFixture.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/views/ViewMgr.h"

namespace fb::test {

/// The data store and settings, the UI system, the shell's templates and a canvas with a view and
/// a dialog anchor, as the boot scene has them.
class ShellUiTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallUI();
        RegisterShellTemplates();
        // Kept like the boot scene's objects, so tests may load scenes underneath.
        GameObject& canvas = CreateCanvasObject("Canvas");
        GameObject::DontDestroyOnLoad(canvas);
        views = &CreateUIObject("Views", &canvas.transform()).transform();
        views->gameObject().GetComponent<RectTransform>()->Stretch();
        dialogs = &CreateUIObject("Dialogs", &canvas.transform()).transform();
        dialogs->gameObject().GetComponent<RectTransform>()->Stretch();
    }
    ViewMgr& MakeViewMgr() {
        GameObject& go = GameObject::Create("ViewMgr");
        GameObject::DontDestroyOnLoad(go);
        return go.AddComponentWith<ViewMgr>([&](ViewMgr& v) { v.anchorView = views; });
    }
    DialogManager& MakeDialogManager() {
        GameObject& go = GameObject::Create("DialogManager");
        GameObject::DontDestroyOnLoad(go);
        return go.AddComponentWith<DialogManager>([&](DialogManager& d) { d.anchorView = dialogs; });
    }
    static float Alpha(BaseView* v) { return v->baseViewAnimation->canvasGroup->alpha; }

    Transform* views = nullptr;
    Transform* dialogs = nullptr;
};

}  // namespace fb::test
