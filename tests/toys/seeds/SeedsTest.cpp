#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "support/ShellFixture.h"
#include "toys/seeds/FruitScript.h"
#include "toys/seeds/Seed.h"
#include "toys/seeds/SeedRemoveController.h"
#include "toys/seeds/SeedsArt.h"
#include "toys/seeds/Tool_2_Script.h"

namespace fb {
namespace {

using Game_5::FruitScript;
using Game_5::Seed;
using Game_5::SeedRemoveController;
using Game_5::Tool_2_Script;

constexpr Vector3 kStage{0, 0, 0};
constexpr Vector3 kLeft{-20, 0, 0};
constexpr Vector3 kRight{20, 0, 0};
// Out of reach of every seed.
constexpr Vector3 kAway{0, 50, 0};

/// Fruits whose seeds sit 1 unit apart along x from the fruit's origin, two tools (trigger boxes
/// tagged "Tool") parked out of reach, and the controller over them.
class SeedsTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
    }

    Transform& MakeFruit(const std::string& name, int seeds, bool onStage) {
        GameObject& root = GameObject::Create(name);
        root.transform().SetPosition(onStage ? kStage : kRight);
        GameObject::Create("Body", &root.transform());
        GameObject& holder = GameObject::Create("Seeds", &root.transform());
        for (int i = 0; i < seeds; ++i) {
            GameObject& s = GameObject::Create(name + "Seed" + std::to_string(i), &holder.transform());
            s.tag = "Item";
            s.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            s.transform().SetLocalEulerAngles({0, 0, 10.0f * i});
            s.AddComponent<SphereCollider>().SetRadius(0.1f);
            s.AddComponent<Rigidbody>().SetIsKinematic(true);
            s.AddComponent<Seed>();
        }
        root.AddComponentWith<FruitScript>([](FruitScript& f) { f._startVector = kStage; });
        root.SetActive(onStage);
        return root.transform();
    }

    GameObject& MakeTool(const char* name, const char* tag = "Tool") {
        GameObject& tool = GameObject::Create(name);
        tool.tag = tag;
        tool.transform().SetPosition(kAway);
        tool.AddComponentWith<BoxCollider>([](BoxCollider& b) {
            b.SetIsTrigger(true);
            b.SetSize({0.3f, 0.3f, 0.3f});
        });
        return tool;
    }

    /// One fruit on stage with `seeds` seeds and `waiting` fruits of 2 seeds off stage.
    void Build(int seeds, int waiting) {
        Transform& first = MakeFruit("Fruit0", seeds, true);
        std::vector<Ref<Transform>> list;
        for (int i = 1; i <= waiting; ++i) list.emplace_back(&MakeFruit("Fruit" + std::to_string(i), 2, false));
        tool1 = &MakeTool("Tool_1");
        tool2 = &MakeTool("Tool_2");
        GameObject& sound = GameObject::Create("Sound");
        AudioSource& source = sound.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        GameObject& go = GameObject::Create("Controller");
        controller = &go.AddComponentWith<SeedRemoveController>([&](SeedRemoveController& c) {
            c._currentFruit = &first;
            c.audioSource = &source;
            c.clipRemove = Synth::Make(Game_5::SeedsArt::kSeedPop);
            c._trans_Tool_1 = &tool1->transform();
            c._trans_Tool_2 = &tool2->transform();
            c._leftVector = kLeft;
            c._rightVector = kRight;
            c.fruits = list;
        });
        Step(2);
    }

    FruitScript& Current() { return *controller->_currentFruit->GetComponent<FruitScript>(); }
    GameObject& ToolInUse() { return controller->_currentTool->gameObject(); }
    /// Puts the tool in use on a world point and lets physics see it.
    void Touch(Vector3 at) {
        controller->_currentTool->SetPosition(at);
        Step(2);
        controller->_currentTool->SetPosition(kAway);
        Step(2);
    }
    /// Touches each seed of the fruit on stage, in order.
    void ClearFruit() {
        const std::vector<Ref<Seed>> seeds = Current().seeds;
        for (const Ref<Seed>& s : seeds) Touch(s->transform().position());
    }
    static int Count(const char* kind, const char* action = nullptr) {
        int n = 0;
        for (const auto& e : Trace::OfKind(kind)) n += !action || e["action"] == action;
        return n;
    }

