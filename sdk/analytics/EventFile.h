#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace fb::sdk {

/// Event parameters: (name, text value) pairs in the order given.
using EventParams = std::vector<std::pair<std::string, std::string>>;

/// The analytics folder in the data folder, created if needed; empty (and one log line per run of
/// failures) when it cannot be made.
std::string AnalyticsDir();

/// Makes sure <data folder>/analytics/<fileName> exists (empty until the first event), so a
/// service's event log is there from the moment the service starts.
void EnsureEventFile(const std::string& fileName);

/// Appends one JSON line {"time", "event", "params"} to <data folder>/analytics/<fileName>, whole
/// or not at all (engine/store/StoredFile.h), and writes a trace event of kind "analytics" with
/// "backend", "event" and "params". "time" is the wall clock in Unix seconds. A file past 1 MiB is
/// moved to <fileName>.1 first, so it stays bounded.
void RecordAnalyticsEvent(const std::string& backend, const std::string& fileName, const std::string& event,
                          const EventParams& params);

/// The events of <data folder>/analytics/<fileName>, oldest first. A last line without its
/// newline (cut by a crash or a full disk) and lines that are not JSON objects are skipped.
std::vector<nlohmann::ordered_json> ReadEventFile(const std::string& fileName);

}  // namespace fb::sdk
