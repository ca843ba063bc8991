// The teeth-care toy: the cases' goals and resets, the tool each case calls in, the tools'
// work, the Next button's cycle, the finish and the sound setting's hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/log/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "support/ShellFixture.h"
#include "toys/teeth/TeethCases.h"
#include "toys/teeth/TeethController.h"
#include "toys/teeth/TeethScene.h"
#include "toys/teeth/ToolBase.h"

namespace fb {
namespace {

using namespace Game_10;

int Sounds(const char* action, const std::string& clip = "") {
    int n = 0;
    for (const auto& e : Trace::OfKind("sound")) n += e["action"] == action && (clip.empty() || e["clip"] == clip);
    return n;
}

// ---- The cases on their own ----

class TeethCaseTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
    }
    // A case object with `count` children tagged "Item", each at its own place and of scale `scale`.
    template <class Case>
    Case& MakeCase(int count, Vector3 scale = Vector3::one(), bool bodies = false) {
        GameObject& go = GameObject::Create("Case");
        go.SetActive(false);
        for (int i = 0; i < count; ++i) {
            GameObject& child = GameObject::Create("Item" + std::to_string(i), &go.transform());
            child.tag = "Item";
            child.transform().SetPosition({static_cast<float>(i), 1.0f, 0.0f});
            child.transform().SetLocalScale(scale);
            if (bodies) child.AddComponent<Rigidbody>().SetIsKinematic(true);
        }
        Case& c = go.AddComponent<Case>();
        go.SetActive(true);  // creation of an inactive case: it takes its objects when first shown
        return c;
    }
    static Transform& Child(Component& c, int i) { return c.transform().GetChild(i); }
};

// Shrink goals test only x, and a scale exactly at the threshold counts as done.
TEST_F(TeethCaseTest, ShrinkGoalsTestTheWidthOnlyAndCountTheThresholdAsDone) {
    struct Row {
        const char* name;
        float threshold;
        std::function<ICaseBase&()> make;
    };
    const Row rows[] = {
        {"Teeth_Case_2", 0.45f, [this]() -> ICaseBase& { return MakeCase<Teeth_Case_2>(3); }},
        {"Teeth_Case_4", 0.3f, [this]() -> ICaseBase& { return MakeCase<Teeth_Case_4>(3); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ICaseBase& c = row.make();
        Component& comp = dynamic_cast<Component&>(c);
        c.OnUpdate();
        EXPECT_FALSE(c.OnComplete());
        for (int i = 0; i < 3; ++i) Child(comp, i).SetLocalScale({row.threshold, 1.0f, 1.0f});
        Child(comp, 2).SetLocalScale({row.threshold + 0.01f, 0.1f, 0.1f});
        c.OnUpdate();
        EXPECT_FALSE(c.OnComplete()) << "the last child is still too wide";
        Child(comp, 2).SetLocalScale({row.threshold, 1.0f, 1.0f});
        c.OnUpdate();
        EXPECT_TRUE(c.OnComplete());
        c.OnReset();
        EXPECT_FALSE(c.OnComplete());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Child(comp, i).localScale(), Vector3::one());
    }
}

// Cases 2 and 4 reset to (1, 1, 1) whatever the children's scales were on creation; case 1
// resets its lumps to their own scales on creation and hides itself.
TEST_F(TeethCaseTest, ResetsGiveBackTheRightScales) {
    Teeth_Case_2& stains = MakeCase<Teeth_Case_2>(2, Vector3{0.8f, 0.8f, 0.8f});
    Child(stains, 0).SetLocalScale({0.2f, 0.2f, 0.2f});
    stains.OnReset();
    EXPECT_EQ(Child(stains, 0).localScale(), Vector3::one());
    EXPECT_EQ(Child(stains, 1).localScale(), Vector3::one());

    GameObject& go = GameObject::Create("Case1");
    go.SetActive(false);
    const Vector3 sizes[] = {{1.0f, 1.0f, 1.0f}, {0.9f, 0.8f, 0.7f}, {1.2f, 1.1f, 1.0f}};
    Ref<Transform> lumps[3];
    for (int i = 0; i < 3; ++i) {
        GameObject& lump = GameObject::Create("Lump", &go.transform());
        lump.transform().SetLocalScale(sizes[i]);
        lumps[i] = &lump.transform();
    }
    Teeth_Case_1& c = go.AddComponentWith<Teeth_Case_1>([&](Teeth_Case_1& k) {
        k._obj_1 = lumps[0];
        k._obj_2 = lumps[1];
        k._obj_3 = lumps[2];
    });
    go.SetActive(true);
    for (auto& lump : lumps) lump->SetLocalScale({0.45f, 2.0f, 2.0f});
    c.OnUpdate();
    EXPECT_TRUE(c.OnComplete());
    c.OnReset();
    EXPECT_FALSE(c.OnComplete());
    EXPECT_FALSE(go.activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lumps[i]->localScale(), sizes[i]);
}

// Case 3 waits until every bit is loose; its reset hangs them still at their places again.
TEST_F(TeethCaseTest, LooseBitsCaseEndsWhenNoneIsHeldAndResetHangsThemBack) {
    Teeth_Case_3& c = MakeCase<Teeth_Case_3>(3, Vector3::one(), true);
    std::vector<Vector3> start;
    for (int i = 0; i < 3; ++i) start.push_back(Child(c, i).position());
    for (int i = 0; i < 2; ++i) Child(c, i).gameObject().GetComponent<Rigidbody>()->SetIsKinematic(false);
    Step(30);
    c.OnUpdate();
    EXPECT_FALSE(c.OnComplete());
    EXPECT_LT(Child(c, 0).position().y, start[0].y - 0.5f) << "a loose bit falls";
    Child(c, 2).gameObject().GetComponent<Rigidbody>()->SetIsKinematic(false);
    c.OnUpdate();
    EXPECT_TRUE(c.OnComplete());
    c.OnReset();
    EXPECT_FALSE(c.OnComplete());
    Step(30);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Child(c, i).gameObject().GetComponent<Rigidbody>()->isKinematic());
        EXPECT_EQ(Child(c, i).position(), start[i]) << "hanging still where it started";
    }
}

