#include "apps/fidgetbox/BuildList.h"

#include "app/boot/BootScene.h"

namespace fb {

std::vector<SceneEntry> MakeBuildList() {
    return {
        {"Boot", BuildBootScene},
    };
}

}  // namespace fb
