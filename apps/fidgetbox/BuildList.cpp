/*
 * Puts the program's scenes into one ordered list and fills the toy catalog on the way. Toys()
 * holds the table; MakeBuildList sets Boot and Home ahead of it, takes the scene name and builder
 * from each row, adds two scenes that are not toys, and hands the complete rows to ToyCatalog. The
 * call therefore has an effect beyond its result, and it must come before code that reads the
 * catalog, such as PaintAppIcon.
 */
#include "apps/fidgetbox/BuildList.h"

#include "app/ToyCatalog.h"
#include "shell/boot/BootScene.h"
#include "shell/home/HomeScene.h"
#include "apps/fidgetbox/DemoScene.h"
#include "toys/pop_it/PopItArt.h"
#include "toys/pop_it/PopItScene.h"
#include "toys/push_pop/PushPopArt.h"
#include "toys/push_pop/PushPopScene.h"
#include "toys/bubble_wrap/BubbleWrapArt.h"
#include "toys/bubble_wrap/BubbleWrapScene.h"
#include "toys/pop_spinner/PopSpinnerScene.h"
#include "toys/pop_spinner/SpinnerArt.h"
#include "toys/slime/SlimeArt.h"
#include "toys/slime/SlimeScene.h"
#include "toys/breakable/ShatterScene.h"
#include "toys/slicing/SlicingArt.h"
#include "toys/slicing/SlicingScene.h"
#include "toys/seeds/SeedsArt.h"
#include "toys/seeds/SeedsScene.h"
#include "toys/dominoes/DominoesArt.h"
#include "toys/dominoes/DominoesScene.h"
#include "toys/hammer/HammerArt.h"
#include "toys/hammer/HammerScene.h"
#include "toys/fill/FillArt.h"
#include "toys/fill/FillScene.h"
#include "toys/destruction/DestructionArt.h"
#include "toys/destruction/DestructionScene.h"
#include "toys/teeth/TeethArt.h"
#include "toys/teeth/TeethScene.h"
#include "toys/darts/DartsArt.h"
#include "toys/darts/DartsScene.h"
#include "toys/shredder/ShredderArt.h"
#include "toys/shredder/ShredderScene.h"
#include "toys/candy/CandyArt.h"
#include "toys/candy/CandyScene.h"
#include "toys/squishy/SquishyArt.h"
#include "toys/squishy/SquishyScene.h"
#include "toys/painting/PaintingArt.h"
#include "toys/painting/PaintingScene.h"
#include "toys/corn/CornArt.h"
#include "toys/corn/CornScene.h"
#include "toys/fidget_cube/FidgetCubeArt.h"
#include "toys/fidget_cube/FidgetCubeScene.h"
#include "toys/cleaning/CleaningArt.h"
#include "toys/cleaning/CleaningScene.h"
#include "toys/color_sort/ColorSortArt.h"
#include "toys/color_sort/ColorSortScene.h"