// A case whose objects are already done completes on its first update; the empty case never does.
TEST_F(TeethCaseTest, DoneObjectsCompleteAtOnceAndTheEmptyCaseNever) {
    Teeth_Case_4& decay = MakeCase<Teeth_Case_4>(2, Vector3{0.1f, 0.1f, 0.1f});
    decay.OnUpdate();
    EXPECT_TRUE(decay.OnComplete());
    Teeth_Case_5& empty = MakeCase<Teeth_Case_5>(0);
    for (int i = 0; i < 10; ++i) empty.OnUpdate();
    EXPECT_FALSE(empty.OnComplete());
}

// ---- The tools ----

class TeethToolTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        GameObject& holder = GameObject::Create("Tools");
        holder.AddComponent<Rigidbody>().SetIsKinematic(true);
        for (const char* name : {"Tool_Khoan", "Tool_Mai", "Tool_Xi"}) {
            GameObject& tool = GameObject::Create(name, &holder.transform());
            tool.transform().SetPosition(kPark);
            tool.AddComponentWith<SphereCollider>([](SphereCollider& s) {
                s.SetIsTrigger(true);
                s.SetRadius(0.3f);
            });
            tool.AddComponentWith<AudioSource>([](AudioSource& a) {
                a.loop = true;
                a.playOnAwake = false;
            });
            GameObject::Create("Spray", &tool.transform()).AddComponent<ParticleSystem>();
            tool.SetActive(false);
        }
        tools = &holder.AddComponentWith<ToolBase>([](ToolBase& t) {
            t._speedMove = 6.0f;
            t._defaultPos = kPark;
        });
        // A grindable lump and a hanging bit side by side.
        lump = &Item("Lump", {0, 0, 0}, false);
        bit = &Item("Bit", {3, 0, 0}, true);
        Step(2);
    }
    GameObject& Item(const char* name, Vector3 at, bool body) {
        GameObject& go = GameObject::Create(name);
        go.tag = "Item";
        go.transform().SetPosition(at);
        go.AddComponent<SphereCollider>().SetRadius(0.2f);
        if (body) go.AddComponent<Rigidbody>().SetIsKinematic(true);
        return go;
    }
    void Arrive(ToolType type, Vector3 at) {
        tools->OnSetup(type, at, Quaternion::identity());
        Step(32);  // 0.5 s
        ASSERT_TRUE(tools->isInteractive);
    }
    static constexpr Vector3 kPark{0, -20, 0};
    ToolBase* tools = nullptr;
    GameObject* lump = nullptr;
    GameObject* bit = nullptr;
};

