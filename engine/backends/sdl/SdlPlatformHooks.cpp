/*
 * Supplies Platform with its vibrate and openUrl hooks. A link is checked, passed to a child
 * xdg-open process, and remembered with its failure callback in a static list; ReapChildProcesses
 * has to be called regularly afterwards, as it alone collects the exit status and runs the
 * callback. The list has no lock, so starting and reaping belong on one thread.
 */
#include "engine/backends/sdl/SdlPlatformHooks.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenShake.h"

extern char** environ;

namespace fb {

namespace {
// A running opener and what to do if it ends without having opened the link.
struct Opener {
    pid_t pid;
    std::function<void()> failed;
};
std::vector<Opener>& Children() {
    static std::vector<Opener> openers;
    return openers;
}

class Rumble {
public:
    Rumble() {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
        inited_ = true;
        // Stops at the first device that both supports rumble and initialises; the ones that fail
        // are closed again at once.
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (!h) continue;
            if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                haptic_ = h;
            else
                SDL_HapticClose(h);
        }
    }
    ~Rumble() {
        if (haptic_) SDL_HapticClose(haptic_);
        // Tracked apart from haptic_, because the subsystem can start without any usable motor
        // being found.
        if (inited_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    Rumble(const Rumble&) = delete;
    Rumble& operator=(const Rumble&) = delete;
    /// False when there is no motor to buzz.
    bool Play() { return haptic_ && SDL_HapticRumblePlay(haptic_, 0.5f, 40) == 0; }

private:
    SDL_Haptic* haptic_ = nullptr;
    bool inited_ = false;
};
}  // namespace

bool IsOpenableUrl(const std::string& url) {
    if (url.empty() || url.size() > 4096) return false;
    // A scheme: letter, then letters, digits, + - . up to the colon.
    size_t colon = url.find(':');
    // The leading letter also rules out a string starting with '-', which would look like an
    // option.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // The unsigned cast lets bytes from 0x80 up, such as UTF-8, pass instead of comparing as
        // negative.
        if (u < 0x21 || u == 0x7f) return false;
    }
    return true;
}

bool SpawnUrlOpener(const std::string& url, std::function<void()> failed) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Not opening the link \"" + url + "\": it is not a well-formed URL.");
        return false;
    }
    std::string program = "xdg-open", arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::Warning(std::string("Cannot open the link: xdg-open did not start (") + std::strerror(err) + ").");
        return false;
    }
    Children().push_back({pid, std::move(failed)});
    return true;
}

void ReapChildProcesses() {
    auto& openers = Children();
    for (size_t i = 0; i < openers.size();) {
        int status = 0;
        pid_t r = waitpid(openers[i].pid, &status, WNOHANG);
        // 0 means still running. ECHILD means the status can no longer be had; the entry is
        // dropped and counted as failed, or it would stay listed for good.
        if (r == openers[i].pid || (r < 0 && errno == ECHILD)) {
            // xdg-open exits non-zero when no program takes the link (no browser, no handler
            // for the scheme).
            std::function<void()> failed = std::move(openers[i].failed);
            bool opened = r == openers[i].pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // The last entry fills the gap, so i does not advance. Removal comes before failed()
            // runs, because that callback may start another opener and grow this same vector.
            openers[i] = std::move(openers.back());
            openers.pop_back();
            if (!opened) {
                Log::Warning("The link could not be opened: no program took it.");
                if (failed) failed();
            }
        } else {
            ++i;
        }
    }
}

void InstallPlatformHooks() {
    const char* noShake = std::getenv("FIDGETBOX_NO_SHAKE");
    ScreenShake::SetEnabled(!(noShake && std::strcmp(noShake, "1") == 0));
    // Shared because std::function needs a copyable lambda and Rumble cannot be copied; the device
    // closes with the last copy of the hook.
    auto rumble = std::make_shared<Rumble>();
    Platform::Hooks hooks;
    hooks.vibrate = [rumble] {
        if (!rumble->Play()) ScreenShake::Kick();
    };
    hooks.openUrl = [](const std::string& url, std::function<void()> failed) {
        return SpawnUrlOpener(url, std::move(failed));
    };
    Platform::SetHooks(std::move(hooks));
}

}  // namespace fb
