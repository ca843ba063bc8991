/*
 * Builds the toy's scene in code: the stage and a modelled desk first, then a canvas with the
 * count, the gradient strip, the row of tiles and the glitter layer. The strip and the controller
 * are handed the same gradient material, so the strip draws whatever end colours that material
 * holds. The controller sits on the row and is added last, because it takes references to the
 * parts built before it.
 */
#include "toys/color_sort/ColorSortScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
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
// Eight cells and seven gaps make 8 * 110 + 7 * 12 = 964 units, the width given to the strip, so
// the two line up. A change to the tile count, cell width or spacing needs the strip's width
// changed too, and the sum must stay within the row's 1000.
constexpr Vector2 kCell{110.0f, 470.0f};
constexpr float kSpacing = 12.0f;

const Color kInk = Color::Hex(0x4A4468);
const Color kSoftInk = Color::Hex(0x8E88AE);

// The mesh and material are shared, not owned by one object: the five swatches below all pass the
// same chip mesh.
GameObject& Model(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                  Vector3 euler = {}) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalEulerAngles(euler);
    go.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    go.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(mat));
    return go;
}

// The desk under the cards: a soft dotted felt mat, and a fan of paint swatches in its corner.
void BuildDesk() {
    auto felt = Material::Lit(0xEEE8FA, 0.08f);
    felt->SetMainTexture(TextureGen::PolkaDots(256, Color::Hex(0xEFEAFB), Color::Hex(0xE6DFF7), 6, 0.14f));
    felt->mainTextureScale = {4, 7};
    Model("Mat", MeshGen::RoundedBox({14.0f, 0.3f, 22.0f}, 0.15f, 4), felt, {0, -0.15f, 0});
    auto chip = MeshGen::RoundedBox({0.95f, 0.06f, 2.3f}, 0.05f, 4);
    const uint32_t shades[] = {0xFFB38A, 0xF58FA8, 0xC48AE0, 0x8E8FEA, 0x6FB5E8};
    // Each chip is 0.06 thick and lies 0.065 above the last, so the overlapping chips do not cut
    // into each other. The fan turns from -58 to -2 degrees in steps of 14.
    for (int i = 0; i < 5; ++i)
        Model("Swatch", chip, Material::Lit(shades[i], 0.45f), {2.45f + 0.02f * i, 0.04f + 0.065f * i, -6.3f},
              {0, -58.0f + 14.0f * i, 0});
}

}  // namespace

void BuildColorSortScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // Looking down on the desk, nearly square on, so the mat fills the picture.
    stage.camera.position = {0, 20.0f, -1.2f};
    stage.camera.lookAt = {0, 0, 0};
    stage.background.top = Color::Hex(0xF6F2FF);
    stage.background.bottom = Color::Hex(0xDCE7F8);
    stage.background.glow = 0.5f;
    stage.light.angles = {64, 28, 0};
    stage.light.ambientIntensity = 0.6f;
    BuildStage(stage);
    BuildDesk();

    GameObject& canvas = CreateCanvasObject("Canvas");
    Transform& root = canvas.transform();

    // Starts fully clear, so it stays unseen until it is given a colour. It is made before the
    // counter, which therefore draws on top, and a radius of 115 on a 230 square makes it a
    // circle.
    Image& glow = Fill(Box("NumberGlow", root, {0.5f, 1.0f}, {0, -330}, {230, 230}), Color::clear(), 115);
    glow.raycastTarget = false;
    Text& counter = Label(Box("Number", root, {0.5f, 1.0f}, {0, -330}, {600, 170}), "0", 150, kInk, true);
    Label(Box("Caption", root, {0.5f, 1.0f}, {0, -435}, {600, 60}), "sorted", 40, kSoftInk);

    // A soft card the strip and the row sit on.
    Image& card = Fill(Box("Card", root, {0.5f, 0.5f}, {0, 25}, {1020, 730}), Color(1, 1, 1, 0.78f), 48);
    card.raycastTarget = false;
    card.shadowColor = Color(0.3f, 0.25f, 0.5f, 0.12f);
    card.shadowOffset = {0, -10};
    card.shadowSoftness = 40;

    auto gradient = Material::Create(Shader::Gradient);
    gradient->name = "ma_Gradient";
    gradient->gradientAxis = Vector3::right();
    // Measured from the screen's centre, the strip spans y 254 to 346 and the row -295 to 175; the
    // card, from -340 to 390, leaves about 45 units beyond each.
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

    // Filled in creation order, which is the sorted order the controller works with, so the tiles
    // must not be added in another order.
    std::vector<Ref<ColorItem>> items;
    for (int i = 0; i < kTiles; ++i) {
        GameObject& tile = CreateUIObject("Color_" + std::to_string(i), &row.transform());
        Rt(tile).SetSizeDelta(kCell);
        Image& face = Fill(Stretched("Face", tile.transform()), Color::white(), 26);
        face.shadowColor = Color(0.16f, 0.12f, 0.3f, 0.2f);
        ColorItem& item = tile.AddComponent<ColorItem>();
        // Each tile needs a material of its own, since its shade is stored there; a shared one
        // would give the whole row one colour. The face copies the colour from it in
        // ColorItem::LateUpdate.
        item._imageColor = Material::Create(Shader::Unlit);
        item._imageColor->name = tile.name;
        item.face = &face;
        items.push_back(&item);
    }

    Label(Box("Hint", root, {0.5f, 0.0f}, {0, 470}, {960, 60}), "Drag the tiles into the order of the strip", 38,
          kSoftInk);

    // Drawn last, over the row.
    GameObject& glitter = Stretched("Sparkles", root);
    SolveSparkle& sparkle = glitter.AddComponent<SolveSparkle>();

    AudioSource& audio = row.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    // The controller's Start deals the first row, so these references must be set before it runs.
    // The lambda captures locals by reference and must not outlive this function.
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
        c.numberGlow = &glow;
    });
}

}  // namespace fb
