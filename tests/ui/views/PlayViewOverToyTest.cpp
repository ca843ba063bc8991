/*
 * Checks the play view together with what lies around it: a toy's own button bar and the ad
 * manager's banner. The fixture puts them in one scene, and the tests ask the event system which
 * object a press would reach, so covering and blocking count as well as visibility. One test takes
 * the camera button in and out of the clear look with the banner in different states; the other
 * opens a toy through its icon and watches which toy the banner turns to.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdMgr.h"
#include "app/BuildSettings.h"
#include "engine/log/Trace.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "sdk/ads/MediationSdk.h"
#include "support/HouseAds.h"
#include "support/ToyTable.h"
#include "toys/kit/ButtonBar.h"
#include "ui/ShellUiFixture.h"
#include "ui/views/ShellViews.h"

namespace fb {
namespace {

using test::BannerToy;
using test::BannerUp;

// The play view over a toy with a button bar, the ad manager's banner up under them.
class PlayViewOverToyTest : public test::ShellUiTest {
protected:
    // The catalogue is filled before the ad manager exists, so the banner has toys to choose from
    // when the play view asks for it.
    void SetUp() override {
        ShellUiTest::SetUp();
        ToyCatalog::Set(test::ToyTable({"ToyA", "ToyB"}));  // what the banner promotes
        MakeManagers();
        ads = &GameObject::Create("AdMgr").AddComponent<AdMgr>();
        ads->Init(false, nullptr);
        GameObject& toyCanvas = CreateCanvasObject("ToyCanvas", 10);
        toyButton = &ButtonBar::Create(toyCanvas.transform(), DefaultButtonBarDef()).Add("Pick", nullptr).button;
        ViewMgr& vm = MakeViewMgr();
        vm.SwitchView(ViewIndex::PlayView, nullptr, nullptr);
        Step(150);  // faded in, which asks for the banner; the banner has loaded
        play = static_cast<PlayView*>(vm.View(ViewIndex::PlayView));
        look = play->btn_Camera->GetComponent<ClearLook>();
    }
    void TearDown() override {
        ToyCatalog::Set({});
        ShellUiTest::TearDown();
    }
    static Vector2 At(const Component& c) { return c.GetComponent<RectTransform>()->screenRect().center(); }
    // True only when the ray at the component's centre returns its own object; another object hit
    // there, or no hit at all, gives false.
    bool Reaches(const Component& c) const { return EventSystem::Raycast(At(c)) == &c.gameObject(); }
    // The 15 frames, a quarter of a second at 60 a second, let the look settle before anything is
    // checked.
    void TapCamera() {
        play->btn_Camera->onClick.Invoke();
        Step(15);
    }

    AdMgr* ads = nullptr;
    PlayView* play = nullptr;
    ClearLook* look = nullptr;
    Ref<Button> toyButton;
};

TEST_F(PlayViewOverToyTest, TheClearLookHidesEveryControlButTheFadedCameraAndBringsThemBackAsTheyWere) {
    // `before` runs ahead of the clear look and `during` inside it. In the last case the banner is
    // hidden, then asked for while the look is clear: it must stay down until the look ends and
    // only then come up.
    struct Case {
        const char* name;
        std::function<void(AdMgr&)> before, during;
        bool bannerAfter;
    } cases[] = {
        {"banner up", nullptr, nullptr, true},
        {"banner hidden before", [](AdMgr& a) { a.Hide_Banner_OnGame(); }, nullptr, false},
        {"banner hidden during", nullptr, [](AdMgr& a) { a.Hide_Banner_OnGame(); }, false},
        {"banner asked for during", [](AdMgr& a) { a.Hide_Banner_OnGame(); }, [](AdMgr& a) { a.Show_Banner_OnGame(); },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The case before may have left the banner hidden, so each round shows it again.
        ads->Show_Banner_OnGame();
        Step();
        ASSERT_TRUE(look && toyButton);
        ASSERT_TRUE(BannerUp());
        if (k.before) k.before(*ads);
        const bool bannerBefore = BannerUp();
        ASSERT_TRUE(Reaches(*toyButton) && Reaches(*play->btn_Home));

        TapCamera();
        EXPECT_TRUE(look->isClear());
        EXPECT_FALSE(Reaches(*toyButton)) << "the toy's buttons";
        EXPECT_FALSE(Reaches(*play->btn_Home));
        EXPECT_FALSE(play->btn_Setting_Open->gameObject().activeInHierarchy());
        EXPECT_FALSE(BannerUp());
        EXPECT_TRUE(Reaches(*play->btn_Camera));
        EXPECT_FLOAT_EQ(look->cameraGroup->alpha, ClearLook::kFadedAlpha);
        if (k.during) k.during(*ads);
        Step();
        EXPECT_FALSE(BannerUp()) << "nothing shows the banner while the look is clear";

        TapCamera();
        EXPECT_FALSE(look->isClear());
        EXPECT_TRUE(Reaches(*toyButton));
        EXPECT_TRUE(Reaches(*play->btn_Home));
        EXPECT_TRUE(play->btn_Setting_Open->gameObject().activeInHierarchy());
        EXPECT_FLOAT_EQ(look->cameraGroup->alpha, 1.0f);
        EXPECT_EQ(BannerUp(), k.bannerAfter) << "banner before the clear look: " << bannerBefore;
    }

    // Home right after the look comes back kills every tween: the camera is not left dim.
    TapCamera();
    // Invoked without TapCamera's frames, so the kill comes before any fade could run; full alpha
    // must not depend on a tween reaching its end.
    play->btn_Camera->onClick.Invoke();
    Tweens::KillAll(false);
    EXPECT_FLOAT_EQ(look->cameraGroup->alpha, 1.0f);
}

TEST_F(PlayViewOverToyTest, AToyIconTellsTheBannerWhichToyIsOpen) {
    const std::string open = BannerToy();
    ASSERT_FALSE(open.empty());
    ads->_timeShowAd = Time::time();  // within the gap: no interstitial, the icon goes on at once
    ButtonIcon& icon =
        GameObject::Create("Icon").AddComponentWith<ButtonIcon>([&](ButtonIcon& b) { b.nameSceneChange = open; });
    icon.OnClick();
    // The catalogue holds two toys, so once the promoted one is opened the banner has the other to
    // turn to.
    EXPECT_NE(BannerToy(), open);
    EXPECT_TRUE(BannerUp());
}

}  // namespace
}  // namespace fb