    SeedRemoveController* controller = nullptr;
    GameObject* tool1 = nullptr;
    GameObject* tool2 = nullptr;
};

TEST_F(SeedsTest, SceneStartsWithTheFirstToolAndCountsTheSeedsOnStage) {
    Build(3, 2);
    EXPECT_EQ(controller->_currentTool.get(), &tool1->transform());
    EXPECT_TRUE(tool1->activeSelf());
    EXPECT_FALSE(tool2->activeSelf());
    EXPECT_EQ(Current().seeds.size(), 3u);
    EXPECT_EQ(Current().NumberSeed(), 3);
    for (const Ref<Seed>& s : Current().seeds) EXPECT_EQ(s->fruitScript.get(), &Current());
}

// Every touched seed drops out once: its body turns dynamic and falls, the count goes down by
// one, and the pop and the buzz follow their own settings. A second touch of a fallen seed, and
// a touch by something that is not a tool, do nothing.
TEST_F(SeedsTest, EachSeedDropsOutOnceWithItsSoundAndBuzzGatedBySettings) {
    const struct { bool sound, vibration; } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sound ? "sound on" : "sound off") + (c.vibration ? ", buzz on" : ", buzz off"));
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        Build(3, 1);
        Trace::ClearCaptured();
        Seed& seed = *Current().seeds[1];
        const Vector3 at = seed.transform().position();

        GameObject& stranger = MakeTool("Finger", "Untagged");
        stranger.transform().SetPosition(at);
        Step(3);
        EXPECT_TRUE(seed.InFruit());
        GameObject::Destroy(&stranger);

        Touch(at);
        EXPECT_FALSE(seed.InFruit());
        EXPECT_EQ(Current().NumberSeed(), 2);
        Step(30);
        EXPECT_LT(seed.transform().position().y, at.y - 0.1f);  // falling
        Touch(at);
        Touch(seed.transform().position());
        EXPECT_EQ(Current().NumberSeed(), 2);
        EXPECT_EQ(Count("sound", "one_shot"), c.sound ? 1 : 0);
        EXPECT_EQ(Count("vibrate"), c.vibration ? 1 : 0);

        for (GameObject* go : {&controller->gameObject(), &controller->_currentFruit->gameObject(), tool1, tool2})
            GameObject::Destroy(go);
        for (const Ref<Transform>& f : controller->fruits) GameObject::Destroy(&f->gameObject());
        Step();
    }
}

// The last seed out sends the fruit to the left over 0.5 s; then it waits, inactive, on the right
// with every seed back in place and held, and the next fruit slides in and counts its seeds.
TEST_F(SeedsTest, LastSeedOutChangesTheFruitAndPutsItsSeedsBack) {
    Build(3, 1);
    const Ref<Transform> old = controller->_currentFruit;
    const Ref<Transform> next = controller->fruits[0];
    std::vector<Vector3> places, angles;
    for (const Ref<Seed>& s : Current().seeds) {
        places.push_back(s->transform().localPosition());
        angles.push_back(s->transform().localEulerAngles());
    }
    ClearFruit();
    EXPECT_EQ(old->GetComponent<FruitScript>()->NumberSeed(), 0);
    EXPECT_TRUE(controller->changing());
    EXPECT_TRUE(controller->fruits.empty());  // the next fruit is out of the list already
    Step(10);
    EXPECT_LT(old->position().x, kStage.x - 1.0f);  // on its way left
    EXPECT_TRUE(old->gameObject().activeSelf());
    Step(30);
    ASSERT_FALSE(controller->changing());
    EXPECT_FALSE(old->gameObject().activeSelf());
    EXPECT_EQ(old->position(), kRight);
    ASSERT_EQ(controller->fruits.size(), 1u);
    EXPECT_EQ(controller->fruits[0], old);
    const auto& seeds = old->GetComponent<FruitScript>()->seeds;
    for (size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_TRUE(seeds[i]->rigid->isKinematic());
        EXPECT_EQ(seeds[i]->transform().localPosition(), places[i]);
        EXPECT_NEAR(Quaternion::Angle(seeds[i]->transform().localRotation(), Quaternion::Euler(angles[i])), 0.0f,
                    0.01f);
    }
    EXPECT_EQ(controller->_currentFruit, next);
    EXPECT_TRUE(next->gameObject().activeSelf());
    EXPECT_EQ(Current().NumberSeed(), 2);
    Step(35);
    EXPECT_EQ(next->position(), kStage);
    // Exactly one tool is out, and it is the one in use.
    EXPECT_TRUE(ToolInUse().activeSelf());
    EXPECT_NE(tool1->activeSelf(), tool2->activeSelf());
}

