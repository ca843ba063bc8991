#include "sdk/analytics/BasicAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "sdk/ServiceHost.h"

namespace fb::sdk {

namespace {
struct LaunchState {
    int count = 0;  // 0: this run not counted yet
};

int CountThisLaunch() {
    std::string dir = AnalyticsDir();
    if (dir.empty()) return 1;  // nothing can be kept: every run looks like the first
    std::string path = dir + "/launches.json";
    int stored = 0;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        in.close();
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_object() && j.contains("launches") && j["launches"].is_number_integer() &&
            j["launches"].get<int64_t>() >= 0 && j["launches"].get<int64_t>() < (1LL << 30)) {
            stored = static_cast<int>(j["launches"].get<int64_t>());
        } else {
            std::string aside = KeepAside(path);
            Log::Error("Analytics: the launch count file was unreadable; it was kept as " + aside +
                       " and counting starts again.");
        }
    }
    int count = stored + 1;
    WriteFileAtomic(path, nlohmann::json{{"launches", count}}.dump() + "\n");
    return count;
}
}  // namespace

int BasicAnalytics::LaunchCount() {
    auto state = ServiceHost::Get().State<LaunchState>();
    if (state->count == 0) {
        state->count = CountThisLaunch();
        EnsureEventFile("basic.jsonl");
    }
    return state->count;
}

void BasicAnalytics::CustomEvent(const std::string& eventName, const EventParams& parameters) {
    LaunchCount();  // the service counts the launch as soon as it is used
    RecordAnalyticsEvent("basic", "basic.jsonl", eventName, parameters);
}

}  // namespace fb::sdk
