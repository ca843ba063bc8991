#pragma once
// The engine's basic analytics service, as a local stand-in: custom events go to
// analytics/basic.jsonl in the data folder, and it counts the app's launches.
#include <string>

#include "sdk/analytics/EventFile.h"

namespace fb::sdk {

class BasicAnalytics {
public:
    /// Launches of the app with this data folder, this run included: 1 on the first run. The run
    /// is counted on the first call and kept in analytics/launches.json.
    static int LaunchCount();
    /// Records a custom event with its parameters.
    static void CustomEvent(const std::string& eventName, const EventParams& parameters = {});
};

}  // namespace fb::sdk
