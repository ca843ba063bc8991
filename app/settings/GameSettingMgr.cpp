/*
 * Keeps plain copies of five PlayerInfo flags and writes changes back to the record. Initilize has
 * to run first: until playerInfo is set, Set changes the copy alone. Changes reported on
 * DataPath::INFO arrive in OnInfoChanged, which handles the sound.
 */
#include "app/settings/GameSettingMgr.h"

#include "app/data/DataAPIController.h"
#include "app/data/DataTrigger.h"
#include "engine/audio/AudioListener.h"

namespace fb {

void GameSettingMgr::Initilize(Action callBack) {
    DataTrigger::RegisterValueChange(DataPath::INFO, this, [this](const std::any& v) { OnInfoChanged(v); });
    playerInfo = DataAPIController::Instance()->GetPlayerInfo();
    if (playerInfo) {
        isSoundOn = playerInfo->sound;
        isVibration = playerInfo->vibrate;
        isRemoveAds = playerInfo->removead;
        isRate = playerInfo->israte;
        isFirstPlay = playerInfo->isfirstplay;
    }
    if (callBack) callBack();
}

void GameSettingMgr::OnInfoChanged(const std::any& value) {
    const auto* record = std::any_cast<std::shared_ptr<PlayerInfo>>(&value);
    if (!record) return;
    // Compares the cached flag with the record already held, not with the incoming one. It works
    // because Set writes the shared record first: switching sound off gives isSoundOn true against
    // sound false.
    if (playerInfo && isSoundOn != playerInfo->sound) {
        if (OnSoundChange)
            OnSoundChange();
        else
            VolumeFrom(playerInfo->sound);  // no toy keeps the volume: it follows the setting
    }
    playerInfo = *record;
}

void GameSettingMgr::Set(bool& cached, bool value, bool PlayerInfo::*field) {
    if (value != cached && playerInfo) {
        (*playerInfo).*field = value;
        DataAPIController::Instance()->UpdateInfo(playerInfo);
    }
    // Must stay last: a notification raised during UpdateInfo recognises the change by the old
    // cached value.
    cached = value;
}

void GameSettingMgr::ResetEventSound() {
    OnSoundChange = nullptr;
    VolumeFrom(isSoundOn);
}

void GameSettingMgr::VolumeFrom(bool soundOn) {
    float volume = soundOn ? 1.0f : 0.0f;
    if (AudioListener::volume() != volume) AudioListener::SetVolume(volume);
}

void GameSettingMgr::OnDestroy() {
    // The registry outlives scenes; a destroyed facade must not be called back.
    DataTrigger::UnRegisterValueChange(DataPath::INFO, this);
    SceneSingleton<GameSettingMgr>::OnDestroy();
}

}  // namespace fb
