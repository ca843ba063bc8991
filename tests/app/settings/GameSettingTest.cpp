/*
 * Checks the sound and vibration settings on their way from the setter to the cache, the stored
 * player record, the change callback and the master volume. The settings manager keeps its own
 * cached values beside a pointer to the current record, and the two can differ. OnSoundChange is a
 * single slot that a toy fills and ResetEventSound empties, which also sets the volume back from
 * the setting.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "support/ShellFixture.h"

namespace fb {
namespace {

using GameSettingTest = test::ShellTest;

TEST_F(GameSettingTest, TogglingSoundStoresItAndRaisesTheCallbackWhileTheOldValueReads) {
    MakeManagers();
    std::vector<bool> seen;
    // The handler runs before the cached value changes, so switching off records true and
    // switching on again records false.
    settings->OnSoundChange = [&] { seen.push_back(settings->IsSoundOn()); };
    settings->SetIsSoundOn(false);
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(settings->IsSoundOn());
    EXPECT_FALSE(data->GetPlayerInfo()->sound);
    EXPECT_NE(Stored().find("\"sound\":false"), std::string::npos);
    settings->SetIsSoundOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(GameSettingTest, OtherTogglesAndRepeatsRaiseNoSoundCallback) {
    MakeManagers();
    int soundCalls = 0, infoCalls = 0;
    settings->OnSoundChange = [&] { ++soundCalls; };
    DataTrigger::RegisterValueChange("info", this, [&](const std::any&) { ++infoCalls; });
    settings->SetIsVibration(false);
    EXPECT_EQ(infoCalls, 1);
    EXPECT_EQ(soundCalls, 0);
    EXPECT_NE(Stored().find("\"vibrate\":false"), std::string::npos);
    std::string before = Stored();
    settings->SetIsSoundOn(true);  // unchanged: no write, no notification
    EXPECT_EQ(infoCalls, 1);
    EXPECT_EQ(Stored(), before);
}

TEST_F(GameSettingTest, WritesByOthersRepointTheRecordButKeepTheCache) {
    MakeManagers();
    // A copy gives the write its own record object, so the pointer check below can tell that the
    // manager moved to the new one.
    auto rated = std::make_shared<PlayerInfo>(*data->GetPlayerInfo());
    rated->israte = true;
    data->UpdateInfo(rated);
    EXPECT_EQ(settings->playerInfo, rated);
    EXPECT_FALSE(settings->IsRate());  // the cache is not refreshed
}

TEST_F(GameSettingTest, TheSlotHoldsOneHandlerUntilReset) {
    MakeManagers();
    int first = 0, second = 0;
    settings->OnSoundChange = [&] { ++first; };
    settings->OnSoundChange = [&] { ++second; };
    settings->SetIsSoundOn(false);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    settings->ResetEventSound();
    // With the slot empty the toggle must still go through, without trying to call a handler.
    settings->SetIsSoundOn(true);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(settings->IsSoundOn());
}

TEST_F(GameSettingTest, TheHomeButtonSetsTheMasterVolumeFromTheSetting) {
    // The result follows the setting whatever volume was left behind: 1 when sound is on, 0 when
    // it is off.
    struct Case {
        bool soundOn;
        float toyVolume;  // what the toy's handler left
        float afterHome;
    } cases[] = {{true, 1.0f, 1.0f}, {true, 0.0f, 1.0f}, {false, 0.0f, 0.0f}, {false, 1.0f, 0.0f}};
    MakeManagers();
    for (const Case& c : cases) {
        settings->SetIsSoundOn(c.soundOn);
        AudioListener::SetVolume(c.toyVolume);
        settings->OnSoundChange = [] {};
        settings->ResetEventSound();
        EXPECT_EQ(AudioListener::volume(), c.afterHome) << c.soundOn << " " << c.toyVolume;
        EXPECT_FALSE(settings->OnSoundChange);
    }
}

TEST_F(GameSettingTest, LeavingAToyThatMutedTheMasterVolumeRestoresIt) {
    MakeManagers();
    // The test looks inverted because the handler still reads the old value. Switching off reads
    // true and sets 0.
    settings->OnSoundChange = [&] { AudioListener::SetVolume(settings->IsSoundOn() ? 0.0f : 1.0f); };
    settings->SetIsSoundOn(false);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    settings->ResetEventSound();  // the home button
    // No handler is left to raise the volume, so the setter itself has to bring it from 0 to 1.
    settings->SetIsSoundOn(true);  // in a toy without a handler
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

}  // namespace
}  // namespace fb
