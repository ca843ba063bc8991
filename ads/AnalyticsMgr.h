#pragma once
// The analytics hub: owns the back-ends chosen for the run and routes events to them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/IAnalytics.h"
#include "core/Singleton.h"

namespace fb {

class AnalyticsMgr : public SceneSingleton<AnalyticsMgr> {
public:
    using AnalyticsType = fb::AnalyticsType;

    /// The registered back-ends, in registration order.
    std::vector<std::pair<AnalyticsType, std::unique_ptr<IAnalytics>>> dicAnalytics;
    /// Which back-ends Initilize registers (editor value): the build's analytics_type.
    AnalyticsType _currentType;

    AnalyticsMgr();
    /// A clone keeps the setting and starts with no back-ends.
    AnalyticsMgr(const AnalyticsMgr& o) : SceneSingleton<AnalyticsMgr>(o), _currentType(o._currentType) {}

    /// Registers the back-ends of _currentType and starts them. Once per run; a second call logs
    /// one line and changes nothing.
    void Initilize();
    /// Logs "Level Start: <name>" and tells every back-end.
    void Analytics_SendEvent_LevelStart(const std::string& levelName);
    /// To every back-end for All, else to the one of that type if registered (dropped otherwise).
    void Analytics_SendEvent_Custom(AnalyticsType type, const std::string& customEvent,
                                    const AnalyticsParams& data = {});
    void Analytics_SendEvent_Ad(const std::string& customEvent, const std::string& placement,
                                const std::string& errormsg);

    /// The back-end registered under type, or null.
    IAnalytics* Get(AnalyticsType type) const;
    /// "Cloud", "Basic" or "All"; anything else is Basic (with one log line).
    static AnalyticsType TypeFromSetting(const std::string& text);
};

}  // namespace fb
