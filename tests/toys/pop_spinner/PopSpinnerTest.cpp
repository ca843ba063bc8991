#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/ShellFixture.h"
#include "toys/pop_spinner/FidgetPopController.h"
#include "toys/pop_spinner/PopCon.h"
#include "toys/pop_spinner/PopSpinnerScene.h"

namespace fb::test {
namespace {

using Game_6::FidgetPopController;
using Game_6::PopCon;

// Frames that cover a cell's 0.35 s effect with room to spare.
constexpr int kEffectFrames = 24;

class PopSpinnerTest : public ShellTest {
protected:
    void Load(bool autoMode) {
        SceneManager::SetBuildList({{"Toy", autoMode ? BuildPopSpinnerAutoScene : BuildPopSpinnerScene}});
        SceneManager::LoadScene(0);
        MakeManagers();
        Step();  // Start: the controller collects the cells
        ctrl = FidgetPopController::Instance();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_EQ(ctrl->poppops.size(), 18u);
        Trace::ClearCaptured();
    }
    PopCon& Cell(size_t i) { return *ctrl->poppops[i]; }
    Vector2 ScreenOf(const Transform& t) {
        Vector3 s = Camera::main()->WorldToScreenPoint(t.position());
        return {s.x, s.y};
    }
    /// Presses on a cell (one frame), then lifts the finger (one frame).
    void Tap(Vector2 p) {
        Input::FingerDown(0, p);
        Step();
        Input::FingerUp(0, p);
        Step();
    }
    /// The spinner's turn about y in (-180, 180].
    float Yaw() {
        float y = ctrl->transform().eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    static size_t Count(const char* kind) { return Trace::OfKind(kind).size(); }

    // Above the disc: a press that starts beside the cells.
    const Vector2 beside{270, 900};
    FidgetPopController* ctrl = nullptr;
};

TEST_F(PopSpinnerTest, SideTestLetsEachFacePushOnlyItsOwnCells) {
    Load(false);
    struct Case {
        bool pushed;
        float yaw;
        bool changes;
    };
    // Facing the camera: resting cells push; turned round: only pushed cells come back.
    const Case cases[] = {{false, 0, true}, {false, 180, false}, {true, 180, true}, {true, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pushed ? "pushed" : "resting") + " at yaw " + std::to_string(c.yaw));
        PopCon& cell = Cell(0);
        cell.IsInteractive = c.pushed;
        ctrl->transform().SetEulerAngles({0, c.yaw, 0});
        Trace::ClearCaptured();
        cell.OnEnter(nullptr);
        EXPECT_EQ(cell.IsInteractive, c.changes ? !c.pushed : c.pushed);
        EXPECT_EQ(Count("sound"), c.changes ? 1u : 0u);
        EXPECT_EQ(Count("vibrate"), c.changes ? 1u : 0u);
        Step(kEffectFrames);
    }
}

TEST_F(PopSpinnerTest, EffectEndsOnTheMirroredShapeAndRefusesWhileRunning) {
    Load(false);
    PopCon& cell = Cell(3);
    cell.OnEnter(nullptr);
    cell.OnEnter(nullptr);  // still animating: refused
    EXPECT_EQ(Count("sound"), 1u);
    Step(kEffectFrames);
    EXPECT_TRUE(cell.IsInteractive);
    EXPECT_TRUE(cell.IsComplete);
    EXPECT_FALSE(cell.isChange);
    // The pushed shape is the whole cell mirrored through z = 0, and the mesh shows all of it.
    const auto& rest = cell.originalVertices();
    const auto& shown = cell.mesh.value->vertices();
    ASSERT_EQ(shown.size(), rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        EXPECT_EQ(cell.targetVertices()[i], Vector3(rest[i].x, rest[i].y, -rest[i].z));
        EXPECT_EQ(shown[i], cell.targetVertices()[i]);
    }
}

TEST_F(PopSpinnerTest, SoundAndBuzzFollowTheSettings) {
    Load(false);
    struct Case {
        bool sound, vibration;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    size_t i = 0;
    for (const Case& c : cases) {
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        Trace::ClearCaptured();
        PopCon& cell = Cell(i++);
        cell.OnEnter(nullptr);
        Step(kEffectFrames);
        EXPECT_TRUE(cell.IsInteractive);
        EXPECT_EQ(Count("sound"), c.sound ? 1u : 0u);
        EXPECT_EQ(Count("vibrate"), c.vibration ? 1u : 0u);
    }
}

TEST_F(PopSpinnerTest, ManualPressOnACellPopsAlongTheDragAndNeverSpins) {
    Load(false);
    // Cells 0 and 1 are neighbours on the inner ring.
    Input::FingerDown(0, ScreenOf(Cell(0).transform()));
    Step();
    Input::FingerMove(0, ScreenOf(Cell(1).transform()));
    Step(3);
    Input::FingerMove(0, beside);  // off the cells, still held: no spin
    Step(3);
    Input::FingerUp(0, beside);
    Step(kEffectFrames);
    EXPECT_TRUE(Cell(0).IsInteractive);
    EXPECT_TRUE(Cell(1).IsInteractive);
    EXPECT_EQ(Count("sound"), 2u);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}

TEST_F(PopSpinnerTest, ManualPressBesideTheCellsSpinsAgainstTheDrag) {
    Load(false);
    Input::FingerDown(0, beside);
    Step();
    Step(5);  // held without moving: no turn
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    // Across the cells to the right: the toy turns by a negative angle and pops nothing.
    Vector2 p = beside;
    for (int i = 0; i < 5; ++i) {
        p = {p.x + 12, 480};
        Input::FingerMove(0, p);
        Step();
    }
    Input::FingerUp(0, p);
    Step(kEffectFrames);
    // Each frame turns by -(dx * speedRotate * dt) degrees.
    EXPECT_NEAR(Yaw(), -5 * 12 * ctrl->speedRotate / 60.0f, 0.05f);
    EXPECT_EQ(Count("sound"), 0u);
    for (auto& c : ctrl->poppops) EXPECT_FALSE(c->IsInteractive);
}

TEST_F(PopSpinnerTest, HelpShowsOnceAllDistinctCellsArePushedAndFadesOnTheFirstSpin) {
    Load(false);
    GameObject& help = ctrl->_canvasHelp->gameObject();
    Transform& hand = ctrl->_rectHand->transform();
    const float handStart = hand.localPosition().x;
    for (size_t i = 0; i + 1 < ctrl->poppops.size(); ++i) Tap(ScreenOf(Cell(i).transform()));
    Tap(ScreenOf(Cell(0).transform()));  // a name seen already (and refused: the cell is pushed)
    Step(kEffectFrames);
    EXPECT_FALSE(help.activeSelf());
    EXPECT_EQ(ctrl->popClicked.size(), ctrl->poppops.size() - 1);

    Tap(ScreenOf(Cell(ctrl->poppops.size() - 1).transform()));
    EXPECT_TRUE(help.activeSelf());
    Step(40);  // past the 0.5 s fade-in
    EXPECT_FLOAT_EQ(ctrl->_canvasHelp->alpha, 1.0f);
    EXPECT_GT(hand.localPosition().x, handStart);
    Step(60);  // the slide restarts from the start every 1.5 s
    EXPECT_LT(hand.localPosition().x, FidgetPopController::kHandEndX - 1.0f);

    Input::FingerDown(0, beside);
    Step();
    Input::FingerMove(0, {beside.x + 30, beside.y});
    Step();
    EXPECT_LT(ctrl->_canvasHelp->alpha, 1.0f);
    Input::FingerUp(0, {beside.x + 30, beside.y});
    Step(40);
    EXPECT_FALSE(help.activeSelf());

    // The toy now shows its back; pushing every cell back does not bring the help again.
    ctrl->transform().SetEulerAngles({0, 180, 0});
    for (auto& c : ctrl->poppops) Tap(ScreenOf(c->transform()));
    Step(kEffectFrames);
    for (auto& c : ctrl->poppops) EXPECT_FALSE(c->IsInteractive);
    EXPECT_FALSE(help.activeSelf());
}

TEST_F(PopSpinnerTest, AutoModeHoldPushesOnceAndDragNeverSpins) {
    Load(true);
    Input::FingerDown(0, ScreenOf(Cell(2).transform()));
    Step(60);  // held still for a second
    EXPECT_TRUE(Cell(2).IsInteractive);
    EXPECT_EQ(Count("sound"), 1u);
    Input::FingerMove(0, beside);
    Step();
    Input::FingerMove(0, {beside.x + 200, 480});
    Step(3);
    Input::FingerUp(0, {beside.x + 200, 480});
    Step();
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    EXPECT_EQ(ctrl->_canvasHelp, nullptr);
    EXPECT_TRUE(ctrl->popClicked.empty());
}

TEST_F(PopSpinnerTest, AutoModeTurnsOverAfterTheLastEffectAndIgnoresInputMeanwhile) {
    Load(true);
    const size_t n = ctrl->poppops.size();
    for (size_t i = 0; i + 1 < n; ++i) Tap(ScreenOf(Cell(i).transform()));
    Step(kEffectFrames);
    EXPECT_TRUE(ctrl->canInteractive);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);

    Tap(ScreenOf(Cell(n - 1).transform()));
    // Still animating: no turn yet.
    EXPECT_TRUE(ctrl->canInteractive);
    int frames = 0;
    while (ctrl->canInteractive && frames < 60) {
        Step();
        ++frames;
    }
    ASSERT_FALSE(ctrl->canInteractive);
    EXPECT_GE(frames, 18);  // the effect's 0.35 s ran out first
    for (auto& c : ctrl->poppops) EXPECT_FALSE(c->IsComplete);
    // A press during the turn is ignored.
    Input::FingerDown(0, ScreenOf(Cell(0).transform()));
    Step();
    Input::FingerUp(0, ScreenOf(Cell(0).transform()));
    Step();
    EXPECT_EQ(Count("sound"), n);
    Step(20);
    EXPECT_TRUE(ctrl->canInteractive);
    EXPECT_NEAR(std::fabs(Yaw()), 180.0f, 1e-2f);

    // From the back every cell can be pushed back; then the toy turns home again.
    for (auto& c : ctrl->poppops) Tap(ScreenOf(c->transform()));
    Step(kEffectFrames + 20);
    for (auto& c : ctrl->poppops) EXPECT_FALSE(c->IsInteractive);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-2f);
    EXPECT_EQ(ctrl->number, 1);
}

// A colour button recolours every cell alike; the first button, the rainbow, puts each cell back
// in the colour it started with.
TEST_F(PopSpinnerTest, ColourButtonRecoloursEveryCellAndTheRainbowPutsEachBack) {
    Load(false);
    auto buttons = FindObjectOfType<Canvas>()->gameObject().GetComponentsInChildren<Button>();
    ASSERT_EQ(buttons.size(), 7u);
    std::vector<Color> start;
    for (auto& c : ctrl->poppops) start.push_back(c->_meshRenderer->material()->color());
    buttons[5]->onClick.Invoke();
    const Color want = buttons[5]->GetComponent<Image>()->color;
    for (auto& c : ctrl->poppops) EXPECT_EQ(c->_meshRenderer->material()->color(), want);
    buttons[0]->onClick.Invoke();
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(Cell(i)._meshRenderer->material()->color(), start[i]) << i;
    EXPECT_NE(start.front(), start.back()) << "the start is a rainbow, not one colour";
}

TEST_F(PopSpinnerTest, HitOnACellLayerObjectWithoutPopConCountsAsBesideTheCells) {
    Load(false);
    // A stray collider on the cells' layer right in front of cell 0.
    GameObject& stray = GameObject::Create("Stray");
    stray.layer = Cell(0).gameObject().layer;
    stray.transform().SetPosition(Cell(0).transform().position() + Vector3{0, 0, 2});
    stray.AddComponent<SphereCollider>().SetRadius(0.5f);
    Step();
    Vector2 p = ScreenOf(stray.transform());
    Input::FingerDown(0, p);
    Step();
    Input::FingerMove(0, {p.x + 20, p.y});
    Step();
    Input::FingerUp(0, {p.x + 20, p.y});
    Step();
    EXPECT_FALSE(Cell(0).IsInteractive);
    EXPECT_LT(Yaw(), 0.0f);
    int warnings = 0;
    for (const auto& line : Log::Lines()) warnings += line.text.find("has no PopCon") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace fb::test
