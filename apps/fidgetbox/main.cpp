// The Fidget Box program: the command line, and what it lists or writes before the program runs.
#include <cstdio>
#include <filesystem>

#include "app/ToyCatalog.h"
#include "apps/fidgetbox/AppIcon.h"
#include "apps/fidgetbox/BuildList.h"
#include "apps/fidgetbox/Options.h"
#include "apps/fidgetbox/Program.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"

using namespace fb;

// Turns the command line into one action and its exit status. Requests that only print or write
// something are answered in a fixed order and return before RunProgram starts the engine, so with
// several given the first one tested wins: help, then version, icon, scenes, toys.
int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!opt.Parse(argc, argv, error)) {
        std::fprintf(stderr, "fidgetbox: %s\n%s", error.c_str(), Options::Usage());
        return 2;
    }
    if (opt.help) {
        std::fputs(Options::Usage(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("fidgetbox %s\n", FB_VERSION);
        return 0;
    }
    // Installed, the assets sit beside bin/ in share/fidgetbox; a build tree reads the source tree's.
    if (std::string exeDir = Platform::ExecutableDir(); !exeDir.empty()) {
        std::error_code ec;
        std::filesystem::path installed = std::filesystem::path(exeDir) / FB_ASSETS_FROM_BIN;
        // With ec passed, a missing or unreadable directory gives false instead of throwing, and
        // the asset directory stays as it was.
        if (std::filesystem::is_directory(installed, ec)) Resources::SetAssetDir(installed.lexically_normal().string());
    }
    auto buildList = MakeBuildList();
    if (!opt.writeIconPath.empty()) return WriteAppIcon(opt.writeIconPath, 256) ? 0 : 1;
    if (opt.listScenes) {
        // The number is the build index; RunProgram loads index 0 first.
        for (size_t i = 0; i < buildList.size(); ++i) std::printf("%zu %s\n", i, buildList[i].name.c_str());
        return 0;
    }
    if (opt.listToys) {
        for (const ToyEntry& t : ToyCatalog::All())
            std::printf("%s\t%s\t%s\t%g\t%g\n", t.sceneName.c_str(), t.nameSpace.c_str(), t.busyReplay.c_str(),
                        t.medianBudgetMs, t.p99BudgetMs);
        return 0;
    }
    // The list is moved, so nothing here may read it afterwards.
    return RunProgram(opt, std::move(buildList));
}