// The grinding tools take 0.01 off every axis per physics step, down to 0 and never below, and
// never free a bit; the scraper frees bits as it meets them and grinds nothing.
TEST_F(TeethToolTest, GrindingToolsShrinkAndTheScraperKnocksLoose) {
    const struct {
        ToolType type;
        bool grinds;
    } rows[] = {{ToolType::Tool_Khoan, true}, {ToolType::Tool_Mai, true}, {ToolType::Tool_Xi, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        lump->transform().SetLocalScale(Vector3::one());
        Arrive(row.type, {0, 0, 0});
        EXPECT_EQ(tools->_currentTransTool.value.get(), tools->toolsTran.value[static_cast<int>(row.type)].get());
        const float before = lump->transform().localScale().x;
        Step(15);  // 0.25 s: a dozen or so physics steps
        const Vector3 s = lump->transform().localScale();
        if (row.grinds) {
            EXPECT_LT(s.x, before - 0.1f);
            EXPECT_FLOAT_EQ(s.x, s.y);
            EXPECT_FLOAT_EQ(s.y, s.z);
            Step(240);
            EXPECT_EQ(lump->transform().localScale(), Vector3::zero()) << "ground away, never below zero";
        } else {
            EXPECT_EQ(s, Vector3::one());
        }
        // Over to the bit: ground too by the grinders, knocked loose (and not ground) by the scraper.
        tools->_currentTransTool.value->SetPosition({3, 0, 0});
        Step(10);
        EXPECT_EQ(bit->GetComponent<Rigidbody>()->isKinematic(), row.grinds);
        EXPECT_EQ(bit->transform().localScale().x < 1.0f, row.grinds);
        bit->transform().SetLocalScale(Vector3::one());
        tools->OnComplete();
        Step(32);
        EXPECT_FALSE(tools->_currentTransTool.value);
        bit->GetComponent<Rigidbody>()->SetIsKinematic(true);
        bit->transform().SetPosition({3, 0, 0});
    }
}

// Holding the scraper on a bit does nothing more after the first touch: the bit, hung back up
// while touched, stays hung. A contact begun while the tool flies in does not count either.
TEST_F(TeethToolTest, ScraperActsOnlyWhenAContactBegins) {
    Arrive(ToolType::Tool_Xi, {3, 0, 0});
    Step(5);
    Rigidbody* body = bit->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic()) << "touched before the tool was at work";
    tools->_currentTransTool.value->SetPosition({3, 2, 0});
    Step(3);
    tools->_currentTransTool.value->SetPosition({3, 0, 0});
    Step(3);
    ASSERT_FALSE(body->isKinematic());
    body->SetIsKinematic(true);
    bit->transform().SetPosition({3, 0, 0});
    Step(20);
    EXPECT_TRUE(body->isKinematic());
}

