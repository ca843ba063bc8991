#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/pop_it/ColorPopPop.h"
#include "toys/pop_it/PopItScene.h"
#include "toys/pop_it/Poppop.h"
#include "toys/pop_it/PoppopController.h"

namespace fb::test {
namespace {

using Game_2::ColorPopPop;
using Game_2::Poppop;
using Game_2::PoppopController;

// Frames that cover a 0.25 s effect or half turn with room to spare.
constexpr int kEffectFrames = 20;

class PopItTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList({{"Toy", BuildPopItScene}});
        SceneManager::LoadScene(0);
        MakeManagers();
        Step();
        ctrl = PoppopController::Instance();
        ASSERT_NE(ctrl, nullptr);
        cells = ctrl->gameObject().GetComponentsInChildren<Poppop>();
        ASSERT_GE(cells.size(), 20u);
        Trace::ClearCaptured();
    }
    Vector2 ScreenOf(const Transform& t) {
        Vector3 s = Camera::main()->WorldToScreenPoint(t.position());
        return {s.x, s.y};
    }
    void Tap(const Poppop& cell) {
        Vector2 p = ScreenOf(cell.transform());
        Input::FingerDown(0, p);
        Step();
        Input::FingerUp(0, p);
        Step();
    }
    /// What the cells' pick meets through the cell's screen point.
    RaycastHit PickAt(const Poppop& cell) {
        Vector2 p = ScreenOf(cell.transform());
        RaycastHit hit;
        Physics::Raycast(Camera::main()->ScreenPointToRay({p.x, p.y, 0}), hit, ctrl->_rangeCheck, ctrl->_layerCheck);
        return hit;
    }
    float Yaw() { return ctrl->transform().eulerAngles().y; }
    static size_t Count(const char* kind) { return Trace::OfKind(kind).size(); }

    PoppopController* ctrl = nullptr;
    std::vector<Poppop*> cells;
};

TEST_F(PopItTest, CellNamesAreDistinctSoTwoDifferentCellsTurnTheBoard) {
    std::vector<std::string> names;
    for (Poppop* c : cells) names.push_back(c->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());

    // The same name twice counts once; a second, different name starts the turn.
    ctrl->OnReset("A");
    ctrl->OnReset("A");
    EXPECT_EQ(ctrl->listInteractive.size(), 1u);
    Step(kEffectFrames);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    ctrl->OnReset("B");
    EXPECT_TRUE(ctrl->listInteractive.empty());
    EXPECT_EQ(ctrl->number, 2);
    Step(kEffectFrames);
    EXPECT_NEAR(Yaw(), 180.0f, 1e-2f);
    ctrl->OnReset("B");
    ctrl->OnReset("C");
    Step(kEffectFrames);
    EXPECT_NEAR(std::fmod(Yaw(), 360.0f), 0.0f, 1e-2f);
}

TEST_F(PopItTest, HeldPointerPushesOnceAndMeshEndsOnTheMirroredShape) {
    Poppop& cell = *cells[7];
    Input::FingerDown(0, ScreenOf(cell.transform()));
    Step(2 * kEffectFrames);  // animating, then refused by the side test
    Input::FingerUp(0, ScreenOf(cell.transform()));
    Step();
    EXPECT_EQ(Count("sound"), 1u);
    EXPECT_EQ(Count("vibrate"), 1u);
    EXPECT_TRUE(cell.IsInteractive);
    EXPECT_EQ(ctrl->listInteractive, std::vector<std::string>{cell.name()});
    EXPECT_EQ(ctrl->_currentActive.get(), &cell.transform());
    // Dome (z >= numberCheck) mirrored through z = numberMin; the foot stays; the mesh shows it all.
    const auto& rest = cell.originalVertices();
    const auto& shown = cell.mesh.value->vertices();
    size_t moved = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        Vector3 want = rest[i];
        if (rest[i].z >= cell.numberCheck) {
            want.z = 2 * cell.numberMin - rest[i].z;
            ++moved;
        }
        ASSERT_EQ(cell.targetVertices()[i], want) << i;
        ASSERT_EQ(shown[i], want) << i;
    }
    EXPECT_GT(moved, 0u);
    EXPECT_LT(moved, rest.size());

    cell.OnReset();
    EXPECT_FALSE(cell.IsInteractive);
    EXPECT_EQ(cell.mesh.value->vertices(), rest);
}

