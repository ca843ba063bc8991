#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/breakable/ShatterScene.h"
#include "toys/breakable/ShatterStage.h"
#include "toys/breakable/ShatterTool.h"

namespace fb::test {
namespace {

using Breakable::BreakableStand;
using Breakable::ShatterTool;

class ShatterStageTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList({{"Shatter", BuildShatterScene}});
        SceneManager::LoadScene(0);
        MakeManagers();
        Step(40);  // the objects grow in
        for (const char* name : {"Vase Stand", "Crystal Stand", "Box Stand"}) {
            GameObject* stand = nullptr;
            for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
                if (root->name == name) stand = root;
            ASSERT_NE(stand, nullptr) << name;
            stands.push_back(stand->GetComponent<BreakableStand>());
        }
        Trace::ClearCaptured();
    }
    /// The stand's whole object, once it has grown and may break; null otherwise.
    static ShatterTool* Whole(BreakableStand& stand) {
        if (stand.transform().childCount() != 1) return nullptr;
        auto* tool = stand.transform().GetChild(0).gameObject().GetComponent<ShatterTool>();
        if (!tool || !tool->IsFirstGeneration() || tool->GetComponent<Rigidbody>()->isKinematic()) return nullptr;
        return tool;
    }
    static void Tap(Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        Input::FingerDown(0, {s.x, s.y});
    }

    std::vector<BreakableStand*> stands;
};

// A tap shatters the object under it with a sound and a buzz; the pieces stay on the stand and,
// once they have settled, give way to a fresh object of the first generation.
TEST_F(ShatterStageTest, TapShattersAndTheObjectGrowsBack) {
    BreakableStand& vase = *stands[0];
    ShatterTool* whole = Whole(vase);
    ASSERT_NE(whole, nullptr);
    Ref<GameObject> before = &whole->gameObject();
    Tap(whole->Center());
    Step();
    Input::FingerUp(0, {0, 0});
    Step();
    EXPECT_FALSE(before);
    EXPECT_GE(vase.transform().childCount(), 2);
    EXPECT_EQ(Whole(vase), nullptr);
    auto sounds = Trace::OfKind("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 1.0f);
    EXPECT_EQ(Trace::OfKind("vibrate").size(), 1u);
    Step(6 * 60);
    ShatterTool* fresh = Whole(vase);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Vase");
    EXPECT_EQ(fresh->transform().localScale(), Vector3::one());
}

// An object at the last generation no longer breaks: a tap makes it hop, without sound or buzz.
TEST_F(ShatterStageTest, TapOnTheLastGenerationOnlyHops) {
    ShatterTool* tool = Whole(*stands[1]);
    ASSERT_NE(tool, nullptr);
    tool->generation = tool->generationLimit;
    Tap(tool->Center());
    Step();
    Input::FingerUp(0, {0, 0});
    EXPECT_FALSE(tool->gameObject().IsDestroying());
    EXPECT_GT(tool->GetComponent<Rigidbody>()->velocity().y, 1.0f);
    EXPECT_TRUE(Trace::OfKind("sound").empty());
    EXPECT_TRUE(Trace::OfKind("vibrate").empty());
}

// Pieces below the floor height are removed at once; an empty stand grows its object back.
TEST_F(ShatterStageTest, FallenPiecesAreRemovedAndTheStandRenews) {
    BreakableStand& box = *stands[2];
    ShatterTool* whole = Whole(box);
    ASSERT_NE(whole, nullptr);
    box.floorY = 100.0f;
    box.maxWait = 1000.0f;
    whole->Shatter(whole->Center());
    EXPECT_GE(box.transform().childCount(), 2);
    Step();
    EXPECT_EQ(box.transform().childCount(), 0);
    box.floorY = -3.0f;
    Step(30);
    EXPECT_NE(Whole(box), nullptr);
}

// Breaking and renewing over and over leaves as many objects as there were.
TEST_F(ShatterStageTest, FiveHundredShattersLeaveTheObjectCountAsItWas) {
    for (BreakableStand* s : stands) {
        s->maxWait = 0.1f;
        s->growTime = 0.05f;
    }
    const size_t live = ObjectRegistry::LiveCount();
    int shattered = 0;
    for (int frame = 0; shattered < 500 && frame < 20000; ++frame) {
        if (ShatterTool* tool = Whole(*stands[shattered % 3])) {
            tool->Shatter(tool->Center());
            ++shattered;
        }
        Step();
    }
    EXPECT_EQ(shattered, 500);
    for (int frame = 0; frame < 600; ++frame) {
        bool all = true;
        for (BreakableStand* s : stands) all = all && Whole(*s);
        if (all) break;
        Step();
    }
    for (BreakableStand* s : stands) EXPECT_NE(Whole(*s), nullptr);
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
}

}  // namespace
}  // namespace fb::test