// A tool in flight ignores the finger; at work it follows the finger's movement, from where the
// finger is when it arrives, and stays within reach of where it works.
TEST_F(TeethToolTest, DragMovesTheToolOnlyAtWorkAndWithinReach) {
    tools->OnSetup(ToolType::Tool_Mai, {0, 5, 0}, Quaternion::identity());
    Input::FingerDown(0, {100, 100});
    Step();
    Input::FingerMove(0, {300, 100});
    Step(5);
    Transform& tool = *tools->_currentTransTool.value;
    EXPECT_FALSE(tools->isInteractive);
    Step(30);
    ASSERT_TRUE(tools->isInteractive);
    EXPECT_EQ(tool.position(), (Vector3{0, 5, 0})) << "no jump for the finger moved during the flight";
    Input::FingerMove(0, {310, 100});
    Step();
    // 10 pixels × 6 × 1/60 s.
    EXPECT_NEAR(tool.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(tool.position().y, 5.0f, 1e-4f);
    Input::FingerMove(0, {310, 20});
    Step();
    EXPECT_NEAR(tool.position().y, 5.0f - 1.25f, 1e-4f) << "kept within reach of its work";
    Input::FingerUp(0, {310, 20});
    Step();
    const Vector3 rest = tool.position();
    Step(5);
    EXPECT_EQ(tool.position(), rest);
}

// ---- The whole toy ----

class TeethSceneTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
    }
    void Build() {
        BuildTeethScene(SceneManager::GetActiveScene());
        Step();
        Jobs::WaitIdle();  // workers make the sounds
        Step();
        controller = FindObjectOfType<TeethController>();
        tools = ToolBase::Instance();
        ASSERT_TRUE(controller && tools);
        button = &controller->_tranBtnNext->gameObject();
    }
    GameObject& CaseObject(int i) const { return *controller->_caseBaseObj.value[i]; }
    // Taps Next and waits for the tool to be at work.
    void StartCase() {
        Tap(*button);
        for (int i = 0; i < 200 && !tools->isInteractive; ++i) Step();
        ASSERT_TRUE(tools->isInteractive);
    }
    // Meets the running case's goal as its tool would, and waits for the Next button.
    void MeetGoal() {
        Transform& objects = controller->_currentObj.value->transform();
        for (int i = 0; i < objects.childCount(); ++i) {
            Transform& t = objects.GetChild(i);
            t.SetLocalScale(Vector3::one() * 0.25f);
            if (auto* body = t.gameObject().GetComponent<Rigidbody>()) body->SetIsKinematic(false);
        }
        Step();
        for (int i = 0; i < 200 && !(controller->canNext && button->activeSelf()); ++i) Step();
        ASSERT_TRUE(controller->canNext && button->activeSelf());
    }
    TeethController* controller = nullptr;
    ToolBase* tools = nullptr;
    GameObject* button = nullptr;
};

// Each case flies the camera to its close-up and calls in its tool: the file for the first two,
// the scraper for the loose bits, the drill for the decay. After the fourth the first comes again.
TEST_F(TeethSceneTest, EachCaseCallsItsToolAndTheCycleWraps) {
    Build();
    ASSERT_TRUE(button->activeSelf()) << "the toy waits for Next";
    EXPECT_EQ(controller->_currentBase.value, nullptr);
    const struct {
        ToolType tool;
        const char* caseName;
    } rows[] = {{ToolType::Tool_Mai, "Teeth_Case_1"},
                {ToolType::Tool_Mai, "Teeth_Case_2"},
                {ToolType::Tool_Xi, "Teeth_Case_3"},
                {ToolType::Tool_Khoan, "Teeth_Case_4"},
                {ToolType::Tool_Mai, "Teeth_Case_1"}};
    Transform& camera = controller->_mainCamera->transform();
    const Vector3 overview = camera.position();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caseName);
        StartCase();
        EXPECT_FALSE(button->activeSelf());
        EXPECT_EQ(controller->_currentObj.value->name, row.caseName);
        EXPECT_TRUE(controller->_currentObj.value->activeSelf());
        EXPECT_EQ(tools->_currentTool, row.tool);
        EXPECT_EQ(tools->_currentTransTool.value.get(), tools->toolsTran.value[static_cast<int>(row.tool)].get());
        EXPECT_TRUE(tools->_currentTransTool.value->gameObject().activeSelf());
        EXPECT_GT((camera.position() - overview).magnitude(), 3.0f) << "at the close-up";
        MeetGoal();
        EXPECT_FALSE(controller->_currentObj.value->activeSelf());
        EXPECT_EQ(camera.position(), overview);
        EXPECT_EQ(camera.eulerAngles(), Vector3::zero());
        EXPECT_FALSE(tools->_currentTransTool.value) << "the tool has left";
    }
    EXPECT_EQ(controller->numberCase, 1);
}

