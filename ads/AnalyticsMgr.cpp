/*
 * Turns the build's analytics setting into a list of back-ends and passes events on to them. The
 * constructor only reads the setting; Initilize fills the list and starts what it holds. Events
 * sent before that find an empty list and reach no back-end. Level starts and ad events go to the
 * whole list, while custom events can be addressed to one type.
 */
#include "ads/AnalyticsMgr.h"

#include "ads/BasicAnalyticsMgr.h"
#include "ads/CloudAnalyticsMgr.h"
#include "app/BuildSettings.h"
#include "engine/log/Log.h"

namespace fb {

AnalyticsMgr::AnalyticsMgr() : _currentType(TypeFromSetting(BuildSettings::Get().analyticsType)) {}

// The match is exact and case-sensitive: "cloud" is logged as an error and gives Basic.
AnalyticsType AnalyticsMgr::TypeFromSetting(const std::string& text) {
    if (text == "Cloud") return AnalyticsType::Cloud;
    if (text == "Basic") return AnalyticsType::Basic;
    if (text == "All") return AnalyticsType::All;
    Log::Error("Build settings: analytics_type '" + text + "' is not Cloud, Basic or All; Basic is used.");
    return AnalyticsType::Basic;
}

void AnalyticsMgr::Initilize() {
    // A filled list is the sign of an earlier call; registering again would send each event twice.
    if (!dicAnalytics.empty()) {
        Log::Warning("AnalyticsMgr.Initilize called again; the back-ends of the first call stay.");
        return;
    }
    switch (_currentType) {
        case AnalyticsType::Cloud:
            dicAnalytics.emplace_back(AnalyticsType::Cloud, std::make_unique<CloudAnalyticsMgr>());
            break;
        case AnalyticsType::Basic:
            dicAnalytics.emplace_back(AnalyticsType::Basic, std::make_unique<BasicAnalyticsMgr>());
            break;
        // Two entries under their own types, never one under All, so each can still be addressed
        // alone.
        case AnalyticsType::All:
            dicAnalytics.emplace_back(AnalyticsType::Basic, std::make_unique<BasicAnalyticsMgr>());
            dicAnalytics.emplace_back(AnalyticsType::Cloud, std::make_unique<CloudAnalyticsMgr>());
            break;
    }
    // Started only once the list is complete, in registration order.
    for (auto& [type, backend] : dicAnalytics) backend->Initilize();
}

// Get(All) finds nothing, as no entry is stored under All; custom events for All are handled
// before this lookup.
IAnalytics* AnalyticsMgr::Get(AnalyticsType type) const {
    for (auto& [t, backend] : dicAnalytics)
        if (t == type) return backend.get();
    return nullptr;
}

void AnalyticsMgr::Analytics_SendEvent_LevelStart(const std::string& levelName) {
    Log::Info("Level Start: " + levelName);
    for (auto& [type, backend] : dicAnalytics) backend->Analytics_SendEvent_LevelStart(levelName);
}

void AnalyticsMgr::Analytics_SendEvent_Custom(AnalyticsType type, const std::string& customEvent,
                                              const AnalyticsParams& data) {
    if (type == AnalyticsType::All) {
        for (auto& [t, backend] : dicAnalytics) backend->Analytics_SendEvent_Custom(customEvent, data);
        return;
    }
    // A type that this run did not register is a normal case: the event is dropped without a log
    // line.
    if (IAnalytics* backend = Get(type)) backend->Analytics_SendEvent_Custom(customEvent, data);
}

void AnalyticsMgr::Analytics_SendEvent_Ad(const std::string& customEvent, const std::string& placement,
                                          const std::string& errormsg) {
    for (auto& [type, backend] : dicAnalytics) backend->Analytics_SendEvent_Ad(customEvent, placement, errormsg);
}

}  // namespace fb
