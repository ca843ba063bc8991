/*
 * Stores analytics events as one JSON object per line and reads them back. RecordAnalyticsEvent
 * emits the trace before it touches the disk, so an event is traced even when the folder cannot be
 * made. ReadEventFile reads the current file only, not the one moved to ".1".
 */
#include "sdk/analytics/EventFile.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/json/JsonText.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/store/StoredFile.h"

namespace fb::sdk {

namespace {
constexpr uintmax_t kMaxFileBytes = 1024 * 1024;

// One line per path that fails, not one per event.
void ReportOnce(const std::string& path, const std::string& what) {
    // Lives as long as the process, so a path that recovers and fails again is not reported twice.
    static std::set<std::string> reported;
    if (reported.insert(path).second)
        Log::Error("Analytics: " + what + " (" + path + "); events are not stored there.");
}
}  // namespace

std::string AnalyticsDir() {
    std::string dir = Platform::DataDir() + "/analytics";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        ReportOnce(dir, "cannot create the analytics folder");
        return {};
    }
    return dir;
}

void EnsureEventFile(const std::string& fileName) {
    std::string dir = AnalyticsDir();
    if (dir.empty()) return;
    std::string path = dir + "/" + fileName;
    // Append mode creates a missing file and leaves existing events untouched.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) ReportOnce(path, "cannot create the event file");
}

void RecordAnalyticsEvent(const std::string& backend, const std::string& fileName, const std::string& event,
                          const EventParams& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // A repeated name keeps its first place but takes the last value: ("a", "1"), ("a", "2") gives
    // {"a": "2"}.
    for (const auto& [name, value] : params) p[name] = value;
    Trace::Emit("analytics", {{"backend", backend}, {"event", event}, {"params", p}});

    std::string dir = AnalyticsDir();
    if (dir.empty()) return;
    std::string path = dir + "/" + fileName;
    std::error_code ec;
    // Tested before the append, so the line that crosses the limit still goes into the old file
    // and the next event moves it. The rename replaces an earlier ".1".
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > kMaxFileBytes)
        std::filesystem::rename(path, path + ".1", ec);
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::ordered_json line;
    // Rounded to milliseconds: 12.34567 becomes 12.346.
    line["time"] = std::round(now * 1000.0) / 1000.0;
    line["event"] = event;
    line["params"] = p;
    // Invalid UTF-8 is replaced, where the default handler would throw.
    AppendStoredLine(path, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<nlohmann::ordered_json> ReadEventFile(const std::string& fileName) {
    std::vector<nlohmann::ordered_json> events;
    std::ifstream in(Platform::DataDir() + "/analytics/" + fileName, std::ios::binary);
    std::string line;
    // A line without its newline is one being written, or cut by a crash: it is not an event yet.
    while (std::getline(in, line) && !in.eof()) {
        auto j = ParseJsonText<nlohmann::ordered_json>(line);
        if (j.is_object()) events.push_back(std::move(j));
    }
    return events;
}

}  // namespace fb::sdk
