/*
 * Checks when coroutine routines of a component run, wait and stop. Each case adds a small
 * component to a new object, starts a routine on it, moves the engine on with Step at 60 frames
 * per second, then reads what the routine left in the component's log or counters. Code before a
 * routine's first wait runs inside StartRoutine itself, so its effects can be checked before any
 * Step. The scheduler's count shows whether routines are still alive.
 */
#include <gtest/gtest.h>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

class Timer : public Component {
public:
    std::vector<std::string> log;
    Routine WaitThenMark(float seconds) {
        log.push_back("start");
        co_await WaitForSeconds{seconds};
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine EveryFrame() {
        for (int i = 0; i < 3; ++i) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine StopsItself() {
        co_await NextFrame{};
        StopAllRoutines();  // stopping the running routine from inside must be safe
        log.push_back("still here until the next suspension");
        co_await NextFrame{};
        log.push_back("never");
    }
};

using RoutineTest = test::EngineTest;

// The frame number in the log pins the exact resume: 0.5 s at 60 fps is 30 frames, so 29 must not
// be enough and 30 must.
TEST_F(RoutineTest, WaitsInGameTimeAndRunsAtOnceUntilTheFirstWait) {
    auto& t = GameObject::Create("t").AddComponent<Timer>();
    t.StartRoutine(t.WaitThenMark(0.5f));
    EXPECT_EQ(t.log, std::vector<std::string>{"start"});
    Step(29);  // 29/60 s < 0.5 s
    EXPECT_EQ(t.log.size(), 1u);
    Step(1);
    ASSERT_EQ(t.log.size(), 2u);
    EXPECT_EQ(t.log[1], "after 30");
}

// At half scale each frame adds 1/120 s of game time, so the same 0.5 s wait takes 60 frames.
TEST_F(RoutineTest, TimeScaleStretchesGameTimeWaits) {
    auto& t = GameObject::Create("t").AddComponent<Timer>();
    Time::SetTimeScale(0.5f);
    t.StartRoutine(t.WaitThenMark(0.5f));
    Step(59);
    EXPECT_EQ(t.log.size(), 1u);
    Step(1);
    EXPECT_EQ(t.log.size(), 2u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    auto& t = GameObject::Create("t").AddComponent<Timer>();
    t.StartRoutine(t.EveryFrame());
    EXPECT_EQ(t.log.size(), 1u);
    Step(1);
    EXPECT_EQ(t.log.size(), 2u);
    // Only one tick is left. The routine then runs off its end, so the spare frames add nothing
    // and the scheduler is empty.
    Step(5);
    EXPECT_EQ(t.log.size(), 3u);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponentObjectOrOnRequest) {
    GameObject& a = GameObject::Create("a");
    auto& t = a.AddComponent<Timer>();
    t.StartRoutine(t.EveryFrame());
    t.StartRoutine(t.WaitThenMark(10));
    a.SetActive(false);  // deactivation stops them
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    a.SetActive(true);

    auto h = t.StartRoutine(t.WaitThenMark(10));
    EXPECT_TRUE(RoutineScheduler::IsRunning(h));
    t.StopRoutine(h);
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));

    // 0.1 s would be over after 6 frames, so the 20 steps go well past the point where a routine
    // left behind would have resumed.
    t.StartRoutine(t.WaitThenMark(0.1f));
    GameObject::Destroy(&a);
    Step(20);  // destroyed at the end of the first frame; the routine never resumes on freed memory
    EXPECT_EQ(RoutineScheduler::Count(), 0u);

    auto& s = GameObject::Create("s").AddComponent<Timer>();
    s.StartRoutine(s.StopsItself());
    Step(3);
    EXPECT_EQ(s.log, std::vector<std::string>{"still here until the next suspension"});
}

}  // namespace
}  // namespace fb

namespace fb {
namespace {

class Waiter : public Component {
public:
    bool done = false;
    int resumed = 0;
    Routine OnFlag(std::shared_ptr<bool> flag) {
        // The shared pointer parameter is kept in the coroutine's own frame, so the raw pointer
        // stays valid for as long as the routine is suspended.
        co_await WaitForFlag{flag.get()};
        ++resumed;
    }
    Routine OnPredicate(std::shared_ptr<int> counter) {
        // The lambda holds its own share of the counter and is moved into the wait, so the use
        // count at the end of the test shows a leaked or doubly released copy.
        WaitUntil w{[counter] { return *counter >= 3; }};
        co_await std::move(w);
        ++resumed;
    }
};

using RoutineWaitTest = test::EngineTest;

TEST_F(RoutineWaitTest, FlagsAndPredicatesAreCheckedOncePerFrame) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    auto flag = std::make_shared<bool>(false);
    auto counter = std::make_shared<int>(0);
    w.StartRoutine(w.OnFlag(flag));
    w.StartRoutine(w.OnPredicate(counter));
    Step(3);
    EXPECT_EQ(w.resumed, 0);
    *flag = true;
    *counter = 3;
    Step();
    EXPECT_EQ(w.resumed, 2);
    EXPECT_EQ(counter.use_count(), 1);  // the predicate's copy went with the routine, exactly once
}

}  // namespace
}  // namespace fb