// The next fruit is drawn before the finished one is put back, so over many changes the same
// fruit never comes twice in a row; every fruit and both tools still come up, the same tool
// sometimes twice running.
TEST_F(SeedsTest, FruitNeverComesTwiceInARowAndBothToolsComeUp) {
    for (const int waiting : {1, 3}) {
        SCOPED_TRACE(std::to_string(waiting) + " waiting");
        Random::InitState(77 + waiting);
        Build(1, waiting);
        std::map<Transform*, int> seen;
        std::set<Transform*> tools;
        int sameToolTwice = 0;
        for (int change = 0; change < 60; ++change) {
            Transform* before = controller->_currentFruit.get();
            Transform* toolBefore = controller->_currentTool.get();
            ClearFruit();
            Step(40);
            ASSERT_FALSE(controller->changing());
            Transform* after = controller->_currentFruit.get();
            ASSERT_NE(after, nullptr);
            EXPECT_NE(after, before) << "change " << change;
            EXPECT_EQ(controller->fruits.size(), static_cast<size_t>(waiting));
            ++seen[after];
            tools.insert(controller->_currentTool.get());
            sameToolTwice += controller->_currentTool.get() == toolBefore;
            Step(35);  // the new fruit on stage
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(waiting + 1));
        EXPECT_EQ(tools.size(), 2u);
        EXPECT_GT(sameToolTwice, 0);
        for (GameObject* go : {&controller->gameObject(), &controller->_currentFruit->gameObject(), tool1, tool2})
            GameObject::Destroy(go);
        for (const Ref<Transform>& f : controller->fruits) GameObject::Destroy(&f->gameObject());
        Step();
    }
}

// A change asked for while the old fruit is still sliding out is ignored: the waiting list keeps
// its fruit, so the stage never runs empty. With no fruit waiting a change logs and stays put.
TEST_F(SeedsTest, ChangeWhileChangingIsIgnoredAndNoWaitingFruitIsLogged) {
    Build(1, 1);
    ClearFruit();
    ASSERT_TRUE(controller->changing());
    controller->OnReset();
    Current().SetNumberSeed(-1);  // a stray count below zero
    EXPECT_TRUE(controller->fruits.empty());
    Step(40);
    ASSERT_EQ(controller->fruits.size(), 1u);
    EXPECT_TRUE(controller->_currentFruit->gameObject().activeSelf());

    controller->fruits.clear();
    const Ref<Transform> stays = controller->_currentFruit;
    Log::Clear();
    controller->OnReset();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_FALSE(controller->changing());
    EXPECT_EQ(controller->_currentFruit, stays);
}

// A seed touched while its finished fruit slides out (all its seeds are out by then) changes nothing.
TEST_F(SeedsTest, SeedsTouchedDuringTheSlideDoNotCount) {
    Build(2, 1);
    ClearFruit();
    ASSERT_TRUE(controller->changing());
    FruitScript& leaving = *controller->_currentFruit->GetComponent<FruitScript>();
    for (const Ref<Seed>& s : leaving.seeds) Touch(s->transform().position());
    EXPECT_EQ(leaving.NumberSeed(), 0);
    EXPECT_EQ(controller->fruits.size(), 0u);
    Step(40);
    EXPECT_EQ(controller->fruits.size(), 1u);
}

