/*
 * Checks how shared objects are found, kept and let go: singletons bound to a scene or kept across
 * loads, a topic observer, and a pool of components keyed by simple type name. The tests run on a
 * live engine, and Step() advances its frames, which matters because Destroy takes effect at the
 * end of a frame. The observer and the pool are reached through static accessors and outlive a
 * test, so their dictionaries are emptied by hand: the observer's on teardown, the pool's at both
 * ends of its test.
 */
#include <gtest/gtest.h>

#include "core/Observer.h"
#include "core/PoolingObject.h"
#include "core/Singleton.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace fb {

namespace Game_1 { class Bubble : public Component {}; }
namespace Game_21 { class Bubble : public Component {}; }

namespace {

class Manager : public SceneSingleton<Manager> {};
class Keeper : public PersistentSingleton<Keeper> {};

using SingletonTest = test::EngineTest;

// A null answer is not remembered: the first call finds nothing, and the next finds the component
// created since.
TEST_F(SingletonTest, SceneSingletonFindsLateAndForgetsOnDestroy) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto& a = GameObject::Create("a").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &a);
    auto& b = GameObject::Create("b").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &a);  // no duplicate check
    GameObject::Destroy(&b.gameObject());  // not the stored one, yet it clears the reference
    Step();
    // The stored reference went with b, so this call has to search again, and a is the one left to
    // find.
    EXPECT_EQ(Manager::Instance(), &a);
}

// LoadScene runs the builder before it returns. The reference to c1 must not survive the load of
// "Two", or the last check would read a controller from the scene that was left.
TEST_F(SingletonTest, SceneSingletonFindsTheNextScenesController) {
    SceneManager::SetBuildList({{"One", [](Scene&) { GameObject::Create("c1").AddComponent<Manager>(); }},
                                {"Two", [](Scene&) { GameObject::Create("c2").AddComponent<Manager>(); }}});
    SceneManager::LoadScene(0);
    EXPECT_EQ(Manager::Instance()->name(), "c1");
    SceneManager::LoadScene(1);
    EXPECT_EQ(Manager::Instance()->name(), "c2");
}

TEST_F(SingletonTest, PersistentSingletonDestroysLaterDuplicatesAndSurvivesLoads) {
    SceneManager::SetBuildList({{"S", [](Scene&) {}}});
    SceneManager::LoadScene(0);
    auto& first = GameObject::Create("first").AddComponent<Keeper>();
    GameObject& dup = GameObject::Create("dup");
    dup.AddComponent<Keeper>();
    // The duplicate's whole object is marked at once, before a frame has run.
    EXPECT_TRUE(dup.IsDestroying());
    SceneManager::LoadScene(0);
    EXPECT_EQ(Keeper::Instance(), &first);
    GameObject::Destroy(&first.gameObject());
    Step();
    EXPECT_EQ(Keeper::Instance(), nullptr);
    // The count covers the whole test, so the lookup made while first was alive left no such line.
    EXPECT_EQ(Log::Count("Keeper== null."), 1);
}

// Counts its calls in a counter outside itself, so the count can be read after it is destroyed.
struct Listener : Component {
    // Borrowed from the test body. It must be set before the first OnTopic, which dereferences it
    // unchecked.
    int* calls = nullptr;
    void OnTopic(Component*) { ++*calls; }
};

class ObserverTest : public SingletonTest {
protected:
    Listener& MakeListener(const char* name, int& calls) {
        return GameObject::Create(name).AddComponentWith<Listener>([&](Listener& l) { l.calls = &calls; });
    }
    static Observer::CallBackObsever Cb(Listener& l) { return Observer::CallBackObsever::Bind(&l, &Listener::OnTopic); }
    void TearDown() override {
        obs.dictObserver.clear();
        SingletonTest::TearDown();
    }
    Observer& obs = Observer::Instance();
};

