/*
 * Holds the data folder, the quit request and the backend's hooks in one process-wide state.
 * Device actions go through the hooks; with none set, a vibration leaves at most a trace and a
 * link is logged and refused. Quitting is a flag that RequestQuit sets and QuitRequested reports.
 */
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace fb {

namespace {
struct State {
    std::string dataDir;
    bool quit = false;
    Platform::Hooks hooks;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::string Platform::DefaultDataDir() {
    // An empty variable counts as unset; otherwise the folder would land at the file system's
    // root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/fidgetbox";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/fidgetbox";
    return "fidgetbox-data";
}

std::string Platform::ExecutableDir() {
    // With an error code, a failed lookup gives an empty string instead of an exception.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

const std::string& Platform::DataDir() {
    if (S().dataDir.empty()) SetDataDir(DefaultDataDir());
    return S().dataDir;
}

void Platform::SetDataDir(std::string dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("Cannot create the data folder " + dir + ": " + ec.message());
    // Stored even after a failure, so DataDir does not retry on each call.
    S().dataDir = std::move(dir);
}

void Platform::Vibrate() {
    if (Trace::Active()) Trace::Emit("vibrate");
    if (S().hooks.vibrate) S().hooks.vibrate();
}

bool Platform::OpenURL(const std::string& url, std::function<void()> failedLater) {
    Trace::Emit("open_url", {{"url", url}});
    if (S().hooks.openUrl) return S().hooks.openUrl(url, std::move(failedLater));
    Log::Info("No link opener in this run; not opened: " + url);
    return false;
}

void Platform::RequestQuit() { S().quit = true; }
bool Platform::QuitRequested() { return S().quit; }
void Platform::SetHooks(Hooks hooks) { S().hooks = std::move(hooks); }

// The data folder stays as it was set.
void Platform::Reset() {
    S().quit = false;
    S().hooks = {};
}

}  // namespace fb
