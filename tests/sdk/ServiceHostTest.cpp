/*
 * Checks the order and clock of the host's timers, and how long the host and its state live.
 * Callbacks run from engine frames, so each test queues work, steps past the due time at 60 frames
 * a second and then looks at what the callbacks recorded.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "sdk/ServiceHost.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using ServiceHostTest = test::EngineTest;

TEST_F(ServiceHostTest, TimersRunOnUnscaledTimeInDueOrder) {
    Time::SetTimeScale(0.0f);  // a paused game must not stall the services
    auto& host = sdk::ServiceHost::Get();
    std::vector<std::string> order;
    host.After(0.5, [&] { order.push_back("late"); });
    host.After(0.2, [&] { order.push_back("early"); });
    host.After(0.2, [&] { order.push_back("early-second"); });
    uint64_t cancelled = host.After(0.1, [&] { order.push_back("cancelled"); });
    host.Cancel(cancelled);
    Step(11);  // 0.183 s
    EXPECT_TRUE(order.empty());
    // 13 frames make 0.217 s, past the 0.2 s of both early timers. Equal due times run in the
    // order they were queued.
    Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "early-second"}));
    Step(20);
    EXPECT_EQ(order.back(), "late");
    EXPECT_EQ(host.pendingCount(), 0u);
}

TEST_F(ServiceHostTest, ZeroDelayChainsAdvanceOneUpdateAtATime) {
    auto& host = sdk::ServiceHost::Get();
    int runs = 0;
    // Held in a named std::function so that the callback can queue itself again.
    std::function<void()> again = [&] {
        ++runs;
        sdk::ServiceHost::Get().After(0, again);
    };
    host.After(0, again);
    // A callback queued during an update waits for the next one; run in the same update, this
    // chain would never end.
    Step(3);
    EXPECT_EQ(runs, 3);
}

TEST_F(ServiceHostTest, SurvivesSceneLoadsAndEndsWithTheRun) {
    struct Counter {
        int value = 0;
    };
    SceneManager::SetBuildList(
        {{"A", [](Scene&) { GameObject::Create("a"); }}, {"B", [](Scene&) { GameObject::Create("b"); }}});
    SceneManager::LoadScene(0);
    sdk::ServiceHost::Get().State<Counter>()->value = 7;
    int fired = 0;
    sdk::ServiceHost::Get().After(0.1, [&] { ++fired; });
    SceneManager::LoadScene(1);
    Step(10);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sdk::ServiceHost::Get().State<Counter>()->value, 7);

    // Left pending on purpose: the shutdown comes before its 0.1 s are over.
    sdk::ServiceHost::Get().After(0.1, [&] { ++fired; });
    Engine::Shutdown();
    EXPECT_EQ(sdk::ServiceHost::Find(), nullptr);
    EngineConfig config;
    config.dataDir = dataDir;
    Engine::Init(config);
    // 10 frames are 0.167 s, long enough for the old timer to fire had it been carried into the
    // new run.
    Step(10);
    EXPECT_EQ(fired, 1);  // the timer died with its run
    EXPECT_EQ(sdk::ServiceHost::Get().State<Counter>()->value, 0);
}

}  // namespace
}  // namespace fb