// The tool follows the finger: a press only takes the position; a drag moves the tool by the
// finger's movement at the tool's depth (it stays under the finger), kept inside its area; a
// release stops it.
TEST_F(SeedsTest, ToolFollowsTheFingerAtItsDepthInsideItsArea) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    Build(1, 1);
    controller->toolMin = {-3, -3, 0};
    controller->toolMax = {3, 3, 0};
    Transform& tool = *controller->_currentTool;
    tool.SetPosition({0, 0, -0.1f});
    Camera& camera = *cam.GetComponent<Camera>();
    const Vector3 start = camera.WorldToScreenPoint(tool.position());
    const Vector2 down{start.x + 40, start.y - 30};
    Input::FingerDown(0, down);
    Step();
    EXPECT_EQ(tool.position(), (Vector3{0, 0, -0.1f}));
    Input::FingerMove(0, {down.x + 25, down.y + 10});
    Step();
    Input::FingerMove(0, {down.x + 60, down.y + 45});
    Step();
    const Vector3 now = camera.WorldToScreenPoint(tool.position());
    EXPECT_NEAR(now.x - start.x, 60.0f, 0.5f);
    EXPECT_NEAR(now.y - start.y, 45.0f, 0.5f);
    EXPECT_FLOAT_EQ(tool.position().z, -0.1f);
    // Far past the area's corner: held at its edge.
    Input::FingerMove(0, {down.x + 5000, down.y - 5000});
    Step();
    EXPECT_FLOAT_EQ(tool.position().x, 3.0f);
    EXPECT_FLOAT_EQ(tool.position().y, -3.0f);
    Input::FingerUp(0, {down.x + 5000, down.y - 5000});
    Step();
    Input::FingerMove(0, {down.x, down.y});
    Step();
    EXPECT_FLOAT_EQ(tool.position().x, 3.0f);
}

/// The tweezers alone: jaws that turn about z, the snap click on a source of their own.
class TweezersTest : public SeedsTest {
protected:
    void SetUp() override {
        SeedsTest::SetUp();
        GameObject& root = MakeTool("Tweezers");
        root.transform().SetPosition({0, 0, 0});
        right = &GameObject::Create("Right", &root.transform()).transform();
        left = &GameObject::Create("Left", &root.transform()).transform();
        AudioSource& source = root.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        tweezers = &root.AddComponentWith<Tool_2_Script>([&](Tool_2_Script& t) {
            t._right = right;
            t._left = left;
            t._effectVectorRight = {0, 0, -4};
            t._effectVectorLeft = {0, 0, 4};
            t.audioSource = &source;
            t.clipSnap = Synth::Make(Game_5::SeedsArt::kJawSnap);
        });
        Step();
    }
    GameObject& Put(const char* tag) {
        GameObject& item = GameObject::Create(tag);
        item.tag = tag;
        item.AddComponent<SphereCollider>().SetRadius(0.1f);
        return item;
    }
    float Angle(Transform* jaw) { return Quaternion::Angle(jaw->localRotation(), Quaternion::identity()); }

    Tool_2_Script* tweezers = nullptr;
    Transform* right = nullptr;
    Transform* left = nullptr;
};

// Touching an "Item" shuts both jaws in 0.1 s and opens them in the next 0.1 s; a second item
// met before the left jaw is open again starts no snap; the click asks the sound setting.
TEST_F(TweezersTest, SnapShutsAndOpensTheJawsOnceAtATime) {
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        settings->SetIsSoundOn(sound);
        Trace::ClearCaptured();
        GameObject& first = Put("Item");
        Step();  // the contact begins in this frame's physics step
        ASSERT_TRUE(tweezers->isChange);
        float widest = 0.0f;
        int openedAt = -1;
        Ref<GameObject> second;
        for (int frame = 1; frame <= 24; ++frame) {
            if (frame == 4) second = &Put("Item");  // met while the jaws are shutting
            Step();
            widest = std::max(widest, std::max(Angle(right), Angle(left)));
            if (openedAt < 0 && !tweezers->isChange) openedAt = frame;
        }
        EXPECT_NEAR(widest, 4.0f, 0.05f);  // fully shut on the way
        // Open again after 0.2 s (12 frames), give or take the frame the snap began in.
        EXPECT_GE(openedAt, 11);
        EXPECT_LE(openedAt, 13);
        EXPECT_NEAR(Angle(right), 0.0f, 0.01f);
        EXPECT_NEAR(Angle(left), 0.0f, 0.01f);
        EXPECT_FALSE(tweezers->isChange);
        EXPECT_EQ(Count("sound", "one_shot"), sound ? 1 : 0);
        GameObject::Destroy(second.get());
        GameObject::Destroy(&first);
        Step(2);
    }
}

TEST_F(TweezersTest, OnlyItemsMakeTheJawsSnap) {
    GameObject& other = Put("Untagged");
    Step(3);
    EXPECT_FALSE(tweezers->isChange);
    EXPECT_EQ(Angle(right), 0.0f);
    other.tag = "Item";  // a contact that already began does not begin again
    Step(3);
    EXPECT_FALSE(tweezers->isChange);
}

}  // namespace
}  // namespace fb
