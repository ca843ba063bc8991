#pragma once
#include <cstdint>
#include <string>

namespace fb {

/// The program's command line.
struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the app quits
    std::string dataDir;
    uint64_t seed = 1;
    std::string replayPath, recordPath, tracePath, scene, screenshotPath, screenshotDir, configUrl;
    /// "auto", "low", "medium" or "high"; empty: the stored choice.
    std::string quality;
    int screenshotEvery = 0;
    bool stats = false, listScenes = false, listToys = false, help = false, quiet = false, verbose = false;
    bool version = false, loopReplay = false;
    /// Not in the usage text: the build paints the desktop icon with it.
    std::string writeIconPath;

    /// Parses argv; on a bad option fills error and returns false.
    bool Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};

}  // namespace fb
