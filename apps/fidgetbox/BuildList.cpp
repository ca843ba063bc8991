#include "apps/fidgetbox/BuildList.h"

#include "app/ToyCatalog.h"
#include "shell/boot/BootScene.h"
#include "shell/home/HomeScene.h"
#include "apps/fidgetbox/DemoScene.h"
#include "toys/pop_it/PopItScene.h"
#include "toys/push_pop/PushPopScene.h"
#include "toys/bubble_wrap/BubbleWrapScene.h"
#include "toys/pop_spinner/PopSpinnerScene.h"
#include "toys/slime/SlimeScene.h"

namespace fb {

namespace {
// The toys, in start-view order: scene name, the name on the icon, the scene, the icon.
// One line per toy; the build list and the start view are both made from it.
std::vector<ToyEntry> Toys() {
    return {
        // toys:
        {"PushPop", "Push Pop", BuildPushPopScene, PaintPushPopIcon},
        {"PopIt", "Pop It", BuildPopItScene, PaintPopItIcon},
        {"PopSpinner", "Pop Spinner", BuildPopSpinnerScene, PaintPopSpinnerIcon},
        {"PopSpinnerAuto", "Auto Spinner", BuildPopSpinnerAutoScene, PaintPopSpinnerAutoIcon},
        {"BubbleWrap", "Bubble Wrap", BuildBubbleWrapScene, PaintBubbleWrapIcon},
        {"Slime", "Slime", BuildSlimeScene, PaintSlimeIcon},
    };
}
}  // namespace

std::vector<SceneEntry> MakeBuildList() {
    std::vector<SceneEntry> list = {
        {"Boot", BuildBootScene},
        {"Home", BuildHomeScene},
    };
    auto toys = Toys();
    for (const ToyEntry& t : toys) list.push_back({t.sceneName, t.build});
    // The renderer's showcase, after the toys and without an icon: reachable with --scene Demo.
    list.push_back({"Demo", BuildDemoScene});
    ToyCatalog::Set(std::move(toys));
    return list;
}

}  // namespace fb
