#include "toys/color_sort/ColorSortScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "toys/color_sort/ColorController.h"
#include "toys/color_sort/ColorItem.h"
#include "toys/color_sort/ColorSortArt.h"
#include "toys/color_sort/GradientStrip.h"
#include "toys/color_sort/SolveSparkle.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using namespace Game_18;
using namespace uibuild;

// Eight tiles: enough to be a puzzle, each still a finger wide on a phone (canvas units of a
// 1080-wide screen).
constexpr int kTiles = 8;
constexpr Vector2 kCell{110.0f, 470.0f};
constexpr float kSpacing = 12.0f;

const Color kInk = Color::Hex(0x4A4468);
const Color kSoftInk = Color::Hex(0x8E88AE);

}  // namespace

void BuildColorSortScene(Scene&) {
    StageDef stage = DefaultStageDef();
    stage.background.top = Color::Hex(0xF6F2FF);
    stage.background.bottom = Color::Hex(0xDCE7F8);
    stage.background.glow = 0.5f;
    BuildStage(stage);

    GameObject& canvas = CreateCanvasObject("Canvas");
    Transform& root = canvas.transform();

    Text& counter = Label(Box("Number", root, {0.5f, 1.0f}, {0, -330}, {600, 170}), "0", 150, kInk, true);
    Label(Box("Caption", root, {0.5f, 1.0f}, {0, -435}, {600, 60}), "sorted", 40, kSoftInk);

    // A soft card the strip and the row sit on.
    Image& card = Fill(Box("Card", root, {0.5f, 0.5f}, {0, -10}, {1020, 800}), Color(1, 1, 1, 0.78f), 48);
    card.raycastTarget = false;
    card.shadowColor = Color(0.3f, 0.25f, 0.5f, 0.12f);
    card.shadowOffset = {0, -10};
    card.shadowSoftness = 40;

    auto gradient = Material::Create(Shader::Gradient);
    gradient->name = "ma_Gradient";
    gradient->gradientAxis = Vector3::right();
    GameObject& strip = Box("Strip", root, {0.5f, 0.5f}, {0, 300}, {964, 92});
    GradientStrip& bar = strip.AddComponent<GradientStrip>();
    bar.material = gradient;
    bar.cornerRadius = 30;
    bar.raycastTarget = false;

    GameObject& row = Box("Row", root, {0.5f, 0.5f}, {0, -60}, {1000, kCell.y});
    CanvasGroup& group = row.AddComponent<CanvasGroup>();
    GridLayout& grid = row.AddComponent<GridLayout>();
    grid.columns = kTiles;
    grid.cellSize = kCell;
    grid.spacing = {kSpacing, 0};
    grid.fitHeight = false;

    std::vector<Ref<ColorItem>> items;
    for (int i = 0; i < kTiles; ++i) {
        GameObject& tile = CreateUIObject("Color_" + std::to_string(i), &row.transform());
        Rt(tile).SetSizeDelta(kCell);
        Image& face = Fill(Stretched("Face", tile.transform()), Color::white(), 26);
        face.shadowColor = Color(0.16f, 0.12f, 0.3f, 0.2f);
        ColorItem& item = tile.AddComponent<ColorItem>();
        item._imageColor = Material::Create(Shader::Unlit);
        item._imageColor->name = tile.name;
        item.face = &face;
        items.push_back(&item);
    }

    Label(Box("Hint", root, {0.5f, 0.0f}, {0, 330}, {960, 60}), "Drag the tiles into the order of the strip", 38,
          kSoftInk);

    // Drawn last, over the row.
    GameObject& glitter = Stretched("Sparkles", root);
    SolveSparkle& sparkle = glitter.AddComponent<SolveSparkle>();

    AudioSource& audio = row.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    row.AddComponentWith<ColorController>([&](ColorController& c) {
        c.canvasGroup = &group;
        c.numberText = &counter;
        c.audioSource = &audio;
        c.audioClip = Synth::Make(ColorSortArt::kSolved);
        c.colorItems = items;
        c.ma_Gradient = gradient;
        c.clipPick = Synth::Make(ColorSortArt::kPick);
        c.clipDrop = Synth::Make(ColorSortArt::kDrop);
        c.sparkle = &sparkle;
    });
}

}  // namespace fb
