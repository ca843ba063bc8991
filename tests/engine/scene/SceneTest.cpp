/*
 * Checks the object model: component lifecycle order, activation, cloning, deferred destruction,
 * transform parenting, messages and scene loading. Probe components append each lifecycle call to
 * one shared event list, and the tests compare that list, or the values Probe saw, after a known
 * number of frames. Much of the timing hangs on the frame boundary: destruction and asynchronous
 * loads take effect during a later Step, while activation and a plain scene load show their
 * results at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

// Shared by the probes of all tests in the process, so order across objects is kept, but it has to
// be emptied before each test.
std::vector<std::string> events;

/// Records every lifecycle call with its object's name.
class Probe : public Component {
public:
    int editorValue = 0;
    // Wrapped as transient, so cloning leaves it at its default, unlike the plain editorValue
    // beside it.
    Transient<int> runtimeCounter;
    Ref<GameObject> link;
    // Copy of editorValue taken in Awake. The default of -1 tells "Awake has not run" apart from
    // "Awake saw 0".
    int awakeSawValue = -1;

    void Awake() override {
        awakeSawValue = editorValue;
        events.push_back("Awake " + name());
    }
    void OnEnable() override { events.push_back("OnEnable " + name()); }
    void Start() override { events.push_back("Start " + name()); }
    void Update() override {
        ++runtimeCounter.value;
        events.push_back("Update " + name());
    }
    void LateUpdate() override { events.push_back("LateUpdate " + name()); }
    void OnDisable() override { events.push_back("OnDisable " + name()); }
    void OnDestroy() override { events.push_back("OnDestroy " + name()); }
};

class SceneTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so calls recorded before this point, by an earlier test
        // for instance, do not count.
        events.clear();
    }
};

TEST_F(SceneTest, LifecycleRunsInFrameOrder) {
    GameObject& go = GameObject::Create("a");
    go.AddComponent<Probe>();
    Step();
    go.SetActive(false);
    go.SetActive(true);
    GameObject::Destroy(&go);
    // Five calls come from the first frame (Awake, OnEnable, Start, Update, LateUpdate) and two
    // from switching off and on. Destroy has added none yet.
    EXPECT_EQ(events.size(), 5u + 2u);  // destruction is deferred to the end of the frame
    Step();
    // Start appears once although the object is enabled twice. The frame in which it was destroyed
    // still gives it Update and LateUpdate, and only then OnDisable and OnDestroy.
    std::vector<std::string> expected = {"Awake a",    "OnEnable a",  "Start a",    "Update a",   "LateUpdate a",
                                         "OnDisable a", "OnEnable a", "Update a",   "LateUpdate a", "OnDisable a",
                                         "OnDestroy a"};
    EXPECT_EQ(events, expected);
}

TEST_F(SceneTest, BuilderValuesAreSetBeforeAwake) {
    Probe* probe = nullptr;
    GameObject& go = GameObject::Create("a");
    // The callback runs on the new component before its Awake, which is why Awake already sees 7.
    probe = &go.AddComponentWith<Probe>([](Probe& p) { p.editorValue = 7; });
    EXPECT_EQ(probe->awakeSawValue, 7);

    // Inside a scene's build function Awake is held back until the function has finished, so even
    // an assignment made after AddComponent is seen. LoadScene does all of this before it returns,
    // so no Step is needed.
    SceneManager::SetBuildList({{"S", [&](Scene&) {
                                     GameObject& g = GameObject::Create("b");
                                     probe = &g.AddComponent<Probe>();
                                     probe->editorValue = 9;  // plain assignment after AddComponent
                                 }}});
    SceneManager::LoadScene(0);
    EXPECT_EQ(probe->awakeSawValue, 9);
}

// The child is active itself but its parent is not, and that alone holds back Awake and hides the
// component from FindObjectOfType. Activating the parent makes it findable at once, before the
// next frame.
TEST_F(SceneTest, InactiveObjectsGetNoUpdateAndAwakeWhenFirstActivated) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", &parent.transform());
    parent.SetActive(false);
    child.AddComponent<Probe>();
    Step(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(FindObjectOfType<Probe>(), child.GetComponent<Probe>());
    Step();
    EXPECT_EQ(events.front(), "Awake c");
    // Index 1 is left for OnEnable, which comes between Awake and Start.
    EXPECT_EQ(events[2], "Start c");
}

TEST_F(SceneTest, InstantiateCopiesSavedFieldsAndRemapsInnerReferences) {
    GameObject& tmpl = GameObject::Create("Cell");
    GameObject& inner = GameObject::Create("Dome", &tmpl.transform());
    GameObject& outside = GameObject::Create("Outside");
    inner.transform().SetLocalPosition({1, 2, 3});
    tmpl.tag = "Pickable";
    tmpl.layer = 8;
    auto& p = tmpl.AddComponent<Probe>();
    p.editorValue = 5;
    p.link = &inner;
    // One frame raises the template's runtimeCounter to 1, so the clone's 0 below proves that it
    // was not copied.
    Step();
    EXPECT_EQ(p.runtimeCounter.value, 1);

    GameObject& clone = GameObject::Instantiate(tmpl);
    auto* cp = clone.GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(clone.name, "Cell(Clone)");
    EXPECT_EQ(clone.tag, "Pickable");
    EXPECT_EQ(clone.layer, 8);
    EXPECT_EQ(cp->editorValue, 5);
    EXPECT_EQ(cp->runtimeCounter.value, 0);  // transient: starts at its default
    // Awake ran on the clone inside Instantiate, after the saved fields were copied. Had it run
    // earlier it would have seen 0.
    EXPECT_EQ(cp->awakeSawValue, 5);
    ASSERT_EQ(clone.transform().childCount(), 1);
    EXPECT_EQ(cp->link.get(), &clone.transform().GetChild(0).gameObject());  // points into the copy
    EXPECT_EQ(cp->link->name, "Dome");
    EXPECT_EQ(cp->link->transform().localPosition(), Vector3(1, 2, 3));

    // Now the link leads out of the copied hierarchy, so there is no counterpart to map it to and
    // the clone must share the target.
    p.link = &outside;
    GameObject& clone2 = GameObject::Instantiate(tmpl, {5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(clone2.GetComponent<Probe>()->link.get(), &outside);  // outside references stay
    EXPECT_EQ(clone2.transform().position(), Vector3(5, 0, 0));
    // The copied child hangs from the copy, not loose at the top of the scene.
    Transform& copiedChild = clone2.transform().GetChild(0);
    EXPECT_EQ(copiedChild.parent(), &clone2.transform());
    // The child keeps its local (1, 2, 3) under a copy placed at (5, 0, 0), which gives (6, 2, 3).
    EXPECT_EQ(copiedChild.position(), Vector3(6, 2, 3));
}

// A Ref stays valid until the end of the frame in which Destroy was called, though IsDestroying is
// already true. Destroying the parent also ends its children and their components, so all three
// refs turn empty together.
TEST_F(SceneTest, DestroyIsDeferredAndRefsReadAsNoneAfterwards) {
    GameObject& go = GameObject::Create("a");
    GameObject& child = GameObject::Create("child", &go.transform());
    Ref<GameObject> ref(&go), childRef(&child);
    Ref<Probe> probe(&child.AddComponent<Probe>());
    GameObject::Destroy(&go);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go.IsDestroying());
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe.get(), nullptr);
    // A new object taking the freed slot does not revive old references.
    GameObject& fresh = GameObject::Create("fresh");
    EXPECT_FALSE(ref);
    EXPECT_NE(Ref<GameObject>(&fresh).get(), nullptr);
}

TEST_F(SceneTest, TransformHierarchyKeepsWorldPoseOrLocalLayout) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetEulerAngles({0, 90, 0});
    a.transform().SetLocalScale({2, 2, 2});
    b.transform().SetPosition({10, 0, 5});

    // With true the world pose is kept and the local one worked out. The parent's 90 degree yaw
    // turns local +x into world -z, so the offset of 5 along +z becomes x = -5, and scale 2 halves
    // it to -2.5. The local scale becomes 1/2 for the same reason.
    b.transform().SetParent(&a.transform(), true);
    EXPECT_EQ(b.transform().position(), Vector3(10, 0, 5));
    EXPECT_EQ(b.transform().localPosition(), Vector3(-2.5f, 0, 0));
    EXPECT_EQ(b.transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));

    GameObject& c = GameObject::Create("c");
    c.transform().SetLocalPosition({1, 0, 0});
    // With false the local values are kept and the world pose changes: local x = 1, scaled by 2
    // and turned to -z, lands 2 below the parent's z.
    c.transform().SetParent(&a.transform(), false);
    EXPECT_EQ(c.transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(c.transform().position(), Vector3(10, 0, -2));
    EXPECT_EQ(a.transform().TransformPoint({1, 0, 0}), Vector3(10, 0, -2));
    EXPECT_EQ(a.transform().InverseTransformPoint({10, 0, -2}), Vector3(1, 0, 0));
    // Directions are rotated but not scaled, so the result has length 1 and not 2.
    EXPECT_EQ(a.transform().TransformDirection(Vector3::forward()), Vector3(1, 0, 0));
    EXPECT_EQ(a.transform().InverseTransformDirection(Vector3(1, 0, 0)), Vector3::forward());

    EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(&a.transform().GetChild(0), &c.transform());
    EXPECT_EQ(a.transform().Find("b"), &b.transform());
    // Moving the parent moves the children and bumps their version.
    uint32_t v = c.transform().version();
    a.transform().SetPosition({0, 0, 0});
    EXPECT_GT(c.transform().version(), v);
    EXPECT_EQ(c.transform().position(), Vector3(0, 0, -2));
}

// SendMessage returns whether a handler took the message. A missing handler is silent by default,
// and the third argument turns it into one logged error.
TEST_F(SceneTest, MessagesReachEveryHandlerOfTheObject) {
    GameObject& go = GameObject::Create("breakable");
    auto& p = go.AddComponent<Probe>();
    Vector3 got;
    int calls = 0;
    p.OnMessage("Shatter", [&](const std::any& a) {
        got = std::any_cast<Vector3>(a);
        ++calls;
    });
    EXPECT_TRUE(go.SendMessage("Shatter", Vector3(1, 2, 3)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, Vector3(1, 2, 3));
    EXPECT_FALSE(go.SendMessage("Missing"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    go.SendMessage("Missing", {}, true);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

// The load spans two frames: after the first there is progress but the operation is not done,
// after the second it is done and the callback has run once. The callback may be attached after
// the load was requested.
TEST_F(SceneTest, AsyncLoadReplacesScenesOnALaterFrameButKeepsKeptAliveObjects) {
    SceneManager::SetBuildList({{"Boot", [](Scene&) { GameObject::Create("managers").AddComponent<Probe>(); }},
                                {"Toy", [](Scene&) { GameObject::Create("toy").AddComponent<Probe>(); }}});
    SceneManager::LoadScene(0);
    Probe* managers = FindObjectOfType<Probe>();
    GameObject::DontDestroyOnLoad(managers->gameObject());
    // The new scene brings a Probe of its own, so finding one by type would no longer prove
    // survival. A Ref to this one does.
    Ref<Probe> keep(managers);

    auto op = SceneManager::LoadSceneAsync("Toy");
    EXPECT_FALSE(op->isDone);
    int doneCalls = 0;
    op->completed = [&](AsyncOperation&) { ++doneCalls; };
    Step();
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.0f);
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Toy");
    EXPECT_TRUE(keep);
    auto loads = Trace::OfKind("scene");
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads.back()["action"], "loaded");
    EXPECT_EQ(loads.back()["name"], "Toy");

    // Unknown names are reported, not crashed on.
    auto bad = SceneManager::LoadSceneAsync("Nope");
    // Several frames pass to show that the error is logged once, not once per frame, and that the
    // operation never reports itself done.
    Step(3);
    EXPECT_FALSE(bad->isDone);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace fb
