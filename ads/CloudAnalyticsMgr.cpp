/*
 * Sends events to the cloud analytics SDK and keeps the application handle that its start-up check
 * yields. The check completes on another thread, so the handle sits behind a mutex in a block
 * owned jointly with the completion. The event methods don't consult the handle; they go straight
 * to the SDK.
 */
#include "ads/CloudAnalyticsMgr.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "sdk/analytics/CloudAnalytics.h"

namespace fb {

void CloudAnalyticsMgr::Initilize() {
    // The completion captures this copy and not the back-end itself, so the block stays valid even
    // if the back-end is destroyed first.
    std::shared_ptr<Shared> shared = shared_;
    sdk::CloudAnalytics::CheckAndFixDependenciesAsync([shared](sdk::DependencyStatus status) {
        if (status == sdk::DependencyStatus::Available) {
            std::lock_guard<std::mutex> lock(shared->m);
            shared->app = sdk::CloudAnalytics::DefaultInstance();
            return;
        }
        // The log belongs to the main thread.
        int code = static_cast<int>(status);
        Engine::Post(
            [code] { Log::Error("Could not resolve all cloud analytics dependencies: " + std::to_string(code)); });
    });
}

std::shared_ptr<sdk::CloudApp> CloudAnalyticsMgr::app() const {
    // Returns a copy of the pointer made under the lock, so the caller can use it after the lock
    // is released.
    std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->app;
}

void CloudAnalyticsMgr::Analytics_SendEvent_LevelStart(const std::string& levelName) {
    sdk::CloudAnalytics::LogEvent(sdk::CloudAnalytics::EventLevelStart,
                                  {{sdk::CloudAnalytics::ParameterLevelName, levelName}});
}

void CloudAnalyticsMgr::Analytics_SendEvent_Custom(const std::string& customEvent, const AnalyticsParams& data) {
    // An event without parameters uses the SDK's name-only call.
    if (data.empty()) {
        sdk::CloudAnalytics::LogEvent(customEvent);
        return;
    }
    std::vector<sdk::CloudParameter> params;
    params.reserve(data.size());
    for (const auto& [name, value] : data) params.push_back({name, value});
    sdk::CloudAnalytics::LogEvent(customEvent, params);
}

void CloudAnalyticsMgr::Analytics_SendEvent_Ad(const std::string& customEvent, const std::string& placement,
                                               const std::string& errormsg) {
    std::vector<sdk::CloudParameter> params{{"placement", placement}};
    // The errormsg parameter is left out when there is no error, rather than sent empty.
    if (!errormsg.empty()) params.push_back({"errormsg", errormsg});
    sdk::CloudAnalytics::LogEvent(customEvent, params);
}

}  // namespace fb
