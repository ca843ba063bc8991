/*
 * Drives the push-pop toy with simulated fingers, frame by frame, and checks cells, leaning, sheet
 * turns and sheet switching. The fixture loads the scene, runs one frame so that its components
 * have started, and looks up the controller. From there a test typically projects a cell to the
 * screen, presses that point, steps some frames, and reads the result from the cell, from the
 * controller's look target and parent, or from the trace and log counts. The cell list follows the
 * sheet on show, so the same index names a different cell after a switch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/push_pop/Bubble.h"
#include "toys/push_pop/BubbleController.h"
#include "toys/push_pop/PushPopScene.h"

namespace fb::test {
namespace {

using Game_1::Bubble;
using Game_1::BubbleController;

// Frames that cover a cell's 0.25 s effect with room to spare.
constexpr int kEffectFrames = 20;

class PushPopTest : public ShellTest {
protected:
    // The build list has to be set before scene 0 can load, and the controller is looked up once
    // the first frame has run. A failed assertion here keeps the test body from running, so tests
    // may index cells up to 4 without checking. Trace and log are cleared last, which keeps
    // start-up entries out of the counts.
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList({{"Toy", BuildPushPopScene}});
        SceneManager::LoadScene(0);
        MakeManagers();
        Step();  // Start: cells copy their meshes, the controller collects the first sheet
        ctrl = BubbleController::Instance();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_GE(ctrl->_bubbles.size(), 10u);
        Trace::ClearCaptured();
        Log::Clear();
    }
    // Looks the cell up in the controller's current list with no range check. Keep the reference,
    // not the index, to follow one cell across a sheet switch.
    Bubble& Cell(size_t i) { return *ctrl->_bubbles[i]; }
    // Projects through the main camera as it stands now, so call it again after the sheet has
    // turned or leaned.
    Vector2 ScreenOf(const Transform& t) {
        Vector3 s = Camera::main()->WorldToScreenPoint(t.position());
        return {s.x, s.y};
    }
    // Takes two frames: one sees the finger go down, the next sees it go up. A cell's effect is
    // still running when this returns.
    void Tap(Vector2 p, int finger = 0) {
        Input::FingerDown(finger, p);
        Step();
        Input::FingerUp(finger, p);
        Step();
    }
    // Taps in list order at two frames a cell, so the last cell's effect starts last and is still
    // running on return.
    void PushAll() {
        for (auto& b : ctrl->_bubbles) Tap(ScreenOf(b->transform()));
    }
    // Yaw of the sheet itself, which turning changes; the lean is on the controller's parent and
    // does not show here.
    float SheetYaw() { return ctrl->_currentFidgetBubble->transform().localEulerAngles().y; }
    static size_t Count(const char* kind) { return Trace::OfKind(kind).size(); }

    BubbleController* ctrl = nullptr;
};

TEST_F(PushPopTest, PushReachesTheMirroredShapeAndDisablesTheCell) {
    Bubble& cell = Cell(4);
    Input::FingerDown(0, ScreenOf(cell.transform()));
    // At 60 frames a second the 0.25 s effect takes 15 frames, so these 20 leave 5 over.
    Step(kEffectFrames);  // held on the cell all along: pushed once, then the ray passes it
    EXPECT_EQ(Count("sound"), 1u);
    EXPECT_EQ(Count("vibrate"), 1u);
    EXPECT_TRUE(cell.IsInteractive);
    EXPECT_TRUE(cell.IsDone);
    EXPECT_FALSE(cell.isChange);
    EXPECT_FALSE(cell._col->enabled());
    // Dome vertices (below the plane) are mirrored above it, the rim stays, and the mesh shows
    // the final shape, not the step before it.
    const auto& rest = cell.originalVertices();
    const auto& shown = cell.mesh.value->vertices();
    ASSERT_EQ(shown.size(), rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        // Mirroring about the plane y = numberMin: with numberMin at 0.5, a vertex at 0.2 goes to
        // 2 * 0.5 - 0.2 = 0.8, while one at 0.5 or higher keeps its place.
        Vector3 want =
            rest[i].y < cell.numberMin ? Vector3{rest[i].x, 2 * cell.numberMin - rest[i].y, rest[i].z} : rest[i];
        ASSERT_EQ(cell.targetVertices()[i], want) << i;
        ASSERT_EQ(shown[i], want) << i;
    }
    Input::FingerUp(0, ScreenOf(cell.transform()));
    Step();
    EXPECT_EQ(Log::Count("asd"), 1) << "one hit while the collider was on";
}

TEST_F(PushPopTest, SideTestDecidesWhichFaceMayChangeACell) {
    struct Case {
        bool pushed;
        float yaw;
        bool changes;
    };
    // Facing the camera the domes hang towards it: resting cells push. Turned over, only pushed
    // cells come back.
    const Case cases[] = {{false, 0, true}, {false, 180, false}, {true, 180, true}, {true, 0, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.pushed ? "pushed" : "resting") + " at yaw " + std::to_string(c.yaw));
        // Each case takes a cell of its own, because a case that changes its cell leaves that
        // collider off.
        Bubble& cell = Cell(i);
        cell.IsInteractive = c.pushed;
        ctrl->_currentFidgetBubble->transform().SetLocalEulerAngles({0, c.yaw, 0});
        Trace::ClearCaptured();
        Vector3 lookBefore = ctrl->_lookTran->position();
        // Called directly, without a finger or a ray, so the result depends only on the pushed
        // flag and the yaw set above.
        cell.OnEnter(nullptr);
        EXPECT_EQ(cell.IsInteractive, c.changes ? !c.pushed : c.pushed);
        EXPECT_EQ(cell._col->enabled(), !c.changes);
        EXPECT_EQ(Count("sound"), c.changes ? 1u : 0u);
        EXPECT_EQ(Count("vibrate"), c.changes ? 1u : 0u);
        Step(kEffectFrames);
        EXPECT_EQ(ctrl->_lookTran->position(), lookBefore) << "OnEnter alone does not move the target";
    }
}

TEST_F(PushPopTest, RefusedTouchStillLeansTheSheetAndMissesChangeNothing) {
    ctrl->_currentFidgetBubble->transform().SetLocalEulerAngles({0, 180, 0});  // flat side to the camera
    Bubble& cell = Cell(0);
    Vector3 rest = ctrl->_lookTran->position();
    Tap(ScreenOf(cell.transform()));
    // With the two frames of the tap, the target has had eight frames to move before it is
    // measured.
    Step(6);
    EXPECT_FALSE(cell.IsInteractive);
    EXPECT_EQ(Count("sound"), 0u);
    Vector3 moved = ctrl->_lookTran->position();
    EXPECT_GT((moved - rest).magnitude(), 0.05f);
    EXPECT_EQ(moved.z, rest.z) << "the target moves in x and y only";
    Step(60);  // pulled for a moment, then the spring swings it back within the second
    EXPECT_LT((ctrl->_lookTran->position() - rest).magnitude(), 0.05f);
    Step(60);
    EXPECT_EQ(ctrl->_lookTran->position(), rest) << "settled, it rests exactly where it started";

    // A touch beside the sheet: nothing at all.
    Log::Clear();
    Tap({20, 20});
    EXPECT_EQ(Log::Count("asd"), 0);
    EXPECT_EQ(ctrl->_lookTran->position(), ctrl->posStart);
}

// A press tips the sheets a few degrees towards the touched side, that side going back as if
// pressed, smoothly, and a damped spring brings them back to rest within a second; on either face.
TEST_F(PushPopTest, PressLeansTheSheetTowardsTheTouchedSideAndSpringsBack) {
    struct Case {
        const char* side;
        Vector3 towards;
        float sheetYaw;
    };
    const Case cases[] = {{"left", Vector3::left(), 0},
                          {"right", Vector3::right(), 0},
                          {"top", Vector3::up(), 0},
                          {"left, turned over", Vector3::left(), 180}};
    // Rest direction and camera position are taken once, before any press; each case is measured
    // against them and so relies on the previous one having settled.
    const Vector3 rest = ctrl->_parent->forward();
    const Vector3 cam = Camera::main()->transform().position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        ctrl->_currentFidgetBubble->transform().SetLocalEulerAngles({0, c.sheetYaw, 0});
        Step();
        Bubble* touched = nullptr;
        float best = -1e9f;
        for (auto& b : ctrl->_bubbles) {
            if (!b->_col->enabled()) continue;  // pushed by an earlier case: the ray passes it
            // Signed distance of the cell from the parent's centre along the wanted direction. The
            // largest value picks the outermost cell on that side in world space, so it also works
            // for the turned sheet.
            float along = Vector3::Dot(b->transform().position() - ctrl->_parent->position(), c.towards);
            if (along > best) best = along, touched = b.get();
        }
        ASSERT_NE(touched, nullptr);
        const float restDistance = (touched->transform().position() - cam).magnitude();
        Input::FingerDown(0, ScreenOf(touched->transform()));
        float peak = 0, prev = 0, biggestStep = 0, pressedBack = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            Step();
            // The press lasts a single frame; the other 59 show the rest of the lean and the way
            // back.
            if (frame == 1) Input::FingerUp(0, ScreenOf(touched->transform()));
            Vector3 f = ctrl->_parent->forward();
            // Degrees the faces have turned towards the touched side.
            float lean = std::asin(std::clamp(Vector3::Dot(f - rest, c.towards), -1.0f, 1.0f)) * Mathf::Rad2Deg;
            if (lean > peak) {
                peak = lean;
                // Sampled in the frame of the greatest lean so far, so the depth and the peak
                // belong to the same pose.
                pressedBack = (touched->transform().position() - cam).magnitude() - restDistance;
            }
            // The absolute difference covers the swing out and the swing back alike.
            biggestStep = std::max(biggestStep, std::fabs(lean - prev));
            prev = lean;
        }
        EXPECT_GT(peak, 3.0f);
        EXPECT_LT(peak, 8.5f);
        EXPECT_GT(pressedBack, 0.05f) << "the touched side goes back, away from the finger";
        EXPECT_LT(biggestStep, 1.5f) << "no jumps";
        EXPECT_LT(Vector3::Angle(ctrl->_parent->forward(), rest), 0.5f) << "back a second after the press";
        // A further second lets the spring settle fully before the next case, which starts from
        // the same rest pose.
        Step(60);
        Trace::ClearCaptured();
    }
}

TEST_F(PushPopTest, TwoFingersPushTwoCellsAndTheTargetHeadsForTheLater) {
    Bubble& a = Cell(0);
    Bubble& b = Cell(ctrl->_bubbles.size() - 1);
    Input::FingerDown(0, ScreenOf(a.transform()));
    Input::FingerDown(1, ScreenOf(b.transform()));
    Step(4);
    EXPECT_TRUE(a.IsInteractive);
    EXPECT_TRUE(b.IsInteractive);
    EXPECT_EQ(Count("sound"), 2u);
    Vector3 d = ctrl->_lookTran->position() - ctrl->posStart;
    Vector3 toB = b.transform().position() - ctrl->posStart;
    // Depth is dropped since the target moves in x and y only. A positive product means it has
    // moved to b's side, less than 90 degrees off the direction to b.
    EXPECT_GT(Vector3::Dot({d.x, d.y, 0}, {toB.x, toB.y, 0}), 0.0f);
}

TEST_F(PushPopTest, SoundAndBuzzFollowTheSettings) {
    struct Case {
        bool sound, vibration;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    size_t i = 0;
    for (const Case& c : cases) {
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        Trace::ClearCaptured();
        // A fresh cell for each case, 0 to 3: a pushed cell has its collider off and would not be
        // hit again.
        Bubble& cell = Cell(i++);
        Tap(ScreenOf(cell.transform()));
        Step(kEffectFrames);
        EXPECT_TRUE(cell.IsInteractive);
        EXPECT_EQ(cell.mesh.value->vertices(), cell.targetVertices());
        EXPECT_EQ(Count("sound"), c.sound ? 1u : 0u);
        EXPECT_EQ(Count("vibrate"), c.vibration ? 1u : 0u);
    }
}

TEST_F(PushPopTest, LastCellTurnsTheSheetAndTheBackPushesEverythingBack) {
    PushAll();
    // The turn starts in the frame the last effect ends, never before.
    Bubble& last = Cell(ctrl->_bubbles.size() - 1);
    // The last tap has used only two frames of its effect, so the loop below can watch it end.
    ASSERT_TRUE(last.isChange);
    // The check comes before each step, so it covers every frame in which the effect is still
    // running. The loop leaves in the very frame it ends, where canInteractive must already be
    // false.
    for (int i = 0; i < kEffectFrames && last.isChange; ++i) {
        EXPECT_TRUE(ctrl->canInteractive);
        Step();
    }
    EXPECT_FALSE(last.isChange);
    EXPECT_FALSE(ctrl->canInteractive);
    for (auto& b : ctrl->_bubbles) {
        EXPECT_FALSE(b->IsDone);
        EXPECT_TRUE(b->_col->enabled());
        EXPECT_TRUE(b->IsInteractive) << "the turn keeps the pushed flags";
    }
    // Touches during the turn are ignored, but the parent still faces the look target.
    size_t sounds = Count("sound");
    Tap(ScreenOf(Cell(0).transform()));
    EXPECT_EQ(Count("sound"), sounds);
    Step(kEffectFrames);
    EXPECT_TRUE(ctrl->canInteractive);
    // The sign flips with each turn: -1 after the first, 1 again after the second.
    EXPECT_EQ(ctrl->number, -1);
    EXPECT_NEAR(SheetYaw(), 180.0f, 0.01f);  // -180 read back in [0, 360)

    PushAll();
    // Forty frames cover the rest of the last effect and the whole turn after it.
    Step(2 * kEffectFrames);
    for (auto& b : ctrl->_bubbles) {
        EXPECT_FALSE(b->IsInteractive);
        EXPECT_EQ(b->mesh.value->vertices(), b->originalVertices());
    }
    EXPECT_EQ(ctrl->number, 1);
    EXPECT_NEAR(std::fmod(SheetYaw(), 360.0f), 0.0f, 0.01f);
}

TEST_F(PushPopTest, SwitchingSheetsKeepsEachSheetsState) {
    GameObject* first = ctrl->_currentFidgetBubble.get();
    Transform& parent = first->transform().parent()->transform();
    GameObject* second = &parent.GetChild(1).gameObject();
    // Held by pointer because the switch refills the controller's list, after which Cell(2) would
    // be a cell of the other sheet.
    Bubble* pushed = &Cell(2);
    Tap(ScreenOf(pushed->transform()));
    Step(kEffectFrames);

    ctrl->Button_ChangeFidget(first);  // already shown: nothing
    EXPECT_TRUE(first->activeSelf());
    ctrl->Button_ChangeFidget(second);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(ctrl->_currentFidgetBubble.get(), second);
    // Cells are the children of the sheet's first child, not of the sheet itself.
    ASSERT_EQ(ctrl->_bubbles.size(), static_cast<size_t>(second->transform().GetChild(0).childCount()));
    for (auto& b : ctrl->_bubbles) EXPECT_FALSE(b->IsInteractive);

    ctrl->Button_ChangeFidget(first);
    Step();
    EXPECT_TRUE(pushed->IsInteractive);
    EXPECT_TRUE(pushed->IsDone);
    EXPECT_EQ(pushed->mesh.value->vertices(), pushed->targetVertices());
}

TEST_F(PushPopTest, SingleCellSheetTurnsAfterEveryPushAndStrangersAreSkipped) {
    // A sheet of one cell, plus an object on the cell layer without a Bubble.
    GameObject& sheet = GameObject::Create("Solo", ctrl->_parent.get());
    GameObject& holder = GameObject::Create("Cells", &sheet.transform());
    holder.transform().SetLocalEulerAngles({-90, 0, 0});  // as the scene's sheets: domes to the camera
    // Cloned before anything is pushed, so the copy starts as a resting cell.
    GameObject& cellObj = GameObject::Instantiate(Cell(0).gameObject(), &holder.transform());
    cellObj.transform().SetLocalPosition({0, 0, 0});
    GameObject& stranger = GameObject::Create("Stranger");
    stranger.layer = cellObj.layer;
    stranger.transform().SetPosition({0, -3.0f, 0});
    stranger.AddComponent<BoxCollider>();
    // Hidden first, so that the controller's switch is what brings the sheet on show.
    sheet.SetActive(false);
    Step();
    ctrl->Button_ChangeFidget(&sheet);
    ASSERT_EQ(ctrl->_bubbles.size(), 1u);
    Bubble& solo = Cell(0);

    Tap(ScreenOf(solo.transform()));
    // One push completes this sheet, so the wait has to cover both the effect and the turn that
    // follows.
    Step(kEffectFrames * 2);
    EXPECT_TRUE(solo.IsInteractive);
    EXPECT_EQ(ctrl->number, -1);
    Tap(ScreenOf(solo.transform()));
    Step(kEffectFrames * 2);
    EXPECT_FALSE(solo.IsInteractive);
    EXPECT_EQ(ctrl->number, 1);

    Log::Clear();
    for (int i = 0; i < 3; ++i) Tap(ScreenOf(stranger.transform()));
    // Three taps of two frames each give six hits on the stranger, yet the missing Bubble is
    // warned about only once.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(Log::Count("asd"), 6) << "a touch counts in its down frame and in its up frame";
}

}  // namespace
}  // namespace fb::test