// A finger held on a middle cell, trembling a pixel or two as a real one does, while the board
// turns under it (the push finishes a second name): the cell is pushed once, and the turn sweeps
// neither other cells nor the pushed one back through the finger's ray.
TEST_F(PopItTest, FingerHeldOnAMiddleCellPushesItOnceWhileTheBoardTurns) {
    Tap(*cells[0]);
    Step(kEffectFrames);
    ASSERT_EQ(ctrl->listInteractive.size(), 1u);
    Trace::ClearCaptured();

    Poppop& middle = *cells[cells.size() / 2];
    Vector2 at = ScreenOf(middle.transform());
    Input::FingerDown(0, at);
    for (int frame = 0; frame < 90; ++frame) {
        Input::FingerMove(0, at + Vector2{frame % 2 ? 2.0f : -2.0f, frame % 3 ? 1.0f : -1.0f});
        Step();
    }
    Input::FingerUp(0, at);
    Step();
    EXPECT_EQ(Count("sound"), 1u);
    EXPECT_TRUE(middle.IsInteractive);
    for (Poppop* c : cells) {
        if (c != &middle && c != cells[0]) {
            EXPECT_FALSE(c->IsInteractive) << c->name();
        }
    }
    EXPECT_EQ(ctrl->number, 2) << "one half turn, the one the push finished";
    EXPECT_NEAR(Yaw(), 180.0f, 1e-2f);
}

// The pick collider hugs the dome the cell shows: the ray meets a resting cell on its dome in
// front of the board and a pushed one on the dome behind it, and nowhere in a deep slab between.
TEST_F(PopItTest, PickColliderSitsOnTheDomeTheCellShows) {
    Poppop& cell = *cells[12];
    float domeTop = -1e9f, domeFoot = 1e9f;
    for (const Vector3& v : cell.originalVertices())
        if (v.z >= cell.numberCheck) {
            domeTop = std::max(domeTop, v.z);
            domeFoot = std::min(domeFoot, v.z);
        }
    for (bool pushed : {false, true}) {
        SCOPED_TRACE(pushed ? "pushed" : "rest");
        if (pushed) {
            cell.OnEnter(nullptr);
            Step(kEffectFrames);
            ASSERT_TRUE(cell.IsInteractive);
        }
        RaycastHit hit = PickAt(cell);
        ASSERT_EQ(hit.gameObject, &cell.gameObject());
        float z = cell.transform().InverseTransformPoint(hit.point).z;
        float lo = pushed ? 2 * cell.numberMin - domeTop : domeFoot;
        float hi = pushed ? 2 * cell.numberMin - domeFoot : domeTop;
        EXPECT_GE(z, lo - 1e-3f);
        EXPECT_LE(z, hi + 1e-3f);
    }
    cell.OnReset();
    Step();
    RaycastHit hit = PickAt(cell);
    ASSERT_EQ(hit.gameObject, &cell.gameObject());
    EXPECT_GE(cell.transform().InverseTransformPoint(hit.point).z, domeFoot - 1e-3f) << "back on the rest dome";
}

// One press drags across three cells and pushes each, once; dragged back over them after the
// board has turned (the first two names turn it, so the side test would let them flip back), it
// leaves them; a new press pushes one back.
TEST_F(PopItTest, ADragPushesEachCellItPassesOncePerPress) {
    std::vector<Poppop*> row(cells.begin() + 5, cells.begin() + 8);
    auto drag = [&](const std::vector<Poppop*>& path) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            Vector2 a = ScreenOf(path[i]->transform()), b = ScreenOf(path[i + 1]->transform());
            for (int k = 1; k <= 3; ++k) {
                Input::FingerMove(0, a + (b - a) * (k / 3.0f));
                Step();
            }
        }
    };
    Input::FingerDown(0, ScreenOf(row[0]->transform()));
    Step();
    drag(row);
    EXPECT_EQ(Count("sound"), 3u);
    for (Poppop* c : row) EXPECT_TRUE(c->IsInteractive) << c->name();
    Step(2 * kEffectFrames);  // the first two finished names turn the board; the finger stays down
    ASSERT_NEAR(Yaw(), 180.0f, 1e-2f);

    std::vector<Poppop*> back(row.rbegin(), row.rend());  // the turned board shows the row mirrored
    drag(back);
    Step(kEffectFrames);
    EXPECT_EQ(Count("sound"), 3u);
    for (Poppop* c : row) EXPECT_TRUE(c->IsInteractive) << c->name();
    Input::FingerUp(0, ScreenOf(row[0]->transform()));
    Step();

    Tap(*row[1]);
    Step(kEffectFrames);
    EXPECT_EQ(Count("sound"), 4u);
    EXPECT_FALSE(row[1]->IsInteractive);
}

