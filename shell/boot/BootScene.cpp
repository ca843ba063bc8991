#include "shell/boot/BootScene.h"

#include "ads/AdMgr.h"
#include "ads/AnalyticsMgr.h"
#include "ads/AppOpenAdLauncher.h"
#include "shell/boot/BootMgr.h"
#include "app/data/DataAPIController.h"
#include "app/loading/LoadingSceneMgr.h"
#include "app/remote/RemoteConfigMgr.h"
#include "shell/loading/LoadingScreen.h"
#include "app/settings/GameSettingMgr.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "ui/BackKey.h"
#include "ui/UiBuild.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/screen/ScreenHelpers.h"
#include "ui/views/ViewMgr.h"
#include "ui/views/ViewTemplates.h"

namespace fb {

void RegisterShellTemplates() {
    RegisterViewTemplates();
    RegisterDialogTemplates();
}

void BuildBootScene(Scene&) {
    RegisterShellTemplates();

    // BootMgr keeps this object alive, so everything the shell needs for the run hangs under it.
    GameObject& root = GameObject::Create("Managers");
    auto child = [&](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };

    GameObject& data = child("DataAPIController");
    auto& model = data.AddComponent<DataBaseModel>();
    data.AddComponentWith<DataAPIController>([&](DataAPIController& c) { c.model = &model; });
    child("GameSettingMgr").AddComponent<GameSettingMgr>();
    child("RemoteConfigMgr").AddComponent<RemoteConfigMgr>();
    child("AnalyticsMgr").AddComponent<AnalyticsMgr>();
    child("AdMgr").AddComponent<AdMgr>();
    // A run that opens one scene straight away (--scene) shows no ad at all, app-open ones included.
    if (BootMgr::startScene.empty()) child("AppOpenAdLauncher").AddComponent<AppOpenAdLauncher>();

    // The user interface: views below, dialogs above them; the loading screen has its own canvas
    // over everything.
    GameObject& canvas = CreateCanvasObject("Canvas", 10);
    canvas.transform().SetParent(&root.transform(), false);
    GameObject& views = uibuild::Stretched("Views", canvas.transform());
    views.AddComponent<MySafeArea>();
    GameObject& dialogs = uibuild::Stretched("Dialogs", canvas.transform());
    dialogs.AddComponent<MySafeArea>();
    GameObject& loadingGo = child("LoadingSceneMgr");
    auto& loading = loadingGo.AddComponentWith<LoadingSceneMgr>([](LoadingSceneMgr& m) {
        m.onFirstBarNearlyFull = [] {
            if (auto* aoa = AppOpenAdLauncher::Instance()) aoa->OnShowAOA();
        };
    });
    BuildLoadingScreen(root.transform(), loading);

    child("ViewMgr").AddComponentWith<ViewMgr>([&](ViewMgr& v) { v.anchorView = &views.transform(); });
    child("DialogManager").AddComponentWith<DialogManager>([&](DialogManager& d) {
        d.anchorView = &dialogs.transform();
    });
    child("BackKey").AddComponent<BackKey>();
    root.AddComponent<BootMgr>();
}

}  // namespace fb
