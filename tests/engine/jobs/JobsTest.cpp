/*
 * Drives the job system from the main thread and checks where and when each half of a job runs.
 * Work handed to Jobs::Run goes to a worker, and its return value goes to a completion that runs
 * on the main thread once Step starts a frame. The usual order in a test is therefore Run,
 * WaitIdle, Step, then the checks. Jobs::Submit takes work without an owner or completion and is
 * used for the shutdown and priority tests. Promises and futures hold workers at known points, so
 * the outcomes don't depend on timing luck.
 */
#include "engine/jobs/Jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using JobsTest = test::EngineTest;

/// What its completions brought.
class Sink : public Component {
public:
    std::vector<int> got;
};

/// Notes the thread it is destroyed on.
struct Witness {
    explicit Witness(std::thread::id* w) : where(w) {}
    ~Witness() { *where = std::this_thread::get_id(); }
    std::thread::id* where;
};

TEST_F(JobsTest, WorkRunsOnWorkersAndCompletionsOnTheMainThreadAtTheNextFrame) {
    Sink& sink = GameObject::Create("Sink").AddComponent<Sink>();
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kJobs = 12;
    std::vector<std::thread::id> workedOn(kJobs);  // each job writes its own slot only
    // A plain int is enough because just the completions touch it, and they are expected to run
    // one after another on this thread.
    int wrongThread = 0;
    for (int i = 0; i < kJobs; ++i)
        Jobs::Run(
            sink,
            [i, &workedOn] {
                workedOn[i] = std::this_thread::get_id();
                return i * i;
            },
            [&](Sink& s, int square) {
                if (std::this_thread::get_id() != mainThread) ++wrongThread;
                s.got.push_back(square);
            });
    // Waits for the work but runs no completions, so the sink must still be empty here.
    Jobs::WaitIdle();
    EXPECT_TRUE(sink.got.empty()) << "completions wait for a frame to start";
    Step();
    // Workers may finish in any order, so a sorted copy is compared with the squares 0, 1, 4 up to
    // 121.
    std::vector<int> got = sink.got, expected;
    for (int i = 0; i < kJobs; ++i) expected.push_back(i * i);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(wrongThread, 0);
    for (std::thread::id id : workedOn) EXPECT_NE(id, mainThread);
    Step(2);
    EXPECT_EQ(sink.got.size(), static_cast<size_t>(kJobs)) << "each completion runs once";
    EXPECT_GE(Jobs::WorkerCount(), 1);
}

TEST_F(JobsTest, ACompletionWhoseOwnerWasDestroyedIsSkippedAndItsResultFreed) {
    struct Case {
        const char* name;
        bool wholeObject;  // else only the owning component
    };
    for (const Case& c : {Case{"object destroyed", true}, Case{"component destroyed", false}}) {
        SCOPED_TRACE(c.name);
        GameObject& go = GameObject::Create("Sink");
        Sink& sink = go.AddComponent<Sink>();
        std::promise<void> release;
        // A shared_future can be copied, which keeps the lambda that captures it copyable; a plain
        // future would make it move-only.
        std::shared_future<void> gate = release.get_future().share();
        auto result = std::make_shared<int>(7);
        // Watches the value without keeping it alive. Once result is moved into the lambda the
        // test holds no reference, so expiry at the end proves that the job let go of it too.
        std::weak_ptr<int> watch = result;
        bool ran = false;
        Jobs::Run(
            sink,
            [gate, result = std::move(result)]() mutable {
                gate.wait();  // still working while the owner goes
                // A captured variable is not moved on return by itself. Without std::move, and
                // mutable to allow it, the lambda would keep a second reference beside the
                // returned one.
                return std::move(result);
            },
            [&ran](Sink&, std::shared_ptr<int>) { ran = true; });
        if (c.wholeObject)
            GameObject::Destroy(&go);
        else
            GameObject::Destroy(&sink);
        Step();  // destroys take effect at the end of the frame
        // Opened after the frame that removed the owner, so the work is sure to finish with nobody
        // left to receive its result.
        release.set_value();
        Jobs::WaitIdle();
        Step();
        EXPECT_FALSE(ran);
        EXPECT_TRUE(watch.expired());
    }
}

