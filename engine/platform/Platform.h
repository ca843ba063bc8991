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
    /// when nothing could take the link: no opener in this run (headless, tests), so the caller
    /// can tell the player.
    static bool OpenURL(const std::string& url);
    /// Asks the frame loop to quit after this frame.
    static void RequestQuit();
    static bool QuitRequested();

    /// Backend side.
    struct Hooks {
        std::function<void()> vibrate;
        std::function<void(const std::string&)> openUrl;
    };
    static void SetHooks(Hooks hooks);
    static void Reset();
};

}  // namespace fb
