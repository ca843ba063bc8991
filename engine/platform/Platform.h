#pragma once
#include <functional>
#include <string>

namespace fb {

/// The device around the app: its data folder, vibration, links, pause and quit.
class Platform {
public:
    /// Folder for prefs.json and the other stored files; created on first use.
    static const std::string& DataDir();
    static void SetDataDir(std::string dir);
    /// $XDG_DATA_HOME/fidgetbox, else ~/.local/share/fidgetbox.
    static std::string DefaultDataDir();
    /// The folder the running program's file is in; empty when the system does not say.
    static std::string ExecutableDir();

    /// One short device vibration (a trace event always; the backend buzzes or shakes).
    static void Vibrate();
    /// Opens a link with the desktop's handler; the URL is one argument, never shell text. False
    /// when nothing could take the link (no opener in this run, or the desktop's opener did not
    /// start), so the caller can tell the player. An opener that starts and then finds no program
    /// for the link calls `failedLater` on the main thread, some frames later.
    static bool OpenURL(const std::string& url, std::function<void()> failedLater = {});
    /// Asks the frame loop to quit after this frame.
    static void RequestQuit();
    static bool QuitRequested();

    /// Backend side.
    struct Hooks {
        std::function<void()> vibrate;
        /// True when the link was handed to an opener.
        std::function<bool(const std::string&, std::function<void()> failedLater)> openUrl;
    };
    static void SetHooks(Hooks hooks);
    static void Reset();
};

}  // namespace fb
