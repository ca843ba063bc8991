#pragma once
#include "ads/IAnalytics.h"

namespace fb {

/// The basic analytics back-end over the engine's service: level starts only.
class BasicAnalyticsMgr : public IAnalytics {
public:
    void Initilize() override {}
    /// The custom event "LevelStart" with "LevelName".
    void Analytics_SendEvent_LevelStart(const std::string& levelName) override;
    void Analytics_SendEvent_Custom(const std::string&, const AnalyticsParams&) override {}
    void Analytics_SendEvent_Ad(const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace fb
