#pragma once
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

/// Appends one JSON line {"time", "event", "params"} to <data folder>/analytics/<fileName> and
/// writes a trace event of kind "analytics" with "backend", "event" and "params". "time" is the
/// wall clock in Unix seconds. A file past 1 MiB is moved to <fileName>.1 first, so it stays bounded.
void RecordAnalyticsEvent(const std::string& backend, const std::string& fileName, const std::string& event,
                          const EventParams& params);

}  // namespace fb::sdk
