/*
 * Keeps the render quality and the window placement in one process-wide state and mirrors them to
 * a JSON file. Open has to come first, as it sets the path; until then the setters change memory
 * only. Loading judges quality and window apart, so a bad one leaves the other in use.
 * PlacementOnDisplays touches none of this state: it fits a given placement to the given displays.
 */
#include "engine/platform/DesktopSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/RenderQuality.h"
#include "engine/store/StoredFile.h"

namespace fb {

namespace {
struct State {
    std::string path;
    std::string quality = "auto";
    WindowPlacement window;
};
State& S() {
    static State s;
    return s;
}

// A placement no desktop has (negative or huge sizes) is a damaged file, not a wish.
constexpr int kMaxCoordinate = 1 << 16;
constexpr int kMinWindowSide = 100;

// Writes out only on success. A missing key just returns false, while a wrong type or a value
// outside [lo, hi] also adds its name to bad, as in "window.x, window.width".
bool ReadInt(const nlohmann::ordered_json& obj, const char* key, int lo, int hi, int& out, std::string& bad) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    // The type test comes first because get throws on a value that is not a number; 100.0 is no
    // integer here either.
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
        bad += (bad.empty() ? "" : ", ") + std::string("window.") + key;
        return false;
    }
    out = it->get<int>();
    return true;
}

void Save() {
    if (S().path.empty()) return;
    nlohmann::ordered_json j;
    j["quality"] = S().quality;
    // An unknown placement is left out, so the next Open finds no window and keeps known false.
    if (S().window.known) {
        const WindowPlacement& w = S().window;
        j["window"] = {{"x", w.x}, {"y", w.y}, {"width", w.width}, {"height", w.height}, {"fullscreen", w.fullscreen}};
    }
    WriteStoredFile(S().path, j.dump(2) + "\n", DesktopSettings::kMaxFileBytes);
}
}  // namespace

bool DesktopSettings::IsQualityName(const std::string& name) {
    QualityTier tier;
    return name == "auto" || ParseTier(name, tier);
}

void DesktopSettings::Open(const std::string& dir) {
    // Starting afresh keeps values from an earlier Open from surviving where the new file lacks
    // them.
    S() = State{};
    S().path = dir + "/desktop.json";
    StoredJson doc = ReadStoredJson(S().path, kMaxFileBytes, "a JSON object",
                                    [](const nlohmann::ordered_json& j) { return j.is_object(); });
    if (doc.state == StoredState::Missing) return;
    if (doc.state == StoredState::Unreadable) {
        std::string aside = KeepAside(S().path);
        Log::Warning("The desktop settings file " + S().path + " is unreadable (" + doc.why + "); it was kept as " +
                     aside + " and the defaults apply.");
        return;
    }
    std::string bad;
    if (auto q = doc.value.find("quality"); q != doc.value.end()) {
        if (q->is_string() && IsQualityName(q->get<std::string>()))
            S().quality = q->get<std::string>();
        else
            bad = "quality";
    }
    if (auto w = doc.value.find("window"); w != doc.value.end()) {
        WindowPlacement p;
        if (!w->is_object()) {
            bad += (bad.empty() ? "" : ", ") + std::string("window");
        } else {
            // Four separate calls, not one chain of &&, so that a bad x does not stop the later
            // fields from being checked and named.
            bool x = ReadInt(*w, "x", -kMaxCoordinate, kMaxCoordinate, p.x, bad);
            bool y = ReadInt(*w, "y", -kMaxCoordinate, kMaxCoordinate, p.y, bad);
            bool width = ReadInt(*w, "width", kMinWindowSide, kMaxCoordinate, p.width, bad);
            bool height = ReadInt(*w, "height", kMinWindowSide, kMaxCoordinate, p.height, bad);
            if (auto f = w->find("fullscreen"); f != w->end() && f->is_boolean()) p.fullscreen = f->get<bool>();
            // The four numbers count only together: a good position with a bad width is dropped
            // whole.
            p.known = x && y && width && height;
            if (p.known) S().window = p;
        }
    }
    if (!bad.empty())
        Log::Warning("The desktop settings file " + S().path + " has values that cannot be used (" + bad +
                     "); their defaults apply.");
}

const std::string& DesktopSettings::Quality() { return S().quality; }

void DesktopSettings::SetQuality(const std::string& quality) {
    // An unknown name is ignored, and an unchanged one causes no write.
    if (!IsQualityName(quality) || quality == S().quality) return;
    S().quality = quality;
    Save();
}

const WindowPlacement& DesktopSettings::Window() { return S().window; }

void DesktopSettings::SetWindow(const WindowPlacement& placement) {
    const WindowPlacement& w = S().window;
    if (w.known == placement.known && w.x == placement.x && w.y == placement.y && w.width == placement.width &&
        w.height == placement.height && w.fullscreen == placement.fullscreen)
        return;
    S().window = placement;
    Save();
}

// Takes the first display in list order that passes both tests, even if a later one shows more of
// the window.
WindowPlacement PlacementOnDisplays(const WindowPlacement& remembered, const std::vector<DisplayArea>& displays) {
    // About a title bar's height, and enough width to get a pointer on it.
    constexpr int kBand = 32, kGrip = 64;
    const WindowPlacement& w = remembered;
    if (w.known)
        for (const DisplayArea& d : displays) {
            bool bandInside = w.y >= d.y && w.y + kBand <= d.y + d.height;
            // Width of the overlap, negative when they lie apart. A window at x 1900, 800 wide, on
            // a display from 0 to 1920 shares 1920 - 1900 = 20 pixels, under the 64 needed, so the
            // display is passed over.
            int shared = std::min(w.x + w.width, d.x + d.width) - std::max(w.x, d.x);
            if (!bandInside || shared < std::min(kGrip, w.width)) continue;
            WindowPlacement fitted = w;
            // Only the size is fitted; x and y stay, so part of the window may still hang over an
            // edge.
            fitted.width = std::min(w.width, d.width);
            fitted.height = std::min(w.height, d.height);
            return fitted;
        }
    WindowPlacement fallback;
    fallback.fullscreen = w.fullscreen;
    return fallback;
}

const std::string& DesktopSettings::Path() { return S().path; }

void DesktopSettings::Reset() { S() = State{}; }

}  // namespace fb
