/*
 * Chains start-up through callbacks: player data must exist before the settings initialise, and
 * the start scene loads after both. Pause and quit add to the stored session count.
 */
#include "app/boot/BootMgr.h"

#include "app/data/DataAPIController.h"
#include "app/settings/GameSettingMgr.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace fb {

void BootMgr::SetResolution() {
    int w = Screen::width(), h = Screen::height();
    // Widened to long long so the product cannot overflow int: 1440 x 2960 becomes 1080 x 2220.
    if (w > 1080) Screen::SetResolution(1080, static_cast<int>(static_cast<long long>(h) * 1080 / w), true);
}

void BootMgr::Start() {
    SetResolution();
    Screen::SetTargetFrameRate(60);
    GameObject::DontDestroyOnLoad(gameObject());
    DataAPIController::Instance()->InitData([this] { Init_Setting(); });
}

void BootMgr::Init_Setting() {
    GameSettingMgr::Instance()->Initilize([this] { Init_Ads(); });
}

void BootMgr::Init_Ads() {
    if (!startScene.empty()) SceneManager::LoadSceneAsync(startScene);
}

void BootMgr::CountSession() {
    auto* data = DataAPIController::Instance();
    if (!data) return;
    auto info = data->GetPlayerInfo();
    if (!info) return;
    // This is the stored record itself; UpdateInfo is what notifies listeners and saves.
    info->seasonumber += 1;
    data->UpdateInfo(info);
}

void BootMgr::OnApplicationPause(bool pause) {
    if (pause) CountSession();
}

void BootMgr::OnApplicationQuit() { CountSession(); }

}  // namespace fb
