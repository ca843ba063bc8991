/*
 * Checks the boot manager's resolution cap, and a first run of the real boot scene from its
 * default settings to the session count saved on quitting.
 */
#include <gtest/gtest.h>

#include "app/boot/BootMgr.h"
#include "app/boot/BootScene.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"

namespace fb {
namespace {

using BootMgrTest = test::ShellTest;

// Height shrinks by the same factor as width: 1600 by 2560 becomes 1080 by 2560 * 1080 / 1600 =
// 1728. Sizes at or below 1080 wide stay as they are.
TEST_F(BootMgrTest, ResolutionIsCappedAtATenEightyWidth) {
    struct Case { int w, h, ew, eh; } cases[] = {
        {1440, 3120, 1080, 2340}, {1600, 2560, 1080, 1728}, {1080, 2400, 1080, 2400}, {720, 1600, 720, 1600}};
    for (auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        BootMgr::SetResolution();
        EXPECT_EQ(Screen::width(), c.ew);
        EXPECT_EQ(Screen::height(), c.eh);
    }
}

TEST_F(BootMgrTest, FirstRunStartsWithSoundAndVibrationAndCountsSessions) {
    SceneManager::SetBuildList({{"Boot", BuildBootScene}});
    SceneManager::LoadScene(0);
    Step();
    auto* settings = GameSettingMgr::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsSoundOn());
    EXPECT_TRUE(settings->IsVibration());
    Engine::SetPaused(true);
    Engine::SetPaused(false);  // a resume counts nothing
    Engine::SetPaused(true);
    Engine::Quit();
    EXPECT_EQ(DataAPIController::Instance()->GetPlayerInfo()->seasonumber, 3);
    // The count must also be in the stored data, not just in memory.
    EXPECT_NE(Stored().find("\"seasonumber\":3"), std::string::npos);
}

}  // namespace
}  // namespace fb
