#include "apps/fidgetbox/BuildList.h"

#include "app/ToyCatalog.h"
#include "app/boot/BootScene.h"
#include "apps/fidgetbox/DemoScene.h"

namespace fb {

namespace {
// The toys, in start-view order: scene name, the name on the icon, the scene, the icon.
// One line per toy; the build list and the start view are both made from it.
std::vector<ToyEntry> Toys() {
    return {
        // toys:
    };
}
}  // namespace

std::vector<SceneEntry> MakeBuildList() {
    std::vector<SceneEntry> list = {
        {"Boot", BuildBootScene},
        {"Demo", BuildDemoScene},
    };
    auto toys = Toys();
    for (const ToyEntry& t : toys) list.push_back({t.sceneName, t.build});
    ToyCatalog::Set(std::move(toys));
    return list;
}

}  // namespace fb
