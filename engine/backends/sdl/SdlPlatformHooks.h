#pragma once
// Platform services of the window build: vibration and opening links.
#include <functional>
#include <string>

namespace fb {

/// Sets Platform's hooks: vibrate rumbles an SDL haptic device when there is one, else kicks
/// ScreenShake (FIDGETBOX_NO_SHAKE=1 turns the shake off); openUrl starts `xdg-open URL`.
void InstallPlatformHooks();

/// Whether a link may be handed to xdg-open: a scheme and no spaces or control characters, and
/// nothing that xdg-open could take for an option.
bool IsOpenableUrl(const std::string& url);

/// Starts `xdg-open url` with the URL as one argument (no shell) and does not wait for it; when
/// it later exits without having opened the link, ReapChildProcesses calls `failed`.
bool SpawnUrlOpener(const std::string& url, std::function<void()> failed = {});

/// Collects the exit status of finished opener processes so none linger as zombies, and tells
/// of the ones that failed.
void ReapChildProcesses();

}  // namespace fb
