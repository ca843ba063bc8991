#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/ShellFixture.h"
#include "toys/breakable/ShatterTool.h"
#include "toys/candy/Candy.h"
#include "toys/candy/CandyScene.h"
#include "toys/candy/CrushingController.h"
#include "toys/candy/HammerController.h"
#include "toys/candy/PestleController.h"

namespace fb {
namespace {

using Game_15::Candy;
using Game_15::CrushingController;
using Game_15::HammerController;
using Game_15::ITool;
using Game_15::PestleController;

constexpr float kDt = 1.0f / 60.0f;

/// The candy scene as it ships, under the settings managers.
class CandyTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        BuildCandyScene(SceneManager::GetActiveScene());
        controller = CrushingController::Instance();
        ASSERT_TRUE(controller);
        Step();  // Start: the first tool and the first candies
        Jobs::WaitIdle();
        Step();
    }

    HammerController& Hammer() const { return *controller->tools[0]->GetComponent<HammerController>(); }
    PestleController& Pestle() const { return *controller->tools[1]->GetComponent<PestleController>(); }

    /// The candies and pieces of the turn that are not on their way out.
    std::vector<GameObject*> Items() const {
        std::vector<GameObject*> out;
        Transform& parent = *controller->candyParent;
        for (int i = 0; i < parent.childCount(); ++i) {
            GameObject& go = parent.GetChild(i).gameObject();
            if (!go.IsDestroying() && go.GetComponent<Candy>()) out.push_back(&go);
        }
        return out;
    }
    std::vector<GameObject*> Whole() const {
        std::vector<GameObject*> out;
        for (GameObject* go : Items())
            if (go->name.find("(Clone)(Clone)") == std::string::npos) out.push_back(go);
        return out;
    }
    /// A loose object tagged "Item" whose name marks it as a piece, away from everything.
    GameObject& Piece() {
        GameObject& go = GameObject::Create("CandyBall(Clone)(Clone)");
        go.tag = "Item";
        go.transform().SetPosition({30, 5, 30});
        go.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        return go;
    }
    static int Sounds(const std::string& prefix) {
        int n = 0;
        for (const auto& e : Trace::OfKind("sound"))
            n += e["action"] == "one_shot" && e["clip"].get<std::string>().rfind(prefix, 0) == 0;
        return n;
    }
    static int Buzzes() { return static_cast<int>(Trace::OfKind("vibrate").size()); }
    /// Makes `tool` the tool of the turn, striking.
    void Use(ITool& tool) {
        if (controller->_currentTools) controller->_currentTools->OnExit();
        controller->_currentTools = &tool;
        tool.OnSetUp();
    }

    CrushingController* controller = nullptr;
};

// Every turn lays out 3 or 4 candies (both happen, never 5) at random places of the drop area,
// clones of the templates under the candy parent; the count matches what lies there.
TEST_F(CandyTest, ATurnHasThreeOrFourCandiesInTheDropArea) {
    std::set<int> counts;
    for (int turn = 0; turn < 24; ++turn) {
        for (GameObject* go : Items()) GameObject::Destroy(go);
        Step();
        controller->SetUpCandy();
        const std::vector<GameObject*> candies = Items();
        ASSERT_EQ(static_cast<int>(candies.size()), controller->NumberTotal());
        counts.insert(controller->NumberTotal());
        for (GameObject* go : candies) {
            SCOPED_TRACE(go->name);
            EXPECT_TRUE(go->activeSelf());
            EXPECT_EQ(go->tag, "Item");
            EXPECT_EQ(go->name.find("(Clone)"), go->name.size() - 7);
            const Vector3 p = go->transform().position();
            EXPECT_GE(p.x, -5.0f);
            EXPECT_LE(p.x, 5.0f);
            EXPECT_GE(p.y, 3.0f);
            EXPECT_LE(p.y, 5.0f);
            EXPECT_GE(p.z, -15.0f);
            EXPECT_LE(p.z, 1.0f);
        }
    }
    EXPECT_EQ(counts, (std::set<int>{3, 4}));
}

