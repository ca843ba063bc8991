#pragma once
// The trace: one JSON object per line for every log line, sound action, vibration, master-volume
// change, scene load, analytics and ad event, each stamped with frame and time.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fb {

class Trace {
public:
    /// Starts writing to a file; false (and a log line) when it cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    /// Keeps events in memory too, for tests.
    static void SetCapture(bool on);
    static const std::vector<nlohmann::ordered_json>& Captured();
    static void ClearCaptured();
    /// Whether events go anywhere: callers on hot paths skip building their fields when not.
    static bool Active();
    /// Writes an event of this kind with the given fields (frame, time and kind come first).
    static void Emit(const std::string& kind, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    /// Captured events of one kind.
    static std::vector<nlohmann::ordered_json> OfKind(const std::string& kind);
};

}  // namespace fb
