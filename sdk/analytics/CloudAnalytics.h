#pragma once
// The cloud analytics SDK, as a local stand-in: events go to analytics/cloud.jsonl in the data
// folder. Its start-up dependency check runs on a worker thread and calls back there.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fb::sdk {

/// Outcome of the dependency check: 0 is available, anything else a failure code.
enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableOther = 7,
};

/// The SDK's default application handle.
struct CloudApp {
    std::string name = "[DEFAULT]";
};

struct CloudParameter {
    std::string name, value;
};

class CloudAnalytics {
public:
    /// Checks on a worker thread that the SDK can store events; the completion runs on that worker
    /// thread (touch only thread-safe state there).
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion);
    /// Blocks until every check started so far has called back (engine shutdown, tests).
    static void WaitForPendingChecks();
    /// The default application handle; safe from any thread.
    static std::shared_ptr<CloudApp> DefaultInstance();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters);

    /// Predefined names of the level-start event and its level-name parameter.
    static inline const std::string EventLevelStart = "level_start";
    static inline const std::string ParameterLevelName = "level_name";
};

}  // namespace fb::sdk
