/*
 * Counts the app's launches and records custom events for the "basic" backend. The first
 * LaunchCount or CustomEvent of a run reads the stored count, adds one and writes it back;
 * LaunchState then holds the result, so later calls do not count again.
 */
#include "sdk/analytics/BasicAnalytics.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/store/StoredFile.h"
#include "sdk/ServiceHost.h"

namespace fb::sdk {

namespace {
// The file holds one small number.
constexpr size_t kMaxFileBytes = 4096;

struct LaunchState {
    int count = 0;  // 0: this run not counted yet
};

int CountThisLaunch() {
    std::string dir = AnalyticsDir();
    if (dir.empty()) return 1;  // nothing can be kept: every run looks like the first
    std::string path = dir + "/launches.json";
    int stored = 0;
    // The check accepts only integers from 0 to INT32_MAX, which makes the cast to int below
    // lossless. A missing file leaves stored at 0, so the first run gives 1.
    StoredJson file = ReadStoredJson(path, kMaxFileBytes, "a launch count", [](const nlohmann::ordered_json& j) {
        return j.is_object() && j.contains("launches") && j["launches"].is_number_integer() &&
               j["launches"].get<int64_t>() >= 0 && j["launches"].get<int64_t>() <= INT32_MAX;
    });
    if (file.state == StoredState::Read) stored = static_cast<int>(file.value["launches"].get<int64_t>());
    if (file.state == StoredState::Unreadable) {
        std::string aside = KeepAside(path);
        Log::Error("Analytics: the launch count file was unreadable (" + file.why + "); it was kept as " + aside +
                   " and counting starts again.");
    }
    // Saturating, because the accepted range includes INT32_MAX, where a plain + 1 would overflow.
    int count = Mathf::SaturatingIncrement(stored);
    WriteStoredFile(path, nlohmann::json{{"launches", count}}.dump() + "\n", kMaxFileBytes);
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
