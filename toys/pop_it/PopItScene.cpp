#include "toys/pop_it/PopItScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/IconPaint.h"
#include "toys/kit/PopSounds.h"
#include "toys/kit/Stage.h"
#include "toys/pop_it/ColorPopPop.h"
#include "toys/pop_it/PopItArt.h"
#include "toys/pop_it/Poppop.h"
#include "toys/pop_it/PoppopController.h"

namespace Game_2 {

using namespace fb;

namespace {

// Cells sit on their own layer so the pick never stops on the board body.
constexpr int kCellLayer = 9;
constexpr int kColumns = 5, kRows = 7;
constexpr float kSpacing = 0.98f;
constexpr float kBoardMid = -0.9f, kBoardDepth = 0.2f;

using PopItArt::kRadius;
using PopItArt::kSchemes;

void BuildButtons(PoppopController& controller) {
    GameObject& canvas = CreateCanvasObject("Canvas", 10);
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "SchemeBar";
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);

    Ref<PoppopController> ctl = &controller;
    for (size_t i = 0; i < std::size(kSchemes); ++i) {
        // The scheme sits on the button's face, so its click is bound once the face exists.
        BarButton button = bar.Add("Scheme_" + std::to_string(i + 1), nullptr);
        ColorPopPop& scheme = button.face.AddComponentWith<ColorPopPop>([&](ColorPopPop& s) {
            s.color_1 = Color::Hex(kSchemes[i].a);
            s.color_2 = Color::Hex(kSchemes[i].b);
        });
        Ref<ColorPopPop> schemeRef = &scheme;
        button.button.onClick.AddListener([ctl, schemeRef] {
            if (ctl) ctl->SelectColor(schemeRef.get());
        });
        GameObject& icon = CreateUIObject("Swatch", &button.face.transform());
        icon.GetComponent<RectTransform>()->SetSizeDelta({112, 112});
        Image& img = icon.AddComponent<Image>();
        img.sprite.texture = PopItArt::SchemeIcon(scheme.color_1, scheme.color_2);
        img.raycastTarget = false;
    }
    bar.Select(0);  // the board starts in the first scheme
}

}  // namespace
}  // namespace Game_2

namespace fb {

using namespace Game_2;

void BuildPopItScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // On the board's dome side (+z), a little above, looking back at it.
    stage.camera.position = {0, 2.2f, 15.0f};
    stage.camera.lookAt = {0, -0.35f, 0};
    stage.background.top = Color::Hex(0xCBE7FF);
    stage.background.bottom = Color::Hex(0xFFF0DA);
    // From the upper left on the camera's side, so the domes catch a highlight.
    stage.light.angles = {30, 160, 0};
    Camera& camera = BuildStage(stage).camera;

    auto ma1 = Material::Lit(kSchemes[0].a, 0.55f);
    ma1->name = "PopIt_1";
    auto ma2 = Material::Lit(kSchemes[0].b, 0.55f);
    ma2->name = "PopIt_2";

    GameObject& board = GameObject::Create("Board");
    board.transform().SetPosition({0, 0.3f, 0});
    // Body: the extruded slab lies in its XZ plane; -90 about x stands it up with outline y up.
    GameObject& body = GameObject::Create("Body", &board.transform());
    // The board turns about its own middle plane, so the cells sit -kBoardMid in front of it.
    body.transform().SetLocalPosition({0, 0, 0});
    body.transform().SetLocalEulerAngles({-90, 0, 0});
    std::vector<Vector2> centres;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            centres.push_back({(col - (kColumns - 1) * 0.5f) * kSpacing, ((kRows - 1) * 0.5f - row) * kSpacing});
    ExtrudeDesc ex;
    ex.depth = kBoardDepth;
    ex.bevel = 0.04f;
    ex.holes = Shapes2D::CircleHoles(centres, kRadius + 0.015f, 40);
    Outline outline = Shapes2D::RoundedRect(kColumns * kSpacing + 0.5f, kRows * kSpacing + 0.5f, 0.75f, 10);
    body.AddComponent<MeshFilter>().SetSharedMesh(MeshGen::Extrude(outline, ex));
    body.AddComponent<MeshRenderer>().SetSharedMaterial(ma1);

    auto cellMesh = PopItArt::CellMesh();
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            Vector2 c = centres[static_cast<size_t>(row * kColumns + col)];
            // Distinct names: the board turns after two different cells have finished.
            GameObject& cell =
                GameObject::Create("Cell_" + std::to_string(row) + "_" + std::to_string(col), &board.transform());
            cell.layer = kCellLayer;
            cell.transform().SetLocalPosition({c.x, c.y, -kBoardMid});
            cell.AddComponent<MeshFilter>().SetSharedMesh(cellMesh);
            cell.AddComponent<MeshRenderer>().SetSharedMaterial((row + col) % 2 == 0 ? ma1 : ma2);
            // The cell fits it round its dome on start and moves it with the dome.
            cell.AddComponent<BoxCollider>();
            cell.AddComponent<Poppop>();
        }

    AudioSource& source = board.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    PoppopController& controller = board.AddComponentWith<PoppopController>([&](PoppopController& c) {
        c._rangeCheck = 60.0f;
        c._layerCheck = 1 << kCellLayer;
        c._mainCamera = &camera;
        c.audioSource = &source;
        c.clipClick = Synth::Make(PopSounds::kPop2);
        c.ma_1 = ma1;
        c.ma_2 = ma2;
    });
    BuildButtons(controller);
}

}  // namespace fb
