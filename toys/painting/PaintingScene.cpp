#include "toys/painting/PaintingScene.h"

#include <iterator>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "kits/paint/PaintCanvas.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/Feedback.h"
#include "toys/kit/KitSounds.h"
#include "toys/kit/Stage.h"
#include "toys/painting/MousePainter.h"
#include "toys/painting/PaintingArt.h"

namespace fb {

using Game_13::MousePainter;
namespace Art = Game_13::PaintingArt;

namespace {

// Texels of the mug's canvas along each side: about one texel per screen pixel on the wall at
// the phone's resolution.
constexpr int kCanvasSize = 1024;
constexpr int kIconSize = 128;
// The brush the toy starts with: the first colour, the middle size.
constexpr int kStartSize = 1;

// A button click: the kit's soft tap, when sound is on.
void Click(const Ref<AudioSource>& sound) {
    if (sound && Feedback::SoundOn()) sound->PlayOneShot(Synth::Make(KitSounds::kButtonClick), 0.8f);
}

// A button picture painted on a worker, shown once it is there: a dozen of them would take the
// build frame over its budget.
template <class Paint>
void ShowLater(Image& image, Paint paint) {
    Jobs::Run(image, std::move(paint),
              [](Image& shown, std::shared_ptr<Texture> picture) { shown.sprite.texture = std::move(picture); });
}

void BuildButtons(MousePainter& painter, AudioSource& clickSound) {
    GameObject& canvas = CreateCanvasObject("PaintingCanvas");
    Ref<MousePainter> target(painter);
    Ref<AudioSource> sound(clickSound);

    // Colours and the eraser share one bar: the ring shows what the finger puts down.
    ButtonBarDef palette = DefaultButtonBarDef();
    palette.name = "PaletteButtons";
    palette.size = {1040.0f, 150.0f};
    palette.buttonSize = 96.0f;
    palette.spacing = 112.0f;
    palette.markWidth = 10.0f;
    ButtonBar& colors = ButtonBar::Create(canvas.transform(), palette);
    for (size_t i = 0; i < std::size(Art::kPalette); ++i) {
        const Color color = Color::Hex(Art::kPalette[i]);
        BarButton b = colors.Add("Color" + std::to_string(i + 1), [target, sound, color] {
            if (!target) return;
            target->brush.color = color;
            target->erase = false;
            Click(sound);
        });
        ShowLater(b.image, [color] { return Art::PaintDropIcon(color, kIconSize); });
    }
    BarButton eraser = colors.Add("Eraser", [target, sound] {
        if (!target) return;
        target->erase = true;
        Click(sound);
    });
    ShowLater(eraser.image, [] { return Art::EraserIcon(kIconSize); });
    colors.Select(0);

    ButtonBarDef sizes = DefaultButtonBarDef();
    sizes.name = "BrushSizeButtons";
    sizes.size = {500.0f, 140.0f};
    sizes.bottom = 362.0f;
    sizes.buttonSize = 104.0f;
    sizes.spacing = 140.0f;
    sizes.markWidth = 10.0f;
    ButtonBar& sizeBar = ButtonBar::Create(canvas.transform(), sizes);
    const char* names[] = {"SmallBrush", "MediumBrush", "LargeBrush"};
    for (size_t i = 0; i < std::size(Art::kBrushRadii); ++i) {
        const float radius = Art::kBrushRadii[i];
        BarButton b = sizeBar.Add(names[i], [target, sound, radius] {
            if (!target) return;
            target->brush.radius = radius;
            Click(sound);
        });
        // The dot grows with the brush, but stays a dot on the smallest.
        const float dot = 0.16f + 0.22f * static_cast<float>(i);
        ShowLater(b.image, [dot] { return Art::BrushSizeIcon(dot, kIconSize); });
    }
    sizeBar.Select(kStartSize);
}

}  // namespace

void BuildPaintingScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // A little from above, so the rim and the far inside show; the mug fills the upper screen,
    // clear of the buttons.
    stage.camera.position = {0.0f, 3.9f, -8.6f};
    stage.camera.lookAt = {0.0f, 0.35f, 0.0f};
    stage.background.top = Color::Hex(0xD6E4FF);
    stage.background.bottom = Color::Hex(0xFFE6DA);
    stage.light.angles = {42.0f, 38.0f, 0.0f};
    stage.light.shadowStrength = 0.5f;
    BuildStage(stage);

    // The table and a coaster: no colliders, so the pointer off the mug meets nothing.
    CreateMeshObject("Table", MeshGen::RoundedBox({16.0f, 0.4f, 12.0f}, 0.15f), Material::Lit(0xF6E7DA, 0.3f),
                     {0.0f, -0.2f, 2.0f});
    CreateMeshObject("Coaster", MeshGen::Cylinder(1.45f, 0.07f, 96), Material::Lit(0xBFE6D8, 0.4f),
                     {-0.25f, 0.035f, 0.0f});

    auto mesh = Art::MugMesh();
    auto glaze = Material::Lit(Color::white(), 0.8f);
    glaze->name = "MugGlaze";
    glaze->SetMainTexture(Art::GlazeTexture(kCanvasSize));
    // Turned a little so the handle shows beside the mug instead of edge-on.
    GameObject& mug = CreateMeshObject("Mug", mesh, glaze, {-0.25f, 0.07f, 0.0f}, {0.0f, -22.0f, 0.0f});
    // Non-convex, so every hit carries the texture coordinate of the point hit.
    mug.AddComponent<MeshCollider>().SetMesh(mesh);
    mug.AddComponentWith<PaintCanvas>([](PaintCanvas& c) { c.size = kCanvasSize; });

    GameObject& paintSound = GameObject::Create("PaintSound");
    AudioSource& scratch = paintSound.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.clip = Synth::Make(Art::kScratchLoop);
        a.loop = true;
        a.playOnAwake = false;
        a.volume = 0.75f;
    });
    GameObject& buttonSound = GameObject::Create("ButtonSound");
    AudioSource& click = buttonSound.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });

    GameObject& painterObject = GameObject::Create("MousePainter");
    MousePainter& painter = painterObject.AddComponentWith<MousePainter>([&](MousePainter& p) {
        // A crisp edge reads as paint; a soft one as spray.
        p.brush.shape = BrushShape::RoundHard;
        p.brush.radius = Art::kBrushRadii[kStartSize];
        p.brush.color = Color::Hex(Art::kPalette[0]);
        p.brush.strength = 1.0f;
        p.useMethodType = Game_13::UseMethodType::RaycastHitInfo;
        p.erase = false;
        p._audioSource = &scratch;
    });
    BuildButtons(painter, click);
}

}  // namespace fb