// Whatever the drag, a tool stays within x [-8, 8] and its own z range; its height never changes.
TEST_F(CandyTest, DragMovesTheToolWithinItsBounds) {
    struct Case {
        const char* tool;
        Vector3 step;
        Vector3 expected;
    } cases[] = {
        {"hammer", {100, 0, 0}, {8, 0, -16}},         {"hammer", {-100, 0, 0}, {-8, 0, -16}},
        {"hammer", {0, 100, 0}, {0, 0, -7}},          {"hammer", {0, -100, 0}, {0, 0, -28}},
        {"hammer", {1.5f, -2.0f, 0}, {1.5f, 0, -18}}, {"pestle", {0, 100, 0}, {0, 0, 2}},
        {"pestle", {0, -100, 0}, {0, 0, -20}},        {"pestle", {-100, 3, 0}, {-8, 0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " by " + std::to_string(c.step.x) + ", " + std::to_string(c.step.y));
        ITool& tool = c.tool == std::string("hammer") ? static_cast<ITool&>(Hammer()) : Pestle();
        Transform& t = tool.transform();
        const float y = t.position().y;
        t.SetPosition({0, y, c.tool == std::string("hammer") ? -16.0f : -6.0f});
        tool.OnMove(c.step);
        EXPECT_NEAR(t.position().x, c.expected.x, 1e-4f);
        EXPECT_FLOAT_EQ(t.position().y, y);
        EXPECT_NEAR(t.position().z, c.expected.z, 1e-4f);
    }
}

// A press only notes the pointer; a held pointer moves the tool by (previous - current) ×
// speedMove × the nominal frame time, screen x along world x and screen y along world z, so the tool follows
// the finger on this camera, however long the frame took. The Next panel under the finger changes
// nothing.
TEST_F(CandyTest, HeldPointerDragsTheToolOppositeToItsScreenMovement) {
    ITool& tool = *controller->_currentTools;
    const Vector3 start = tool.transform().position();
    const Vector2 panel = controller->canvasGroup->GetComponent<RectTransform>()->screenRect().center();
    Input::FingerDown(0, panel);
    Step();
    EXPECT_EQ(tool.transform().position(), start);
    Input::FingerMove(0, panel + Vector2{30, 20});
    Step();
    const float k = controller->speedMove * kDt;
    EXPECT_NEAR(tool.transform().position().x, start.x - 30 * k, 1e-4f);
    EXPECT_NEAR(tool.transform().position().z, start.z - 20 * k, 1e-4f);
    // A slow frame moves the tool no further than the finger went.
    const Vector3 before = tool.transform().position();
    Input::FingerMove(0, panel + Vector2{40, 20});
    Engine::Frame(0.1);
    EXPECT_NEAR(tool.transform().position().x, before.x - 10 * k, 1e-4f);
    Input::FingerUp(0, panel + Vector2{40, 20});
    Step();
    const Vector3 released = tool.transform().position();
    Step(5);
    EXPECT_EQ(tool.transform().position(), released);
}

// Contacts count only during a down stroke and only with "Item"s; a whole candy counts once with
// the crack and a buzz; a piece is shattered further without counting, cracking or buzzing.
TEST_F(CandyTest, OnlyWholeCandyMetOnTheWayDownCounts) {
    HammerController& hammer = Hammer();
    Use(hammer);
    controller->numberTotal = 3;
    GameObject& plain = Piece();
    plain.tag = "Untagged";
    plain.name = "Crate";
    GameObject& piece = Piece();
    bool shattered = false;
    piece.AddComponent<Candy>().OnMessage("Shatter", [&](const std::any&) { shattered = true; });
    std::vector<GameObject*> whole = Whole();
    ASSERT_FALSE(whole.empty());
    Collider& candy = *whole[0]->GetComponent<Collider>();
    const Ref<GameObject> struck(whole[0]);
    const int itemsBefore = static_cast<int>(Items().size());

    struct Case {
        const char* what;
        bool interactive;
        Collider* other;
        int count, cracks, buzzes;
    } cases[] = {
        {"whole candy on the way up", false, &candy, 3, 0, 0},
        {"untagged object on the way down", true, plain.GetComponent<Collider>(), 3, 0, 0},
        {"piece on the way down", true, piece.GetComponent<Collider>(), 3, 0, 0},
        {"whole candy on the way down", true, &candy, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace::ClearCaptured();
        hammer.isInteractive = c.interactive;
        hammer.OnTriggerEnter(*c.other);
        EXPECT_EQ(controller->NumberTotal(), c.count);
        EXPECT_EQ(Sounds("candy_crack"), c.cracks);
        EXPECT_EQ(Buzzes(), c.buzzes);
        EXPECT_TRUE(hammer.isPlay);
    }
    EXPECT_TRUE(shattered);
    Step();
    EXPECT_FALSE(struck) << "the struck candy was replaced by its pieces";
    EXPECT_GT(static_cast<int>(Items().size()), itemsBefore);
}

// Sound and vibration off: a whole candy still counts, silently and without a buzz.
TEST_F(CandyTest, SettingsOffKeepTheCountButSilenceTheCrack) {
    settings->SetIsSoundOn(false);
    settings->SetIsVibration(false);
    Trace::ClearCaptured();
    PestleController& pestle = Pestle();
    Use(pestle);
    const int before = controller->NumberTotal();
    pestle.isInteractive = true;
    pestle.OnTriggerEnter(*Whole()[0]->GetComponent<Collider>());
    EXPECT_EQ(controller->NumberTotal(), before - 1);
    Step(60);
    EXPECT_EQ(Trace::OfKind("sound").size(), 0u);
    EXPECT_EQ(Buzzes(), 0);
}

// One stroke meeting the last two candies counts both; the tool finishes that stroke and stops,
// and the Next panel fades in over 0.5 s, taking presses only once it has.
TEST_F(CandyTest, TheLastCandyStopsTheToolAndShowsNext) {
    for (ITool* tool : {static_cast<ITool*>(&Hammer()), static_cast<ITool*>(&Pestle())}) {
        SCOPED_TRACE(tool->name());
        Use(*tool);
        controller->numberTotal = 2;
        controller->canvasGroup->alpha = 0.0f;
        controller->canvasGroup->interactable = false;
        std::vector<GameObject*> whole = Whole();
        ASSERT_GE(whole.size(), 2u);
        auto* hammer = dynamic_cast<HammerController*>(tool);
        auto* pestle = dynamic_cast<PestleController*>(tool);
        bool& interactive = hammer ? hammer->isInteractive : pestle->isInteractive;
        bool& playing = hammer ? hammer->isPlay : pestle->isPlay;
        Step(3);
        ASSERT_TRUE(interactive) << "a stroke is on its way down";
        tool->OnTriggerEnter(*whole[0]->GetComponent<Collider>());
        EXPECT_TRUE(playing);
        tool->OnTriggerEnter(*whole[1]->GetComponent<Collider>());
        EXPECT_FALSE(playing);
        EXPECT_EQ(controller->NumberTotal(), 0);
        Step(15);
        EXPECT_GT(controller->canvasGroup->alpha, 0.0f);
        EXPECT_LT(controller->canvasGroup->alpha, 1.0f);
        EXPECT_FALSE(controller->canvasGroup->interactable);
        Step(30);
        EXPECT_FLOAT_EQ(controller->canvasGroup->alpha, 1.0f);
        EXPECT_TRUE(controller->canvasGroup->interactable);
        // The stroke ended and no other began.
        int down = 0;
        for (int i = 0; i < 90; ++i) {
            Step();
            down += interactive;
        }
        EXPECT_EQ(down, 0);
        for (GameObject* go : Items()) GameObject::Destroy(go);
        controller->SetUpCandy();
        Step();
    }
}

// Next (pressed on screen once the panel shows): the candies and pieces go at once, the panel
// stops taking presses and fades out, and then a new turn starts with a striking tool and 3 or
// 4 fresh candies. Pressed while hidden, it does nothing.
TEST_F(CandyTest, NextClearsTheBoardAndStartsANewTurn) {
    GameObject& next = controller->canvasGroup->transform().GetChild(0).gameObject();
    ASSERT_TRUE(next.GetComponent<Button>());
    const size_t before = Items().size();
    Tap(next);
    EXPECT_EQ(Items().size(), before) << "a hidden panel takes no press";

    controller->SetNumberTotal(0);
    Step(35);
    ASSERT_TRUE(controller->canvasGroup->interactable);
    GameObject& piece = GameObject::Create("Gumdrop(Clone)(Clone)", controller->candyParent.get());
    piece.AddComponent<Candy>();
    Tap(next);
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(controller->canvasGroup->interactable);
    Step(32);
    EXPECT_FLOAT_EQ(controller->canvasGroup->alpha, 0.0f);
    const std::vector<GameObject*> fresh = Items();
    EXPECT_EQ(static_cast<int>(fresh.size()), controller->NumberTotal());
    EXPECT_GE(fresh.size(), 3u);
    EXPECT_LE(fresh.size(), 4u);
    ASSERT_TRUE(controller->_currentTools);
    EXPECT_TRUE(controller->_currentTools->gameObject().activeSelf());
    int active = 0;
    for (const auto& t : controller->tools) active += t->activeSelf();
    EXPECT_EQ(active, 1) << "only the new turn's tool is out";
}

// In play: a tool left over the candies breaks them as they land. Each whole candy counts once,
// its pieces (named as clones of clones, the same parent) never change the count, and the last
// break brings the Next panel.
TEST_F(CandyTest, StrokesBreakTheCandiesIntoPiecesThatDoNotCount) {
    Use(Pestle());
    int frames = 0;
    // Walk the pestle over each whole candy in turn until none is left.
    while (controller->NumberTotal() > 0 && frames < 60 * 40) {
        std::vector<GameObject*> whole = Whole();
        if (!whole.empty()) {
            const Vector3 p = whole[0]->transform().position();
            Pestle().transform().SetPosition({p.x, 0, p.z});
        }
        Step();
        ++frames;
        ASSERT_EQ(controller->NumberTotal(), static_cast<int>(Whole().size())) << "at frame " << frames;
    }
    EXPECT_EQ(controller->NumberTotal(), 0);
    const std::vector<GameObject*> pieces = Items();
    EXPECT_GT(pieces.size(), 4u);
    for (GameObject* go : pieces) EXPECT_NE(go->name.find("(Clone)(Clone)"), std::string::npos) << go->name;
    // Strokes on the pieces (the tool set going again) break them further; the count stays.
    const int before = static_cast<int>(pieces.size());
    Use(Pestle());
    for (int i = 0; i < 60 * 3; ++i) {
        Pestle().transform().SetPosition({pieces[0]->transform().position().x, 0, -6});
        Step();
    }
    EXPECT_EQ(controller->NumberTotal(), 0);
    EXPECT_GE(static_cast<int>(Items().size()), before);
    Step(30);
    EXPECT_TRUE(controller->canvasGroup->interactable);
}

// A lollipop's stick and a wrapped sweet's twists come off as the candy first breaks: loose bodies
// under the candy parent, untagged so they never count; the pieces carry no copy of them.
TEST_F(CandyTest, TrimsComeOffAsLooseBodiesWhenACandyBreaks) {
    controller->_currentTools->OnExit();
    for (int i = 0; i < controller->candyParent->childCount(); ++i)
        GameObject::Destroy(&controller->candyParent->GetChild(i).gameObject());
    Step();
    for (const char* name : {"Lollipop", "WrappedSweet"}) {
        SCOPED_TRACE(name);
        GameObject* prefab = nullptr;
        for (const auto& p : controller->_candyPrefabs)
            if (p->name == name) prefab = p.get();
        ASSERT_TRUE(prefab);
        const int trims = prefab->transform().childCount();
        ASSERT_GT(trims, 0);
        GameObject& candy = GameObject::Instantiate(*prefab, controller->candyParent.get());
        candy.transform().SetPosition({0, 0.6f, -5});
        candy.SetActive(true);
        Step();
        const int before = controller->candyParent->childCount();
        candy.SendMessage("Shatter", candy.transform().position());
        Step();
        int loose = 0;
        for (int i = 0; i < controller->candyParent->childCount(); ++i) {
            GameObject& go = controller->candyParent->GetChild(i).gameObject();
            if (go.GetComponent<Candy>()) {
                EXPECT_EQ(go.transform().childCount(), 0) << go.name;
                continue;
            }
            ++loose;
            EXPECT_NE(go.tag, "Item");
            auto* body = go.GetComponent<Rigidbody>();
            ASSERT_TRUE(body) << go.name;
            EXPECT_FALSE(body->isKinematic());
        }
        EXPECT_EQ(loose, trims);
        EXPECT_GT(controller->candyParent->childCount(), before);
        for (GameObject* go : Items()) GameObject::Destroy(go);
        for (int i = 0; i < controller->candyParent->childCount(); ++i)
            GameObject::Destroy(&controller->candyParent->GetChild(i).gameObject());
        Step();
    }
}

// Whatever fell off the board's edge is removed once it has dropped far enough; what lies on the
// board stays.
TEST_F(CandyTest, PiecesThatFellOffTheBoardAreRemoved) {
    Transform& parent = *controller->candyParent;
    GameObject& fallen = GameObject::Create("CandyBall(Clone)(Clone)", &parent);
    fallen.transform().SetPosition({9, -7, 0});
    GameObject& resting = GameObject::Create("CandyBall(Clone)(Clone)", &parent);
    resting.transform().SetPosition({2, 0.3f, -4});
    const Ref<GameObject> gone(&fallen), kept(&resting);
    Step(2);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace fb
