#include "shell/boot/BootMgr.h"

#include "ads/AdMgr.h"
#include "ads/AnalyticsMgr.h"
#include "app/data/DataAPIController.h"
#include "app/loading/LoadingSceneMgr.h"
#include "app/notify/NotificationMgr.h"
#include "app/remote/RemoteConfigMgr.h"
#include "app/settings/GameSettingMgr.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "ui/views/ViewMgr.h"

namespace fb {

void BootMgr::SetResolution() {
    int w = Screen::width(), h = Screen::height();
    if (w > 1080) Screen::SetResolution(1080, static_cast<int>(static_cast<long long>(h) * 1080 / w), true);
}

void BootMgr::Start() {
    SetResolution();
    Screen::SetTargetFrameRate(60);
    GameObject::DontDestroyOnLoad(gameObject());
    DataAPIController::Instance()->InitData([this] { Init_Setting(); });
}

void BootMgr::Init_Setting() {
    if (auto* remote = RemoteConfigMgr::Instance(); remote && !configUrl.empty()) {
        remote->url = configUrl;
        remote->Initilize(nullptr);
    }
    GameSettingMgr::Instance()->Initilize([this] { Init_Ads(); });
}

void BootMgr::Init_Ads() {
    if (auto* analytics = AnalyticsMgr::Instance()) analytics->Initilize();
    auto* data = DataAPIController::Instance();
    // A run that opens one scene straight away (--scene) is for looking at that toy: no ads.
    bool noAds = !startScene.empty() || (data && data->IsRemoveAds());
    if (auto* ads = AdMgr::Instance())
        ads->Init(noAds, [this] { Init_Views(); });
    else
        Init_Views();  // no ad manager in this scene: the boot must still go on
}

void BootMgr::Init_Views() {
    auto* views = ViewMgr::Instance();
    auto* loading = LoadingSceneMgr::Instance();
    if (!startScene.empty()) {
        if (views) views->SwitchView(ViewIndex::PlayView, nullptr, nullptr);
        if (loading) loading->LoadSceneByName(startScene, nullptr);
        return;
    }
    if (views) views->SwitchView(ViewIndex::StartView, nullptr, nullptr);
    if (loading) loading->LoadSceneByIndex(1, [] {});
}

void BootMgr::CountSession() {
    auto* data = DataAPIController::Instance();
    // A run that ends before the data store has loaded has no session to count.
    if (!data || !data->HasData()) return;
    auto info = data->GetPlayerInfo();
    if (!info) return;
    info->seasonumber = Mathf::SaturatingIncrement(info->seasonumber);
    data->UpdateInfo(info);
}

void BootMgr::OnApplicationPause(bool pause) {
    if (pause) CountSession();
}

void BootMgr::OnApplicationQuit() {
    CountSession();
    NotificationMgr reminder;  // making it registers the channel and schedules the daily reminder
}

}  // namespace fb