TEST_F(PopItTest, BackFacePushesBackOnlyPushedCells) {
    Poppop& a = *cells[0];
    Poppop& b = *cells[1];
    Poppop& c = *cells[2];
    Tap(a);
    Tap(b);
    Step(2 * kEffectFrames);  // both finish: the board shows its back
    ASSERT_NEAR(Yaw(), 180.0f, 1e-2f);
    Trace::ClearCaptured();
    Tap(c);  // resting, seen from its flat side
    Step(kEffectFrames);
    EXPECT_FALSE(c.IsInteractive);
    EXPECT_EQ(Count("sound"), 0u);
    Tap(a);
    Step(kEffectFrames);
    EXPECT_FALSE(a.IsInteractive);
    EXPECT_EQ(a.mesh.value->vertices(), a.originalVertices());
    EXPECT_EQ(Count("sound"), 1u);
}

TEST_F(PopItTest, EmptySpaceAndMissingCellsDoNothing) {
    Input::FingerDown(0, {8, 8});
    Step(10);
    Input::FingerUp(0, {8, 8});
    Step();
    EXPECT_EQ(Count("sound"), 0u);
    EXPECT_EQ(ctrl->_currentActive.get(), nullptr);
    for (Poppop* c : cells) EXPECT_FALSE(c->IsInteractive);

    // Something on the cell layer without a Poppop: skipped, with one line for the whole hold.
    GameObject& stranger = GameObject::Create("Stranger");
    stranger.layer = cells[0]->gameObject().layer;
    stranger.transform().SetPosition({0, -4.5f, 3.0f});
    stranger.AddComponent<BoxCollider>();
    Log::Clear();
    Input::FingerDown(0, ScreenOf(stranger.transform()));
    Step(10);
    EXPECT_EQ(ctrl->_currentActive.get(), &stranger.transform());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(Count("sound"), 0u);
}

TEST_F(PopItTest, SoundAndBuzzFollowTheSettings) {
    struct Case {
        bool sound, vibration;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    size_t i = 10;
    for (const Case& c : cases) {
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        Trace::ClearCaptured();
        Poppop& cell = *cells[i++];
        cell.OnEnter(nullptr);
        Step(kEffectFrames);
        EXPECT_TRUE(cell.IsInteractive);
        EXPECT_EQ(cell.mesh.value->vertices(), cell.targetVertices());
        EXPECT_EQ(Count("sound"), c.sound ? 1u : 0u);
        EXPECT_EQ(Count("vibrate"), c.vibration ? 1u : 0u);
    }
}

TEST_F(PopItTest, SchemeRecoloursSharedMaterialsWithoutDisturbingAnAnimation) {
    Poppop& cell = *cells[3];
    cell.OnEnter(nullptr);
    Step(5);
    GameObject& holder = GameObject::Create("Scheme");
    ColorPopPop& scheme = holder.AddComponentWith<ColorPopPop>([](ColorPopPop& s) {
        s.color_1 = Color::Hex(0x112233);
        s.color_2 = Color::Hex(0x445566);
    });
    ctrl->SelectColor(&scheme);
    ctrl->SelectColor(nullptr);  // ignored
    EXPECT_EQ(ctrl->ma_1->color(), Color::Hex(0x112233));
    EXPECT_EQ(ctrl->ma_2->color(), Color::Hex(0x445566));
    EXPECT_TRUE(cell.isChange);
    Step(kEffectFrames);
    EXPECT_EQ(cell.mesh.value->vertices(), cell.targetVertices());
}

TEST_F(PopItTest, TurnSetsTheAngleAbsolutelyFromAnyStart) {
    ctrl->transform().SetEulerAngles({0, 75, 0});
    ctrl->OnReset("A");
    ctrl->OnReset("B");
    Step();
    EXPECT_LT(Yaw(), 75.0f) << "jumps to the interpolated angle on the first update";
    Step(kEffectFrames);
    EXPECT_NEAR(Yaw(), 180.0f, 1e-2f);
}

}  // namespace
}  // namespace fb::test
