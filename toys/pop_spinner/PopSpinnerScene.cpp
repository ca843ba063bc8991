#include "toys/pop_spinner/PopSpinnerScene.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiIcons.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/PopSounds.h"
#include "toys/kit/Stage.h"
#include "toys/pop_spinner/FidgetPopController.h"
#include "toys/pop_spinner/PopCon.h"
#include "toys/pop_spinner/SpinnerArt.h"

namespace fb {

namespace {

using Game_6::FidgetPopController;
using Game_6::PopCon;

// The cells' own layer, so the pick never stops on the disc or the hub.
constexpr int kCellLayer = 8;

std::shared_ptr<Material> Lit(Color c, float gloss, bool doubleSided = false) {
    auto m = Material::Create(Shader::Lit, c);
    m->SetFloat("_Glossiness", gloss);
    // A pushed cell is its model mirrored, so its faces wind the other way round.
    m->doubleSided = doubleSided;
    return m;
}

using uibuild::Rt;

// A UI object centred in its parent, at pos from the centre.
GameObject& UiNode(const std::string& name, Transform& parent, Vector2 pos, Vector2 size) {
    return uibuild::Box(name, parent, {0.5f, 0.5f}, pos, size);
}

// The first button shows the rainbow the cells start in and puts each cell back in its own
// colour; the others colour every cell alike. The rainbow is marked at start.
void BuildColorButtons(Transform& canvas, FidgetPopController& controller,
                       std::vector<std::pair<Ref<PopCon>, Color>> rainbow) {
    const uint32_t colors[] = {0xFF9AAE, 0xFFB88C, 0xFFE08A, 0x8FE0C8, 0x8CCBFF, 0xB9A2FF};
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "ColorButtons";
    def.size = {1010, 170};
    // Clear of the banner below it, nearer the toy than the other toys' bars.
    def.bottom = 245;
    def.trayShadow = Color::clear();
    def.buttonSize = 104;
    def.spacing = 134;
    def.rim = 11;
    def.buttonShadow = Color(0.3f, 0.25f, 0.5f, 0.25f);
    ButtonBar& bar = ButtonBar::Create(canvas, def);
    BarButton all = bar.Add("Color_Rainbow", [rainbow = std::move(rainbow)] {
        for (const auto& [cell, color] : rainbow)
            if (cell) cell->OnChange(color);
    });
    all.image.sprite.texture = Game_6::SpinnerArt::RainbowSwatch(128);
    Ref<FidgetPopController> ctrl(&controller);
    for (int i = 0; i < 6; ++i) {
        BarButton button = bar.Add("Color_" + std::to_string(i), nullptr);
        button.image.color = Color::Hex(colors[i]);
        Ref<Image> image(&button.image);
        button.button.onClick.AddListener([ctrl, image] {
            if (ctrl && image) ctrl->SelectColor(*image);
        });
    }
    bar.Select(0);
}

void BuildHelp(Transform& canvas, FidgetPopController& controller) {
    GameObject& help = UiNode("Help", canvas, {0, -170}, {880, 250});
    CanvasGroup& group = help.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    // A hint only: presses go through it to the toy.
    group.blocksRaycasts = false;
    Image& panel = help.AddComponent<Image>();
    panel.color = Color(1, 1, 1, 0.78f);
    panel.cornerRadius = 125;
    panel.shadowColor = Color(0.3f, 0.25f, 0.5f, 0.2f);
    const Color arrow = Color::Hex(0xA58BF0);
    for (int side = -1; side <= 1; side += 2) {
        GameObject& a = UiNode(side < 0 ? "ArrowLeft" : "ArrowRight", help.transform(), {side * 360.0f, 0}, {96, 96});
        Image& img = a.AddComponent<Image>();
        img.sprite = UiIcons::Get(side < 0 ? "arrow_left" : "arrow_right");
        img.color = arrow;
    }
    GameObject& hand = UiNode("Hand", help.transform(), {-FidgetPopController::kHandEndX, -30}, {210, 210});
    Image& handImg = hand.AddComponent<Image>();
    handImg.sprite.texture = Game_6::SpinnerArt::PaintHand(256);
    controller._canvasHelp = &group;
    controller._rectHand = &Rt(hand);
    help.SetActive(false);
}

void BuildSpinner(bool autoRotate) {
    StageDef stage = DefaultStageDef();
    // In front of the +z face, a little above it; aimed below the toy so the buttons fit under it.
    stage.camera.position = {0, 1.4f, 13.2f};
    stage.camera.lookAt = {0, -0.55f, 0};
    stage.background.top = autoRotate ? Color::Hex(0xC4EEDF) : Color::Hex(0xD4CCFF);
    stage.background.bottom = autoRotate ? Color::Hex(0xFFF3D6) : Color::Hex(0xFFE1EE);
    // From the upper left, on the camera's side, so the face the player sees is lit.
    stage.light.angles = {38, 160, 0};
    stage.light.ambientIntensity = 0.5f;
    stage.light.shadowStrength = 0.7f;
    Camera& camera = BuildStage(stage).camera;

    const auto layout = Game_6::SpinnerArt::MakeLayout();
    GameObject& spinner = GameObject::Create(autoRotate ? "AutoSpinner" : "PopSpinner");
    AudioSource& audio = spinner.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });

    CreateMeshObject("Disc", Game_6::SpinnerArt::DiscMesh(layout), Lit(Color::Hex(0xFFF6FA), 0.5f), {}, {},
                     &spinner.transform());
    CreateMeshObject("Hub", Game_6::SpinnerArt::HubMesh(layout), Lit(Color::Hex(0xFFE39E), 0.8f), {}, {},
                     &spinner.transform());

    GameObject& cells = GameObject::Create("Cells", &spinner.transform());
    auto cellMesh = Game_6::SpinnerArt::CellMesh(layout);
    const auto& hues = Game_6::SpinnerArt::Rainbow();
    std::vector<std::pair<Ref<PopCon>, Color>> rainbow;
    for (size_t i = 0; i < layout.cells.size(); ++i) {
        Color hue = hues[layout.hue[i] % hues.size()];
        // Distinct names: the help counts distinct pushed names against the number of cells.
        GameObject& cell = CreateMeshObject("Cell_" + std::to_string(i), cellMesh, Lit(hue, 0.6f, true),
                                            {layout.cells[i].x, layout.cells[i].y, 0}, {}, &cells.transform());
        cell.layer = kCellLayer;
        // A sphere seen from any side is the cell's round outline, whichever face is out.
        cell.AddComponent<SphereCollider>().SetRadius(layout.cellRadius);
        rainbow.emplace_back(&cell.AddComponent<PopCon>(), hue);
    }

    FidgetPopController& controller = spinner.AddComponentWith<FidgetPopController>([&](FidgetPopController& c) {
        c._rangeCheck = 40.0f;
        c._layerCheck = 1 << kCellLayer;
        c._mainCamera = &camera;
        c.audioSource = &audio;
        c.clipClick = Synth::Make(PopSounds::kPop4);
        // About a half turn for a swipe across the screen at 60 frames per second.
        c.speedRotate = 20.0f;
        c._autoRotate = autoRotate;
    });

    GameObject& canvas = CreateCanvasObject("Canvas");
    BuildColorButtons(canvas.transform(), controller, std::move(rainbow));
    if (!autoRotate) BuildHelp(canvas.transform(), controller);
}

}  // namespace

void BuildPopSpinnerScene(Scene&) { BuildSpinner(false); }
void BuildPopSpinnerAutoScene(Scene&) { BuildSpinner(true); }

}  // namespace fb