TEST_F(JobsTest, WhatTheLambdasCaptureIsDestroyedOnTheMainThread) {
    Sink& sink = GameObject::Create("Sink").AddComponent<Sink>();
    // A default id matches no running thread, so a value still equal to it means that the witness
    // has not been destroyed yet.
    std::thread::id workDied, doneDied;
    {
        // The inner scope drops the test's own references at its end, leaving the job's copies as
        // the last ones. Their release then decides which thread is recorded.
        auto inWork = std::make_shared<Witness>(&workDied);
        auto inDone = std::make_shared<Witness>(&doneDied);
        Jobs::Run(
            sink, [inWork] { return 1; }, [inDone](Sink& s, int v) { s.got.push_back(v); });
    }
    Jobs::WaitIdle();
    EXPECT_EQ(workDied, std::thread::id()) << "kept until the completion has run";
    Step();
    EXPECT_EQ(sink.got, std::vector<int>{1});
    EXPECT_EQ(workDied, std::this_thread::get_id());
    EXPECT_EQ(doneDied, std::this_thread::get_id());
}

TEST_F(JobsTest, ShutdownWaitsForRunningWorkAndALaterJobStartsTheWorkersAgain) {
    std::atomic<bool> finished{false};
    std::promise<void> started;
    std::future<void> running = started.get_future();
    Jobs::Submit([&] {
        started.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // still working when asked to stop
        finished = true;
    });
    // Makes sure a worker has picked the job up before Shutdown is called; otherwise the test
    // might cover a job still waiting in the queue.
    running.wait();
    Jobs::Shutdown();
    EXPECT_TRUE(finished) << "work that had started is waited for";

    Sink& sink = GameObject::Create("Sink").AddComponent<Sink>();
    Jobs::Run(sink, [] { return 5; }, [](Sink& s, int v) { s.got.push_back(v); });
    Jobs::WaitIdle();
    Step();
    EXPECT_EQ(sink.got, std::vector<int>{5});
}

// With every worker busy, First jobs queue ahead of the Normal ones given before them, in their
// own order; one worker freed takes them in that order.
TEST_F(JobsTest, FirstJobsStartAheadOfWaitingNormalOnes) {
    const int workers = Jobs::WorkerCount();
    std::vector<std::promise<void>> gates(workers);
    // Counts the workers held at their gates. Queueing begins when the count reaches the number of
    // workers, since an idle one would start job 1 at once and spoil the order.
    std::atomic<int> blocked{0};
    for (int i = 0; i < workers; ++i)
        Jobs::Submit([&blocked, gate = gates[i].get_future().share()] {
            ++blocked;
            gate.wait();
        });
    while (blocked < workers) std::this_thread::yield();
    std::mutex m;
    std::vector<int> order;
    auto note = [&](int id) {
        // The id is captured by value because the parameter is gone when note returns; the mutex
        // and the list outlive the jobs and go by reference.
        return [&, id] {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(id);
        };
    };
    Jobs::Submit(note(1));
    Jobs::Submit(note(2));
    Jobs::Submit(note(3), Jobs::Priority::First);
    Jobs::Submit(note(4), Jobs::Priority::First);
    Jobs::Submit(note(5));
    // Frees a single worker, so the five notes run one after another and the recorded order is the
    // order of starting. The other gates open after all five are noted.
    gates[0].set_value();
    while (true) {
        std::lock_guard<std::mutex> lock(m);
        if (order.size() == 5) break;
    }
    for (int i = 1; i < workers; ++i) gates[i].set_value();
    Jobs::WaitIdle();
    EXPECT_EQ(order, (std::vector<int>{3, 4, 1, 2, 5}));
}

}  // namespace
}  // namespace fb
