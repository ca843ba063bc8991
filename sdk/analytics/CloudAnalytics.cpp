/*
 * Records events in cloud.jsonl and checks on worker threads that the analytics folder can be
 * written. CheckAndFixDependenciesAsync hands the check and its completion to CheckThreads, which
 * runs both on a new thread. WaitForPendingChecks joins those threads, as does the destructor of
 * the static CheckThreads at process exit.
 */
#include "sdk/analytics/CloudAnalytics.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/platform/Platform.h"
#include "sdk/analytics/EventFile.h"

namespace fb::sdk {

namespace {

// Check threads, joined when the process exits so none outlives what it calls.
class CheckThreads {
public:
    void Spawn(std::function<void()> job) {
        std::lock_guard<std::mutex> lock(m_);
        // Finished threads are reaped on each Spawn, so the list does not grow with every check.
        // done is set after the job returns, so this join does not wait for a running job.
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::thread([job = std::move(job), done] {
                                job();
                                done->store(true);
                            }),
                            done});
    }
    void JoinAll() {
        // The list is taken under the lock but joined outside it, so a completion that starts
        // another check can still enter Spawn instead of deadlocking.
        std::vector<Entry> all;
        {
            std::lock_guard<std::mutex> lock(m_);
            all.swap(threads_);
        }
        for (auto& t : all) t.thread.join();
    }
    ~CheckThreads() { JoinAll(); }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_;
    std::vector<Entry> threads_;
};

CheckThreads& Threads() {
    static CheckThreads t;
    return t;
}

// Missing means the folder could not be created; Permission means it exists but this process may
// not write to it.
DependencyStatus Check(const std::string& dataDir) {
    std::filesystem::path dir = std::filesystem::path(dataDir) / "analytics";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) return DependencyStatus::UnavailableMissing;
    if (::access(dir.c_str(), W_OK) != 0) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::Available;
}

}  // namespace

void CloudAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion) {
    // The folder is read here, on the main thread; the worker gets its own copy.
    std::string dataDir = Platform::DataDir();
    EnsureEventFile("cloud.jsonl");
    Threads().Spawn([dataDir, completion = std::move(completion)] {
        DependencyStatus status = Check(dataDir);
        if (completion) completion(status);
    });
}

void CloudAnalytics::WaitForPendingChecks() { Threads().JoinAll(); }

std::shared_ptr<CloudApp> CloudAnalytics::DefaultInstance() {
    // C++ makes the initialization of a local static thread-safe, so the first call may come from
    // any thread.
    static const std::shared_ptr<CloudApp> app = std::make_shared<CloudApp>();
    return app;
}

void CloudAnalytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void CloudAnalytics::LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) {
    EventParams params;
    params.reserve(parameters.size());
    for (const auto& p : parameters) params.emplace_back(p.name, p.value);
    RecordAnalyticsEvent("cloud", "cloud.jsonl", name, params);
}

}  // namespace fb::sdk
