#pragma once
// Work for a small pool of worker threads, its result handed back on the main thread. The work
// runs on a worker; its completion is posted to the engine's main-thread queue (Engine::Post), so
// it runs at the start of a frame, and is skipped when its owner object is gone by then:
//
//   Jobs::Run(picture, [paint] { return paint(256); },
//             [](GameObject& picture, std::shared_ptr<Texture> art) { ShowArt(picture, art); });
//
// The work gets only what its lambda captured and must not touch scene objects, the log or other
// main-thread state. What the lambdas capture is copied, used after the work and destroyed on the
// main thread.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/Engine.h"
#include "engine/scene/Object.h"

namespace fb::Jobs {

/// When a job starts among those waiting.
enum class Priority {
    /// In the order given.
    Normal,
    /// Ahead of every job not yet started: work a player waits for (a cut) before background
    /// painting.
    First,
};

/// Runs work on a worker thread; jobs of one priority start in the order given.
void Submit(std::function<void()> work, Priority priority = Priority::Normal);

/// Blocks until every job submitted so far has finished its work (their completions still wait
/// for the next frame). For tests and tools that need the results now.
void WaitIdle();

/// Drops the jobs not started and waits for those running, whose completions Engine::Shutdown
/// then drops with its queue. Engine::Shutdown calls it first, so no work outlives the engine or
/// runs while the process takes its statics down; a later Submit starts the workers again.
void Shutdown();

/// Number of worker threads (at least one, at most three: they share the cores with the frame).
int WorkerCount();

/// Runs work() on a worker, then done(owner, result) on the main thread at the start of a frame,
/// unless owner was destroyed in the meantime; then the result is dropped.
template <class T, class Work, class Done>
void Run(T& owner, Work work, Done done, Priority priority = Priority::Normal) {
    using Result = std::invoke_result_t<Work&>;
    struct Job {
        Handle owner;
        Work work;
        Done done;
        std::optional<Result> result;
    };
    auto job =
        std::make_shared<Job>(Job{static_cast<const Object&>(owner).handle(), std::move(work), std::move(done), {}});
    Submit(
        [job = std::move(job)]() mutable {
            job->result.emplace(job->work());
            // The worker gives up its reference, so the job is destroyed on the main thread.
            Engine::Post([job = std::move(job)] {
                if (auto* o = static_cast<T*>(ObjectRegistry::Get(job->owner))) job->done(*o, std::move(*job->result));
            });
        },
        priority);
}

}  // namespace fb::Jobs
