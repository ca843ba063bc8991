#include "apps/fidgetbox/BuildList.h"

#include "app/boot/BootScene.h"
#include "apps/fidgetbox/DemoScene.h"

namespace fb {

std::vector<SceneEntry> MakeBuildList() {
    return {
        {"Boot", BuildBootScene},
        {"Demo", BuildDemoScene},
    };
}

}  // namespace fb