// A second press of Next while it spins away does nothing.
TEST_F(TeethSceneTest, PressesDuringTheButtonAnimationAreIgnored) {
    Build();
    controller->OnClickNext();
    EXPECT_FALSE(controller->canNext);
    const size_t tweens = TweenEngine::ActiveCount();
    controller->OnClickNext();
    EXPECT_EQ(TweenEngine::ActiveCount(), tweens);
    Step(35);
    EXPECT_TRUE(CaseObject(0).activeSelf());
    EXPECT_FALSE(button->activeSelf());
    MeetGoal();
    EXPECT_EQ(controller->numberCase, 1);
}

// The finish: the burst plays, and the finish sound with sound on only; the tools' loops stay
// silent while sound is off.
TEST_F(TeethSceneTest, FinishBurstAlwaysAndSoundsOnlyWithSoundOn) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        settings->SetIsSoundOn(sound);
        Build();
        Trace::ClearCaptured();
        const int bursts = controller->_parEffect->playCount();
        StartCase();
        EXPECT_EQ(tools->CurrentAudio()->isPlaying(), sound);
        MeetGoal();
        EXPECT_EQ(controller->_parEffect->playCount(), bursts + 1);
        EXPECT_EQ(Sounds("one_shot", "teeth_finish"), sound ? 1 : 0);
        EXPECT_EQ(Sounds("play"), sound ? 1 : 0);
        for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
            if (root != &settings->gameObject()) GameObject::Destroy(root);
        Step();
    }
}

// The hook follows the setting about to change: off mutes the master volume and pauses the
// working loop, on restores both.
TEST_F(TeethSceneTest, SoundHookSetsTheMasterVolumeAndStopsAndStartsTheLoop) {
    settings->SetIsSoundOn(false);
    Build();
    StartCase();
    AudioSource* loop = tools->CurrentAudio();
    ASSERT_TRUE(loop);
    EXPECT_FALSE(loop->isPlaying()) << "silent while sound is off";
    settings->SetIsSoundOn(true);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(loop->isPlaying());
    settings->SetIsSoundOn(false);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(loop->isPlaying());
    settings->SetIsSoundOn(true);
    EXPECT_TRUE(loop->isPlaying());
    // Between cases there is no loop to start.
    MeetGoal();
    settings->SetIsSoundOn(false);
    settings->SetIsSoundOn(true);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(loop->isPlaying()) << "the departed tool stays quiet";
}

// Dragging over the teeth with the tool does the work: the first case's lumps are filed away.
TEST_F(TeethSceneTest, ScrubbingWithTheFileGrindsTheLumpsAway) {
    Build();
    StartCase();
    auto& first = dynamic_cast<Teeth_Case_1&>(*controller->_currentBase.value);
    Transform& tool = *tools->_currentTransTool.value;
    for (Transform* lump : {first._obj_1.get(), first._obj_2.get(), first._obj_3.get()}) {
        tool.SetPosition({lump->position().x, lump->position().y, tool.position().z});
        for (int i = 0; i < 120 && lump->localScale().x > 0.45f; ++i) Step();
        if (controller->_currentBase.value) {
            EXPECT_LE(lump->localScale().x, 0.45f);
        }
    }
    Step();
    EXPECT_EQ(controller->_currentBase.value, nullptr) << "the case is done";
    EXPECT_EQ(first._obj_1->localScale(), first.lossyScale_1.value) << "and reset for the next round";
}

}  // namespace
}  // namespace fb
