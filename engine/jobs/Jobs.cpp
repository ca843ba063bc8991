/*
 * Runs submitted functions on one to three worker threads that share a queue. The free functions
 * forward to one Pool, which starts its threads at the first Submit and joins them in Stop. One
 * mutex guards the queue, the counters and the stop flag; wake_ tells workers of a job or a stop,
 * and idle_ tells WaitIdle that nothing is queued or running.
 */
#include "engine/jobs/Jobs.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace fb::Jobs {

namespace {

class Pool {
public:
    // The engine's queue is made first, so it outlives the workers that post to it.
    Pool() : count_(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3)) { (void)Engine::config(); }
    ~Pool() { Stop(); }
    void Submit(std::function<void()> work, Priority priority) {
        {
            std::lock_guard<std::mutex> lock(m_);
            // Work given while Stop is under way is dropped without notice.
            if (stopping_) return;
            if (threads_.empty())
                for (int i = 0; i < count_; ++i) threads_.emplace_back([this] { Work(); });
            // First jobs go behind earlier First jobs, ahead of every Normal one.
            if (priority == Priority::First)
                queue_.insert(queue_.begin() + firsts_++, std::move(work));
            else
                queue_.push_back(std::move(work));
        }
        wake_.notify_one();
    }
    // Must not be called from a job: that job itself counts as busy, so the wait would not end.
    void WaitIdle() {
        std::unique_lock<std::mutex> lock(m_);
        idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    }
    void Stop() {
        // Both are declared outside the lock: the dropped jobs are destroyed after it is released,
        // and the threads are joined without it, since a worker needs the mutex to finish.
        std::deque<std::function<void()>> dropped;
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_);
            stopping_ = true;
            dropped.swap(queue_);
            firsts_ = 0;
            threads.swap(threads_);
        }
        wake_.notify_all();
        for (std::thread& t : threads) t.join();
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = false;
        idle_.notify_all();
    }
    int Count() const { return count_; }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            std::function<void()> job = std::move(queue_.front());
            queue_.pop_front();
            if (firsts_ > 0) --firsts_;
            // Counted before the lock is released, so WaitIdle cannot see an empty queue and no
            // busy worker while this job has yet to run.
            ++busy_;
            lock.unlock();
            job();
            // Destroys what the job captured while the lock is free and before the job counts as
            // finished.
            job = nullptr;
            lock.lock();
            if (--busy_ == 0 && queue_.empty()) idle_.notify_all();
        }
    }

    // One less than the core count, kept within 1 to 3: 8 cores give 3, 2 give 1, and an unknown
    // count, reported as 0, gives 1.
    const int count_;
    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    int busy_ = 0;
    // How many jobs at the queue's front are First ones.
    size_t firsts_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void Submit(std::function<void()> work, Priority priority) { ThePool().Submit(std::move(work), priority); }

void WaitIdle() { ThePool().WaitIdle(); }

void Shutdown() { ThePool().Stop(); }

int WorkerCount() { return ThePool().Count(); }

}  // namespace fb::Jobs
