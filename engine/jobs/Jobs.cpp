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
    Pool() {
        // The engine's queue is made first, so it outlives the workers that post to it.
        (void)Engine::config();
        unsigned cores = std::thread::hardware_concurrency();
        int n = std::clamp(static_cast<int>(cores) - 1, 1, 3);
        for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~Pool() {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
            dropped.swap(queue_);
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void Submit(std::function<void()> work) {
        {
            std::lock_guard<std::mutex> lock(m_);
            queue_.push_back(std::move(work));
        }
        wake_.notify_one();
    }
    void WaitIdle() {
        std::unique_lock<std::mutex> lock(m_);
        idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    }
    int Count() const { return static_cast<int>(threads_.size()); }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            std::function<void()> job = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            if (--busy_ == 0 && queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    int busy_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void Submit(std::function<void()> work) { ThePool().Submit(std::move(work)); }

void WaitIdle() { ThePool().WaitIdle(); }

int WorkerCount() { return ThePool().Count(); }

}  // namespace fb::Jobs
