#include "toys/push_pop/PushPopScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiIcons.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/PopCellMesh.h"
#include "toys/kit/Stage.h"
#include "toys/push_pop/Bubble.h"
#include "toys/push_pop/BubbleController.h"
#include "toys/push_pop/PushPopArt.h"

namespace Game_1 {

using namespace fb;

namespace {

// Cells sit on their own layer so the pick never stops on the sheet body or anything else.
constexpr int kCellLayer = 8;
constexpr float kCellRadius = 0.3f;
constexpr float kCellHeight = 0.19f;
constexpr float kSheetDepth = 0.24f;  // the rim (0.05..0.09 above the mirror plane) hides inside it
constexpr float kMirror = 0.05f;

struct SheetSpec {
    const char* name;
    Outline outline;  // x right, y up, as seen by the camera
    CellGrid grid;
    uint32_t body;
    uint32_t icon;
};

std::vector<SheetSpec> Sheets() {
    return {
        {"Round", Shapes2D::Circle(2.1f, 96), CellGrid::Hex, 0xCFF3E6, 0x7FD6B8},
        {"Square", Shapes2D::RoundedRect(4.0f, 4.0f, 0.6f, 10), CellGrid::Square, 0xE4DAFF, 0xA994F0},
        {"Heart", Shapes2D::Heart(4.4f, 128), CellGrid::Hex, 0xFFD6E2, 0xFF8FB1},
        {"Star", Shapes2D::Star(5, 2.55f, 1.5f, 0.35f, 6), CellGrid::Hex, 0xFFF0BF, 0xFFC75A},
    };
}

// One sheet: the object the buttons switch, its first child holding the body and the cells.
GameObject& BuildSheet(const SheetSpec& shape, Transform& parent, const std::shared_ptr<Mesh>& cellMesh,
                       const std::vector<std::shared_ptr<Material>>& cellMats) {
    GameObject& sheet = GameObject::Create(shape.name, &parent);
    // The parent faces the camera (its forward is world -z), so the holder stands the sheet's
    // XZ modelling plane upright with local -y (the side the domes hang to) along the parent's
    // +z: towards the camera.
    GameObject& holder = GameObject::Create("Cells", &sheet.transform());
    holder.transform().SetLocalEulerAngles({-90, 0, 0});

    // Modelling z comes out as world y, modelling x as world -x: the outline is flipped in x
    // to stay the right way round on screen.
    Outline outline = Shapes2D::Cleaned(Shapes2D::Transformed(shape.outline, {-1, 1}, {0, 0}));
    // Packed like a moulded pop-it; the web between holes stays wider than both hole bevels.
    float spacing = 0.74f;
    std::vector<Vector2> centres = Shapes2D::LayoutCells(outline, spacing, kCellRadius + 0.12f, shape.grid);
    ExtrudeDesc ex;
    ex.depth = kSheetDepth;
    ex.bevel = 0.03f;
    ex.bevelSegments = 3;
    ex.holes = Shapes2D::CircleHoles(centres, kCellRadius + 0.02f, 40);
    holder.AddComponent<MeshFilter>().SetSharedMesh(MeshGen::Extrude(outline, ex));
    holder.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Lit(shape.body, 0.5f));

    // Rainbow rows from the top of the screen down (holder z runs with screen y).
    float top = centres.empty() ? 0.0f : centres.front().y;
    for (const Vector2& c : centres) top = std::max(top, c.y);
    const float rowStep = shape.grid == CellGrid::Hex ? spacing * 0.8660254f : spacing;
    for (size_t i = 0; i < centres.size(); ++i) {
        GameObject& cell = GameObject::Create("Cell_" + std::to_string(i), &holder.transform());
        cell.layer = kCellLayer;
        cell.transform().SetLocalPosition({centres[i].x, 0, centres[i].y});
        cell.AddComponent<MeshFilter>().SetSharedMesh(cellMesh);
        cell.AddComponent<MeshRenderer>();
        // Covers the rest dome and the pushed one, so the cell is picked from either face.
        BoxCollider& box = cell.AddComponent<BoxCollider>();
        box.SetCenter({0, kMirror, 0});
        box.SetSize({kCellRadius * 2, (kCellHeight + 0.06f) * 2, kCellRadius * 2});
        Bubble& b = cell.AddComponentWith<Bubble>([](Bubble& b) { b.numberMin = kMirror; });
        auto row = static_cast<size_t>(std::lround((top - centres[i].y) / rowStep));
        b.OnSetupMa(cellMats[row % cellMats.size()]);
    }
    return sheet;
}

void BuildButtons(BubbleController& controller, const std::vector<SheetSpec>& shapes,
                  const std::vector<GameObject*>& sheets) {
    GameObject& canvas = CreateCanvasObject("Canvas", 10);
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "SheetBar";
    def.size = {920, 210};
    def.trayShadow = Color::Hex(0x7A6A9A, 0.18f);
    def.buttonSize = 170;
    def.spacing = 215;
    def.buttonShadow = Color::Hex(0x6A5A8A, 0.25f);
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);

