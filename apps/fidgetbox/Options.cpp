/*
 * Turns the command line into the fields of an Options object and holds the help text. Parse walks
 * the words from left to right: a plain flag sets a bool, while other options fetch their value
 * through a local helper, with ParseNumber checking the numeric ones. The first mistake ends the
 * walk with false and a message in error; fields set before it keep their new values. When an
 * option is repeated, the last one wins.
 */
#include "apps/fidgetbox/Options.h"

#include <charconv>
#include <cstring>

#include "engine/platform/DesktopSettings.h"

namespace fb {

namespace {
// Accepts text only when the whole of it is a number: "60" passes, while "", "60x", " 60" and
// "+60" do not. On "60x" out has already received 60 when false is returned, so callers must go by
// the result and not by out.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

// The adjacent literals join into a single string that lives as long as the program, so the caller
// has nothing to free. The text is not derived from Parse; a changed option has to be edited in
// both.
const char* Options::Usage() {
    return "Usage: fidgetbox [options]\n"
           "  --headless              no window, no sound device; fixed 1/60 s frames, as fast as possible\n"
           "  --frames N              run N frames, then quit as the app quits (quit hooks run)\n"
           "  --data-dir DIR          where prefs.json and the other stored files live\n"
           "                          (default $XDG_DATA_HOME/fidgetbox, else ~/.local/share/fidgetbox)\n"
           "  --seed N                seed of the random generator (default 1)\n"
           "  --replay FILE           play back touches from a replay file (JSON lines)\n"
           "  --loop-replay           play the replay again each time it ends (long runs of busy play)\n"
           "  --record FILE           record touches to a replay file\n"
           "  --trace FILE            write log lines, sounds, vibrations, scene loads, analytics and ads\n"
           "                          as JSON lines\n"
           "  --stats                 print CPU time per frame, that of the frame that built the scene\n"
           "                          (--scene, else the home scene), peak memory and the wall-clock\n"
           "                          interval between frames (median, p99, frames per second) at exit\n"
           "  --scene NAME            open this toy's scene instead of the home scene\n"
           "  --quality TIER          render quality: auto (the default), low, medium or high; a window\n"
           "                          run remembers the choice for later runs (desktop.json)\n"
           "  --config-url URL        fetch the remote configuration once at boot from URL (https://, or\n"
           "                          http:// to a loopback address such as 127.0.0.1 or [::1])\n"
           "  --list-scenes           print the build list and exit\n"
           "  --list-toys             print the toy table (scene, namespace, busy replay, median and p99\n"
           "                          frame budget in ms; tab-separated) and exit\n"
           "  --screenshot PATH       write a PNG of the last frame\n"
           "  --screenshot-every N DIR  write a PNG every N frames into DIR\n"
           "  --verbose               show info lines on the console too (by default it shows warnings\n"
           "                          and errors; every line reaches the trace)\n"
           "  --quiet                 show only errors on the console\n"
           "  --version               print the program's version and exit\n"
           "  --help                  this text\n";
}

bool Options::Parse(int argc, char** argv, std::string& error) {
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. The next word is
        // taken whatever it looks like: in "--frames --stats" the value is "--stats", which the
        // number check then refuses.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") headless = true;
        else if (a == "--stats") stats = true;
        else if (a == "--list-scenes") listScenes = true;
        else if (a == "--list-toys") listToys = true;
        else if (a == "--help" || a == "-h") help = true;
        else if (a == "--quiet") quiet = true;
        else if (a == "--verbose") verbose = true;
        else if (a == "--version") version = true;
        else if (a == "--loop-replay") loopReplay = true;
        else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            // The comma expression stores the message and then yields false as the result. Zero
            // frames is allowed.
            if (!ParseNumber(v, frames) || frames < 0) return error = "--frames needs a whole number of frames", false;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            if (!ParseNumber(v, seed)) return error = "--seed needs a whole number", false;
        } else if (a == "--quality") {
            const char* v = value("--quality");
            if (!v) return false;
            // Checked before the assignment, so a wrong name leaves quality as it was.
            if (!DesktopSettings::IsQualityName(v)) return error = "--quality needs auto, low, medium or high", false;
            quality = v;
        } else if (a == "--screenshot-every") {
            const char* n = value("--screenshot-every");
            if (!n) return false;
            if (!ParseNumber(n, screenshotEvery) || screenshotEvery <= 0)
                return error = "--screenshot-every needs a positive frame count", false;
            // The second value of the same option. In "--screenshot-every 30 shots" i goes from 1
            // to 2 for the count and to 3 for the folder, and the loop continues at 4.
            const char* d = value("--screenshot-every");
            if (!d) return false;
            screenshotDir = d;
        } else if (a == "--data-dir" || a == "--replay" || a == "--record" || a == "--trace" || a == "--scene" ||
                   a == "--screenshot" || a == "--config-url" || a == "--write-icon") {
            const char* v = value(a.c_str());
            if (!v) return false;
            // This chain must list the same names as the condition above. Its last arm stands for
            // --screenshot, so a name added to the condition alone would end up in screenshotPath.
            std::string& target = a == "--data-dir"     ? dataDir
                                  : a == "--replay"     ? replayPath
                                  : a == "--record"     ? recordPath
                                  : a == "--trace"      ? tracePath
                                  : a == "--scene"      ? scene
                                  : a == "--config-url" ? configUrl
                                  : a == "--write-icon" ? writeIconPath
                                                        : screenshotPath;
            target = v;
        } else {
            // Words are compared whole, so "--seed=5" and a stray file name land here too.
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace fb
