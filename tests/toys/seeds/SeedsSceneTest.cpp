#include <gtest/gtest.h>

#include "engine/jobs/Jobs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/seeds/FruitScript.h"
#include "toys/seeds/Seed.h"
#include "toys/seeds/SeedRemoveController.h"
#include "toys/seeds/SeedsArt.h"
#include "toys/seeds/SeedsScene.h"
#include "toys/seeds/Tool_1_Script.h"
#include "toys/seeds/Tool_2_Script.h"

namespace fb {
namespace {

using Game_5::FruitScript;
using Game_5::Seed;
using Game_5::SeedRemoveController;
using Game_5::Tool_2_Script;
namespace Art = Game_5::SeedsArt;

class SeedsSceneTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        GameObject::DontDestroyOnLoad(model->gameObject());
        SceneManager::SetBuildList({{"Seeds", BuildSeedsScene}});
        SceneManager::LoadScene(0);
        Step(3);
        controller = SeedRemoveController::Instance();
    }
    void TearDown() override {
        Jobs::WaitIdle();
        ShellTest::TearDown();
    }
    SeedRemoveController* controller = nullptr;
};

// The scene as built: one fruit on stage and the others waiting, inactive, each with its seeds
// held under its second child and tagged for the tweezers; the scoop out and the tweezers put
// away; both tools carry a trigger tip tagged "Tool".
TEST_F(SeedsSceneTest, BuildsFruitsWithHeldSeedsAndTwoTaggedTools) {
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->_currentFruit);
    EXPECT_GE(controller->fruits.size(), 2u);
    std::vector<Transform*> all{controller->_currentFruit.get()};
    for (const Ref<Transform>& f : controller->fruits) all.push_back(f.get());
    for (Transform* fruit : all) {
        SCOPED_TRACE(fruit->gameObject().name);
        EXPECT_EQ(fruit->gameObject().activeSelf(), fruit == controller->_currentFruit.get());
        ASSERT_GE(fruit->childCount(), 2);
        const auto seeds = fruit->GetChild(1).gameObject().GetComponentsInChildren<Seed>(true);
        EXPECT_GE(seeds.size(), 12u);
        for (Seed* s : seeds) {
            EXPECT_EQ(s->gameObject().tag, "Item");
            ASSERT_TRUE(s->GetComponent<Rigidbody>());
            EXPECT_TRUE(s->GetComponent<Rigidbody>()->isKinematic());
        }
    }
    FruitScript& onStage = *controller->_currentFruit->GetComponent<FruitScript>();
    EXPECT_EQ(onStage.NumberSeed(), static_cast<int>(onStage.seeds.size()));

    for (const Ref<Transform>& tool : {controller->_trans_Tool_1, controller->_trans_Tool_2}) {
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->gameObject().tag, "Tool");
        auto* tip = tool->GetComponent<BoxCollider>();
        ASSERT_TRUE(tip);
        EXPECT_TRUE(tip->isTrigger());
    }
    EXPECT_EQ(controller->_currentTool, controller->_trans_Tool_1);
    EXPECT_TRUE(controller->_trans_Tool_1->GetComponent<Game_5::Tool_1_Script>());
    EXPECT_FALSE(controller->_trans_Tool_2->gameObject().activeSelf());
}

// The tweezers' closed rotations bring the two jaw tips together; opened, they are apart again.
TEST_F(SeedsSceneTest, ClosedJawsMeetAtTheTip) {
    auto* tweezers = controller->_trans_Tool_2->GetComponent<Tool_2_Script>();
    ASSERT_TRUE(tweezers && tweezers->_right && tweezers->_left);
    auto tipGap = [&] {
        // Each jaw's tip, in world space, from where its mesh puts it below the hinge.
        const Vector3 tip{Art::kJawGap, -Art::kJawLength, 0};
        return (tweezers->_right->TransformPoint(tip) - tweezers->_left->TransformPoint({-tip.x, tip.y, 0}))
            .magnitude();
    };
    const float open = tipGap();
    tweezers->_right->SetLocalEulerAngles(tweezers->_effectVectorRight);
    tweezers->_left->SetLocalEulerAngles(tweezers->_effectVectorLeft);
    EXPECT_LT(tipGap(), 0.1f);
    EXPECT_GT(open, 0.25f);
}

}  // namespace
}  // namespace fb