TEST_F(ObserverTest, HoldsACallbackOnceAndUnknownTopicsAreHarmless) {
    int calls = 0;
    auto cb = Cb(MakeListener("l", calls));
    obs.AddObserver("pop", cb);
    obs.AddObserver("pop", cb);
    obs.Notify("pop");
    EXPECT_EQ(calls, 1);
    obs.Notify("nobody");
    EXPECT_TRUE(obs.dictObserver.count("nobody"));
    // count() is asked first because operator[] would create the entry itself.
    EXPECT_TRUE(obs.dictObserver["nobody"].empty());
    obs.RemoveObserver("pop", cb);
    obs.Notify("pop");
    EXPECT_EQ(calls, 1);
}

TEST_F(ObserverTest, ADestroyedListenerIsSkippedAndDropped) {
    int kept = 0, gone = 0;
    obs.AddObserver("pop", Cb(MakeListener("kept", kept)));
    Listener& doomed = MakeListener("doomed", gone);
    obs.AddObserver("pop", Cb(doomed));
    GameObject::Destroy(&doomed.gameObject());
    obs.Notify("pop");  // Destroy takes effect at the end of the frame: still called
    Step();
    obs.Notify("pop");
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(gone, 1);
    // The dead callback is gone from the list, not merely passed over on each Notify.
    EXPECT_EQ(obs.dictObserver["pop"].size(), 1u);
}

// Unregisters its own callback when called.
struct SelfRemover : Listener {
    // Hides Listener::OnTopic, which is not virtual, so the callback has to be bound to this
    // version. The freshly bound callback removes the registered one because the two match by
    // target and method.
    void OnTopic(Component* data) {
        Listener::OnTopic(data);
        Observer::Instance().RemoveObserver("pop", Observer::CallBackObsever::Bind(this, &SelfRemover::OnTopic));
    }
};

TEST_F(ObserverTest, ACallbackMayRemoveItselfWhileTheTopicIsNotified) {
    int removerCalls = 0, otherCalls = 0;
    auto& remover =
        GameObject::Create("r").AddComponentWith<SelfRemover>([&](SelfRemover& r) { r.calls = &removerCalls; });
    obs.AddObserver("pop", Observer::CallBackObsever::Bind(&remover, &SelfRemover::OnTopic));
    obs.AddObserver("pop", Cb(MakeListener("other", otherCalls)));
    obs.Notify("pop");  // the round that removes it still reaches the other listener
    obs.Notify("pop");
    EXPECT_EQ(removerCalls, 1);
    EXPECT_EQ(otherCalls, 2);
}

// A type name has to be requested once before the pool keeps its components; until then
// DestroyPooling really destroys them. Both Bubble types share one list, so after a and b are
// returned it holds a, b: the requests yield a, then b, then null. Null means the caller has to
// create the object.
TEST_F(SingletonTest, PoolKeepsOnlyEnrolledTypesFirstInFirstOut) {
    PoolingObject& pool = PoolingObject::Instance();
    PoolingObject::dic_PoolingObjet().clear();
    auto& x = GameObject::Create("x").AddComponent<Game_1::Bubble>();
    PoolingObject::DestroyPooling(&x);  // never requested: destroyed
    EXPECT_TRUE(x.gameObject().IsDestroying());

    EXPECT_EQ(pool.CreatePooling<Game_1::Bubble>(nullptr), nullptr);  // enrols the name "Bubble"
    auto& a = GameObject::Create("a").AddComponent<Game_1::Bubble>();
    auto& b = GameObject::Create("b").AddComponent<Game_21::Bubble>();
    PoolingObject::DestroyPooling(&a);
    PoolingObject::DestroyPooling(&b);  // same simple name, same list
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(pool.CreatePooling<Game_1::Bubble>(nullptr), &a);
    EXPECT_FALSE(a.gameObject().activeSelf());  // the caller activates
    EXPECT_EQ(pool.CreatePooling<Game_21::Bubble>(nullptr), &b);
    EXPECT_EQ(pool.CreatePooling<Game_21::Bubble>(nullptr), nullptr);
    PoolingObject::dic_PoolingObjet().clear();
}

}  // namespace
}  // namespace fb
