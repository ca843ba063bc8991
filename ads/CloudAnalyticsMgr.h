#pragma once
#include <memory>
#include <mutex>

#include "ads/IAnalytics.h"

namespace fb {
namespace sdk {
struct CloudApp;
}

/// The cloud analytics back-end.
class CloudAnalyticsMgr : public IAnalytics {
public:
    /// Starts the SDK's dependency check. Its completion runs on a worker thread and only stores
    /// the application handle; a failure's log line is posted to the main thread.
    void Initilize() override;
    void Analytics_SendEvent_LevelStart(const std::string& levelName) override;
    void Analytics_SendEvent_Custom(const std::string& customEvent, const AnalyticsParams& data) override;
    void Analytics_SendEvent_Ad(const std::string& customEvent, const std::string& placement,
                                const std::string& errormsg) override;

    /// The SDK's default application handle once the check has passed; null before.
    std::shared_ptr<sdk::CloudApp> app() const;

private:
    // Shared with the check's completion, which may outlive this back-end.
    struct Shared {
        mutable std::mutex m;
        std::shared_ptr<sdk::CloudApp> app;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace fb
