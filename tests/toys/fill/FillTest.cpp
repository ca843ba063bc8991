#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "support/ShellFixture.h"
#include "toys/fill/FillAllScript.h"
#include "toys/fill/FillArt.h"
#include "toys/fill/FillInstance.h"
#include "toys/fill/FillScene.h"

namespace fb {
namespace {

using Game_14::FillAllScript;
using Game_14::FillInstance;

int Clicks() {
    int n = 0;
    for (const auto& e : Trace::OfKind("sound")) n += e["action"] == "one_shot";
    return n;
}

// The toy's own scene, with the settings in place.
class FillTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        BuildFillScene(SceneManager::GetActiveScene());
        Step();
        for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
            if (auto* s = root->GetComponent<FillAllScript>()) script = s;
        ASSERT_NE(script, nullptr);
        ASSERT_NE(script->_currentFill, nullptr);
    }
    FillInstance& shape() { return *script->_currentFill; }
    std::vector<Transform*> Blocks() {
        std::vector<Transform*> out;
        for (Transform* t : shape().transChild)
            if (t->gameObject().name == "Main") out.push_back(t);
        return out;
    }
    Vector2 OnScreen(const Transform& t) {
        Vector3 p = Camera::main()->WorldToScreenPoint(t.position());
        return {p.x, p.y};
    }
    int Pressed() {
        int n = 0;
        for (Transform* t : Blocks()) n += !t->GetComponent<BoxCollider>()->enabled();
        return n;
    }

    FillAllScript* script = nullptr;
};

TEST_F(FillTest, EveryShapeIsMadeOfBlocksOnAPlate) {
    ASSERT_EQ(script->_fillInstances.size(), Game_14::FillArt::Shapes().size());
    for (FillInstance* s : script->_fillInstances) {
        SCOPED_TRACE(s->gameObject().name);
        EXPECT_GE(s->numberMain, 40);
        EXPECT_EQ(s->currentNumber, s->numberMain);
        EXPECT_EQ(s->gameObject().activeSelf(), s == script->_currentFill);
        EXPECT_EQ(s->transChild.size(), static_cast<size_t>(s->numberMain) + 1);  // and the plate
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(FillTest, ASweepPressesEachBlockItCrossesOncePerFrameWithAClick) {
    std::vector<Transform*> blocks = Blocks();
    // Along one row of the shape: blocks of the same depth, left to right.
    std::vector<Transform*> row;
    const float z = blocks[blocks.size() / 2]->localPosition().z;
    for (Transform* b : blocks)
        if (std::fabs(b->localPosition().z - z) < 1e-4f) row.push_back(b);
    ASSERT_GE(row.size(), 4u);
    std::sort(row.begin(), row.end(), [](Transform* a, Transform* b) { return a->localPosition().x < b->localPosition().x; });
    Input::FingerDown(0, OnScreen(*row[0]));
    Step();
    for (size_t i = 1; i < 4; ++i) {
        Input::FingerMove(0, OnScreen(*row[i]));
        Step();
    }
    // Held still on the last one: it is pressed, the finger does not press it again.
    Step(3);
    Input::FingerUp(0, OnScreen(*row[3]));
    Step(10);
    EXPECT_EQ(Pressed(), 4);
    EXPECT_EQ(shape().currentNumber, shape().numberMain - 4);
    EXPECT_EQ(Clicks(), 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(row[i]->localPosition().y, -0.0112f, 1e-5f);
    EXPECT_NEAR(row[4 % row.size()]->localPosition().y, row.size() > 4 ? 0.0f : -0.0112f, 1e-5f);
}

TEST_F(FillTest, TheLastBlockSwapsTheShapeOnceAndAShapeComesBackRestored) {
    settings->SetIsSoundOn(false);
    FillInstance* first = &shape();
    std::vector<Transform*> blocks = Blocks();
    // Press all but one by hand (as the toy does), then the last one with the finger.
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
        Input::FingerDown(0, OnScreen(*blocks[i]));
        Step();
        Input::FingerUp(0, OnScreen(*blocks[i]));
        Step();
    }
    ASSERT_EQ(first->currentNumber, 1);
    EXPECT_EQ(Clicks(), 0) << "sound is off";
    Input::FingerDown(0, OnScreen(*blocks.back()));
    Step();
    Input::FingerUp(0, OnScreen(*blocks.back()));
    Step(12);
    // The old shape is hidden and whole again; the new one (maybe the same) is shown and whole.
    EXPECT_EQ(first->currentNumber, first->numberMain);
    for (Transform* b : first->transChild) EXPECT_TRUE(b->GetComponent<BoxCollider>()->enabled());
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_NEAR(blocks[i]->localPosition().y, 0.0f, 1e-5f) << i;
    ASSERT_NE(script->_currentFill, nullptr);
    EXPECT_TRUE(script->_currentFill->gameObject().activeSelf());
    EXPECT_EQ(script->_currentFill->currentNumber, script->_currentFill->numberMain);
    int shown = 0;
    for (FillInstance* s : script->_fillInstances) shown += s->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
}

TEST_F(FillTest, ThePlateBetweenBlocksDoesNothingAndAShapeWithoutBlocksEndsAtOnce) {
    // The plate is tagged "Item": a press on it neither clicks nor counts.
    Transform* plate = shape().transChild.front();
    ASSERT_EQ(plate->gameObject().tag, "Item");
    const int before = shape().currentNumber;
    // A point of the plate clear of blocks: its outer rim.
    Vector3 rim = plate->GetComponent<BoxCollider>()->bounds().min();
    Input::FingerDown(0, [&] {
        Vector3 p = Camera::main()->WorldToScreenPoint({rim.x + 0.05f, rim.y, rim.z + 0.05f});
        return Vector2{p.x, p.y};
    }());
    Step(3);
    Input::FingerUp(0, {0, 0});
    Step();
    EXPECT_EQ(shape().currentNumber, before);
    EXPECT_EQ(Clicks(), 0);

    // A shape with no block named "Main" finishes on its first press: 0 goes to -1.
    GameObject& odd = GameObject::Create("Odd");
    GameObject& piece = GameObject::Create("Piece", &odd.transform());
    piece.layer = script->_currentFill->transChild[1]->gameObject().layer;
    piece.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    FillInstance& oddShape = odd.AddComponent<FillInstance>();
    EXPECT_EQ(oddShape.numberMain, 0);
    script->_currentFill->gameObject().SetActive(false);
    script->_currentFill = &oddShape;
    script->_fillInstances = {&oddShape};
    Step();
    Input::FingerDown(0, [&] {
        Vector3 p = Camera::main()->WorldToScreenPoint(piece.transform().position());
        return Vector2{p.x, p.y};
    }());
    Step();
    Input::FingerUp(0, {0, 0});
    Step();
    // Finished and drawn again (the only shape): back whole at once.
    EXPECT_EQ(oddShape.currentNumber, 0);
    EXPECT_TRUE(piece.GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(odd.activeSelf());
}

}  // namespace
}  // namespace fb