namespace fb {

namespace {
// The toys, in start-view order: scene name, namespace, the name on the icon, the scene, the icon,
// the busy replay. One line per toy; the build list, the start view, --list-toys, the smoke test
// and scripts/bench-toys are all made from it; clang-format would break the lines of the table.
// clang-format off
std::vector<ToyEntry> Toys() {
    // The order of the rows carries meaning. It decides each toy's place in the build list, and
    // the first row, PushPop, also supplies the picture for the program's desktop icon. The two
    // spinner rows share a namespace and a replay file but have their own scene name, builder and
    // icon, so they count as separate toys. Rows that end after the replay path leave the
    // remaining fields of ToyEntry at their defaults.
    return {
        // toys:
        {"PushPop", "Game_1", "Push Pop", BuildPushPopScene, Game_1::PushPopArt::PaintIcon, "bench/replays/push_pop_busy.jsonl"},
        {"PopIt", "Game_2", "Pop It", BuildPopItScene, Game_2::PopItArt::PaintIcon, "bench/replays/pop_it_busy.jsonl"},
        {"PopSpinner", "Game_6", "Pop Spinner", BuildPopSpinnerScene, Game_6::SpinnerArt::PaintManualIcon, "bench/replays/pop_spinner_busy.jsonl"},
        {"PopSpinnerAuto", "Game_6", "Auto Spinner", BuildPopSpinnerAutoScene, Game_6::SpinnerArt::PaintAutoIcon, "bench/replays/pop_spinner_busy.jsonl"},
        {"BubbleWrap", "Game_21", "Bubble Wrap", BuildBubbleWrapScene, Game_21::BubbleWrapArt::PaintIcon, "bench/replays/bubble_wrap_busy.jsonl"},
        {"Slime", "Game_11", "Slime", BuildSlimeScene, Game_11::SlimeArt::PaintIcon, "bench/replays/slime_busy.jsonl"},
        {"Slicing", "Game_17", "Slicing", BuildSlicingScene, Game_17::SlicingArt::PaintIcon, "bench/replays/slicing_busy.jsonl"},
        {"Seeds", "Game_5", "Seeds", BuildSeedsScene, Game_5::SeedsArt::PaintIcon, "bench/replays/seeds_busy.jsonl", 0.5, 2},
        {"Dominoes", "Game_8", "Dominoes", BuildDominoesScene, Game_8::DominoesArt::PaintIcon, "bench/replays/dominoes_busy.jsonl", 1.5, 5},
        {"Hammer", "Game_4", "Hammer", BuildHammerScene, Game_4::HammerArt::PaintIcon, "bench/replays/hammer_busy.jsonl", 0.5, 2},
        {"Fill", "Game_14", "Fill", BuildFillScene, Game_14::FillArt::PaintIcon, "bench/replays/fill_busy.jsonl", 0.5, 2},
        {"Destruction", "Game_20", "Destruction", BuildDestructionScene, Game_20::DestructionArt::PaintIcon, "bench/replays/destruction_busy.jsonl", 1.5, 5},
        {"Teeth", "Game_10", "Teeth Care", BuildTeethScene, Game_10::TeethArt::PaintIcon, "bench/replays/teeth_busy.jsonl", 0.5, 2},
        {"Darts", "Game_3", "Darts", BuildDartsScene, Game_3::DartsArt::PaintIcon, "bench/replays/darts_busy.jsonl", 0.5, 2},
        {"Shredder", "Game_12", "Shredder", BuildShredderScene, Game_12::ShredderArt::PaintIcon, "bench/replays/shredder_busy.jsonl", 1.5, 5},
        {"Candy", "Game_15", "Candy", BuildCandyScene, Game_15::CandyArt::PaintIcon, "bench/replays/candy_busy.jsonl", 1.5, 5},
        {"Squishy", "Game_7", "Squishy", BuildSquishyScene, Game_7::SquishyArt::PaintIcon, "bench/replays/squishy_busy.jsonl", 0.5, 2},
        {"Painting", "Game_13", "Painting", BuildPaintingScene, Game_13::PaintingArt::PaintIcon, "bench/replays/painting_busy.jsonl", 0.5, 2},
        {"Corn", "Game_19", "Corn", BuildCornScene, Game_19::CornArt::PaintIcon, "bench/replays/corn_busy.jsonl", 0.5, 2},
        {"FidgetCube", "Game_22", "Fidget Cube", BuildFidgetCubeScene, Game_22::FidgetCubeArt::PaintIcon, "bench/replays/fidget_cube_busy.jsonl", 0.5, 2},
        {"Cleaning", "Game_16", "Cleaning", BuildCleaningScene, Game_16::CleaningArt::PaintIcon, "bench/replays/cleaning_busy.jsonl", 0.5, 2},
        {"ColorSort", "Game_18", "Color Sort", BuildColorSortScene, Game_18::ColorSortArt::PaintIcon, "bench/replays/color_sort_busy.jsonl", 0.5, 2},
    };
}
// clang-format on
}  // namespace

std::vector<SceneEntry> MakeBuildList() {
    // Boot and Home take indices 0 and 1, so the toy in row n of the table, counting from 0,
    // becomes scene n + 2: PushPop is 2, PopIt is 3 and ColorSort, the last of the 22 rows, is 23.
    // A new entry placed here would shift them all.
    std::vector<SceneEntry> list = {
        {"Boot", BuildBootScene},
        {"Home", BuildHomeScene},
    };
    // Built once and used twice: the scene list needs the name and builder of each row, the
    // catalog needs whole rows.
    auto toys = Toys();
    // Has to run before the table is moved into the catalog below. Demo and Shatter are added to
    // list alone, at indices 24 and 25 after the toys, so they have no catalog entry.
    for (const ToyEntry& t : toys) list.push_back({t.sceneName, t.build});
    // The renderer's showcase, after the toys and without an icon: reachable with --scene Demo.
    list.push_back({"Demo", BuildDemoScene});
    // The breakable objects on their own, to play, look at and measure a shatter: --scene Shatter.
    list.push_back({"Shatter", BuildShatterScene});
    // The catalog takes over the vector here, so this must remain the last use of toys; a later
    // read would find it moved from, most likely empty.
    ToyCatalog::Set(std::move(toys));
    return list;
}

}  // namespace fb
