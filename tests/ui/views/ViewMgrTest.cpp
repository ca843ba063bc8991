/*
 * Pins down the order of events when the view manager changes views, mostly by frame counts around
 * a fade of about half a second. The current view stays current until its fade-out ends; then the
 * next one is activated, fades in, and only after that is the callback run. The tests also cover a
 * second switch made during a fade, hiding without a successor, and switching when no view is
 * current.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "ui/ShellUiFixture.h"

namespace fb {
namespace {

using ViewMgrTest = test::ShellUiTest;

bool Active(BaseView* v) { return v->gameObject().activeSelf(); }

TEST_F(ViewMgrTest, CreationMakesEveryViewAndFadesTheEmptyViewIn) {
    ViewMgr& vm = MakeViewMgr();
    ASSERT_EQ(vm.dictionary_View.size(), 3u);
    BaseView* empty = vm.View(ViewIndex::EmptyView);
    EXPECT_EQ(vm._nowView.get(), empty);
    EXPECT_TRUE(Active(empty));
    EXPECT_FALSE(Active(vm.View(ViewIndex::StartView)));
    EXPECT_FALSE(Active(vm.View(ViewIndex::PlayView)));
    EXPECT_EQ(vm.View(ViewIndex::PlayView)->viewIndex, ViewIndex::PlayView);
    EXPECT_FLOAT_EQ(Alpha(empty), 0.0f);  // as the template was authored
    Step(32);
    EXPECT_FLOAT_EQ(Alpha(empty), 1.0f);
}

TEST_F(ViewMgrTest, SwitchFadesOutThenInOnUnscaledTime) {
    ViewMgr& vm = MakeViewMgr();
    Step(40);
    Time::SetTimeScale(0.0f);  // views ignore the time scale
    int called = 0;
    vm.SwitchView(ViewIndex::StartView, nullptr, [&](const std::any&) { ++called; });
    BaseView* empty = vm.View(ViewIndex::EmptyView);
    BaseView* start = vm.View(ViewIndex::StartView);
    // The 28 frames end just short of the 30-frame fade-out and the next 4 carry it past the end,
    // so the hand-over is bracketed from both sides.
    Step(28);
    EXPECT_EQ(vm._nowView.get(), empty);  // current until its fade-out ends
    EXPECT_FALSE(Active(start));
    Step(4);
    EXPECT_EQ(vm._nowView.get(), start);
    EXPECT_FALSE(Active(empty));
    EXPECT_TRUE(Active(start));
    // The new view is already active here, yet the callback waits until its fade-in is done.
    EXPECT_EQ(called, 0);
    Step(30);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(Alpha(start), 1.0f);
}

// The switches start 10 frames apart, and each has its own fade-out of the empty view. They end
// near frames 30 and 40, so start is current at frame 32 and play has replaced it by frame 42.
TEST_F(ViewMgrTest, SecondQuickSwitchReplacesTheFirstTarget) {
    ViewMgr& vm = MakeViewMgr();
    Step(40);
    BaseView* start = vm.View(ViewIndex::StartView);
    BaseView* play = vm.View(ViewIndex::PlayView);
    vm.SwitchView(ViewIndex::StartView, nullptr, nullptr);
    Step(10);
    vm.SwitchView(ViewIndex::PlayView, nullptr, nullptr);  // the empty view is still current
    Step(22);                                              // the first fade-out is over
    EXPECT_EQ(vm._nowView.get(), start);
    EXPECT_TRUE(Active(start));
    Step(10);  // second fade-out over: the first target goes again
    EXPECT_EQ(vm._nowView.get(), play);
    EXPECT_TRUE(Active(play));
    EXPECT_FALSE(Active(start));
    EXPECT_FALSE(Active(vm.View(ViewIndex::EmptyView)));
}

TEST_F(ViewMgrTest, HideCurrentViewLeavesNoneAndIsSilentWithoutOne) {
    ViewMgr& vm = MakeViewMgr();
    Step(40);
    BaseView* empty = vm.View(ViewIndex::EmptyView);
    int called = 0;
    vm.HideCurrentView([&](const std::any&) { ++called; });
    Step(32);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(vm._nowView.get(), nullptr);
    EXPECT_FALSE(Active(empty));

    vm.HideCurrentView([&](const std::any&) { ++called; });
    Step(40);
    EXPECT_EQ(called, 1);  // nothing to hide: no callback

    vm.SwitchView(ViewIndex::PlayView, nullptr, nullptr);  // with none current it shows at once
    // Checked without a step, as there is no fade-out to wait for.
    EXPECT_EQ(vm._nowView.get(), vm.View(ViewIndex::PlayView));
}

}  // namespace
}  // namespace fb
