/*
 * Stamps events with frame and time and sends them to a file, an in-memory list, or both. The two
 * outputs are independent: Open and Close govern the file, SetCapture the list. Captured events
 * stay until ClearCaptured, even after capture is switched off.
 */
#include "engine/log/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/time/Time.h"

namespace fb {

namespace {
FILE* file = nullptr;
bool capture = false;
std::vector<nlohmann::ordered_json>& Store() {
    static std::vector<nlohmann::ordered_json> v;
    return v;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    // Closing first keeps a second Open from leaking the earlier handle; if the new path fails,
    // the old trace has still ended.
    Close();
    file = std::fopen(path.c_str(), "w");
    if (!file) std::fprintf(stderr, "[error] Cannot write the trace file %s; check the folder exists.\n", path.c_str());
    return file != nullptr;
}

void Trace::Close() {
    if (file) std::fclose(file);
    file = nullptr;
}

void Trace::SetCapture(bool on) { capture = on; }

bool Trace::Active() { return file || capture; }
const std::vector<nlohmann::ordered_json>& Trace::Captured() { return Store(); }
void Trace::ClearCaptured() { Store().clear(); }

void Trace::Emit(const std::string& kind, const nlohmann::ordered_json& fields) {
    if (!file && !capture) return;
    nlohmann::ordered_json e;
    e["frame"] = Time::frameCount();
    // Rounds to milliseconds: 1.23456 becomes 1235 / 1000 = 1.235.
    e["time"] = std::round(Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
    e["kind"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
    if (file) {
        // Invalid UTF-8 is replaced; the default handler would throw.
        std::string line = e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), file);
        // Flushed per event, so a crash does not lose buffered lines.
        std::fflush(file);
    }
    if (capture) Store().push_back(std::move(e));
}

std::vector<nlohmann::ordered_json> Trace::OfKind(const std::string& kind) {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : Store())
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

}  // namespace fb
