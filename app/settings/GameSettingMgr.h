#pragma once
#include <memory>

#include "app/data/PlayerData.h"
#include "core/Action.h"
#include "core/Singleton.h"

namespace fb {

/// The settings facade: caches the player's flags, writes changes back through the data store
/// and raises the single sound-changed callback while IsSoundOn still reads the old value.
class GameSettingMgr : public SceneSingleton<GameSettingMgr> {
public:
    /// The stored record (shared with the data store).
    std::shared_ptr<PlayerInfo> playerInfo;
    bool isSoundOn = true;
    /// One slot: assigned, not added to.
    Action OnSoundChange;
    bool isVibration = true;
    bool isFirstPlay = false;
    bool isRate = false;
    bool isRemoveAds = false;

    void Initilize(Action callBack);
    /// Clears the slot and sets the master volume from the setting: 1 when sound is on, 0 when it
    /// is off. While no handler is assigned, a sound toggle sets it the same way, so a volume a
    /// toy left at 0 never mutes the toys that follow once sound is switched on again.
    void ResetEventSound();

    bool IsSoundOn() const { return isSoundOn; }
    bool IsVibration() const { return isVibration; }
    bool IsFirstPlay() const { return isFirstPlay; }
    bool IsRate() const { return isRate; }
    bool IsRemoveAds() const { return isRemoveAds; }
    void SetIsSoundOn(bool value) { Set(isSoundOn, value, &PlayerInfo::sound); }
    void SetIsVibration(bool value) { Set(isVibration, value, &PlayerInfo::vibrate); }
    void SetIsFirstPlay(bool value) { Set(isFirstPlay, value, &PlayerInfo::isfirstplay); }
    void SetIsRate(bool value) { Set(isRate, value, &PlayerInfo::israte); }
    void SetIsRemoveAds(bool value) { Set(isRemoveAds, value, &PlayerInfo::removead); }

    void OnDestroy() override;

private:
    void Set(bool& cached, bool value, bool PlayerInfo::*field);
    static void VolumeFrom(bool soundOn);
    void OnInfoChanged(const std::any& value);
};

}  // namespace fb
