#pragma once
// What the desktop program remembers between runs that is not the player's: the render quality
// and where the window was. One small JSON file, desktop.json in the data folder, written through
// the background writer (engine/store/StoredFile.h); a phone build has no use for it.
#include <cstddef>
#include <string>
#include <vector>

namespace fb {

/// The window's place on the desktop, in screen pixels.
struct WindowPlacement {
    /// False until a window was placed and remembered: the system then picks the place.
    bool known = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
};

/// A display's usable area (the desktop less its panels), in screen pixels.
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The placement a window opens with, given the remembered one and the displays connected now.
/// The remembered place is kept while the band along its top edge, where the title bar is
/// grabbed, lies on a display (its full height, and enough of its width to take hold of); a
/// window bigger than that display shrinks to it. Otherwise the result is not known (the system
/// centres the default window), keeping only the wish for full screen.
WindowPlacement PlacementOnDisplays(const WindowPlacement& remembered, const std::vector<DisplayArea>& displays);

class DesktopSettings {
public:
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    /// Loads <dir>/desktop.json. A file that cannot be read (not a JSON object, too big, nested
    /// too deep) is logged once, kept aside as desktop.json.bad-<time>, and the defaults apply; a
    /// value of the wrong type or out of range is logged and its default used.
    static void Open(const std::string& dir);
    /// "auto", "low", "medium" or "high"; "auto" when nothing valid is stored.
    static const std::string& Quality();
    static void SetQuality(const std::string& quality);
    static const WindowPlacement& Window();
    static void SetWindow(const WindowPlacement& placement);
    static const std::string& Path();
    /// Forgets the open file (tests).
    static void Reset();

    static bool IsQualityName(const std::string& name);
};

}  // namespace fb