    Ref<BubbleController> ctl = &controller;
    for (size_t i = 0; i < shapes.size(); ++i) {
        Ref<GameObject> sheet = sheets[i];
        BarButton button = bar.Add(std::string("Button_") + shapes[i].name, [ctl, sheet] {
            if (ctl) ctl->Button_ChangeFidget(sheet.get());
        });
        GameObject& icon = CreateUIObject("Icon", &button.face.transform());
        icon.GetComponent<RectTransform>()->SetSizeDelta({116, 116});
        Image& img = icon.AddComponent<Image>();
        img.sprite.texture = PushPopArt::SheetIcon(shapes[i].outline, Color::Hex(shapes[i].icon));
        img.preserveAspect = true;
        img.raycastTarget = false;
    }
    bar.Select(0);  // the first sheet shows first
}

}  // namespace
}  // namespace Game_1

namespace fb {

using namespace Game_1;

void BuildPushPopScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // In front of the upright sheet and a little above it, so the domes show their roundness.
    stage.camera.position = {0, 1.4f, -12.5f};
    stage.camera.lookAt = {0, 0.1f, 0};
    stage.background.top = Color::Hex(0xD9CCFF);
    stage.background.bottom = Color::Hex(0xFFE3EC);
    // From the upper left in front, so every dome gets a highlight and a soft shade below right.
    stage.light.angles = {32, 24, 0};
    Camera& camera = BuildStage(stage).camera;

    // The sheets hang under one parent that faces the look target; the target sits in front of
    // the sheets, between them and the camera, so pulling it towards a touched cell turns the
    // faces that way and tips that part of the sheet back, like a press.
    GameObject& parent = GameObject::Create("Fidgets");
    parent.transform().SetPosition({0, 0.1f, 0});
    GameObject& look = GameObject::Create("LookTarget");
    look.transform().SetPosition({0, 0.1f, -9.0f});

    DomeDesc dome;
    dome.radius = kCellRadius;
    dome.height = kCellHeight;
    dome.rimWidth = 0.05f;
    dome.thickness = 0.04f;
    dome.radialSegments = 28;
    dome.rings = 7;
    auto cellMesh = PopCellMesh(dome, kMirror);
    std::vector<std::shared_ptr<Material>> cellMats;
    for (uint32_t hex : Game_1::PushPopArt::kRainbow) cellMats.push_back(Material::Lit(hex, 0.65f));

    auto shapes = Sheets();
    std::vector<GameObject*> sheets;
    for (const SheetSpec& s : shapes) sheets.push_back(&BuildSheet(s, parent.transform(), cellMesh, cellMats));
    for (size_t i = 1; i < sheets.size(); ++i) sheets[i]->SetActive(false);

    GameObject& ctlObj = GameObject::Create("BubbleController");
    AudioSource& source = ctlObj.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    BubbleController& controller = ctlObj.AddComponentWith<BubbleController>([&](BubbleController& c) {
        c._rangeCheck = 60.0f;
        c._layerCheck = 1 << kCellLayer;
        c.mainCamera = &camera;
        c._audioClip = Synth::Make(Game_1::PushPopArt::kClick);
        c._audioSource = &source;
        c._currentFidgetBubble = sheets[0];
        c._lookTran = &look.transform();
    });
    BuildButtons(controller, shapes, sheets);
}

}  // namespace fb
