#include "toys/cleaning/CleaningScene.h"

#include <iterator>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/BoxCollider.h"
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
#include "toys/cleaning/CleaningArt.h"
#include "toys/cleaning/CleaningController.h"
#include "toys/cleaning/SurfacePicker.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace Art = Game_16::CleaningArt;
using Art::Surface;
using Game_16::CleaningController;
using Game_16::SurfacePicker;

namespace {

// 256 × 256 = 65,536 vertices: the cleaned edge reads as a smooth curve, not a staircase.
constexpr int kResolution = 256;
// What draws it: a coarser grid of the same shape reading the vertices' dirt from a mask, since
// a software rasteriser would spend its whole frame on the fine grid's sub-pixel triangles.
constexpr int kViewResolution = 64;
constexpr int kTextureSize = 512;
// About a fingertip on screen.
constexpr float kRange = 0.24f;
// The surfaces stand above the button bar.
constexpr Vector3 kSurfaceAt{0.0f, 0.62f, 0.0f};

// A bar of a surround: a rounded box in front of the surface's edge that rays hit too (a hit on
// it still cleans the surface around that point).
void Bar(const std::string& name, Transform& parent, Vector3 at, Vector3 size, const std::shared_ptr<Material>& mat) {
    GameObject& bar = CreateMeshObject(name, MeshGen::RoundedBox(size, std::min({size.x, size.y, size.z}) * 0.3f, 3),
                                       mat, at, {}, &parent);
    bar.AddComponent<BoxCollider>().SetSize(size);
}

// Four bars round the surface: thick along x by `side`, along y by `top`/`bottom`.
void Surround(Transform& parent, const std::shared_ptr<Material>& mat, float side, float top, float bottom, float z,
              float depth) {
    const float w = Art::kWidth, h = Art::kHeight;
    // The bars overlap the surface's edge by a little, so no gap shows at any angle.
    const float in = 0.06f, tall = h + top + bottom - 2.0f * in, mid = 0.5f * (top - bottom);
    Bar("FrameLeft", parent, {-0.5f * w - 0.5f * side + in, mid, z}, {side, tall, depth}, mat);
    Bar("FrameRight", parent, {0.5f * w + 0.5f * side - in, mid, z}, {side, tall, depth}, mat);
    Bar("FrameTop", parent, {0.0f, 0.5f * h + 0.5f * top - 0.06f, z}, {w, top, depth}, mat);
    Bar("FrameBottom", parent, {0.0f, -0.5f * h - 0.5f * bottom + 0.06f, z}, {w, bottom, depth}, mat);
}

// What stands round each surface: a rubber seal and a chrome handle on the door, a painted frame
// and sill on the window, a trim and a soap shelf on the tiles.
void Dress(Surface s, Transform& root) {
    switch (s) {
        case Surface::CarDoor: {
            auto seal = Material::Lit(0x2B2F36, 0.35f);
            Surround(root, seal, 0.17f, 0.17f, 0.17f, -0.12f, 0.3f);
            auto chrome = Material::Lit(0xDDE3EA, 0.95f);
            Bar("Handle", root, {0.82f, 0.62f, -0.2f}, {0.62f, 0.13f, 0.12f}, chrome);
            break;
        }
        case Surface::Window: {
            auto paint = Material::Lit(0xF7F4EE, 0.45f);
            Surround(root, paint, 0.24f, 0.24f, 0.2f, -0.08f, 0.24f);
            Bar("Sill", root, {0.0f, -0.5f * Art::kHeight - 0.2f, -0.22f}, {Art::kWidth + 0.5f, 0.12f, 0.42f},
                Material::Lit(0xEDE7DC, 0.4f));
            break;
        }
        case Surface::Tile:
        default: {
            auto trim = Material::Lit(0xB8C4CC, 0.7f);
            Surround(root, trim, 0.16f, 0.16f, 0.16f, -0.05f, 0.14f);
            Bar("SoapShelf", root, {-0.9f, -1.35f, -0.16f}, {0.9f, 0.08f, 0.3f}, Material::Lit(0xDDE3EA, 0.95f));
            break;
        }
    }
}

GameObject& BuildSurface(Surface s, Camera& camera, bool first) {
    const std::string name = Art::SurfaceName(s);
    GameObject& root = GameObject::Create(name);
    root.transform().SetPosition(kSurfaceAt);

    auto mat = Material::Create(Shader::Dirt, Color::white());
    mat->name = name + "Dirt";
    mat->SetColor(Material::kColor2, Art::DirtTint(s));
    mat->SetFloat(Material::kGlossiness, Art::Glossiness(s));
    GameObject& surface =
        CreateMeshObject(name + "Surface", Art::SurfaceMesh(s, kResolution), mat, {}, {}, &root.transform());
    surface.GetComponent<MeshRenderer>()->SetEnabled(false);
    CreateMeshObject(name + "View", Art::SurfaceMesh(s, kViewResolution), mat, {}, {}, &surface.transform());
    auto mask = std::make_shared<Texture>(kResolution, kResolution, Color::white());
    mask->name = name + "DirtMask";
    mask->filter = TextureFilter::Bilinear;
    mask->wrap = TextureWrap::Clamp;
    mat->SetTexture(Material::kDirtMask, mask);
    surface.AddComponent<MeshCollider>().SetMesh(Art::SurfaceColliderMesh(s));
    Ref<Camera> cam(camera);
    surface.AddComponentWith<CleaningController>([&](CleaningController& c) {
        c.rangeInput = kRange;
        c._mainCamera = cam;
        c._rangeCheck = 100.0f;
        c.dirtMask = mask;
    });
    Dress(s, root.transform());

    // The looks are painted on workers while the loading bar runs, the first surface's first.
    const Jobs::Priority priority = first ? Jobs::Priority::First : Jobs::Priority::Normal;
    Jobs::Run(
        surface, [s] { return Art::DirtTexture(s, kTextureSize); },
        [mat](GameObject&, std::shared_ptr<Texture> dirt) {
            mat->SetTexture(Material::kDirtTex, std::move(dirt));
            mat->SetColor(Material::kColor2, Color::white());
        },
        priority);
    Jobs::Run(
        surface, [s] { return Art::CleanTexture(s, kTextureSize); },
        [mat](GameObject&, std::shared_ptr<Texture> clean) { mat->SetMainTexture(std::move(clean)); }, priority);
    return root;
}

void BuildButtons(SurfacePicker& picker) {
    GameObject& canvas = CreateCanvasObject("CleaningCanvas");
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "SurfaceButtons";
    def.size = {700.0f, 220.0f};
    def.bottom = 215.0f;
    def.trayShadow = Color::Hex(0x4D7FA6, 0.2f);
    def.buttonSize = 166.0f;
    def.spacing = 200.0f;
    def.buttonShadow = Color::clear();  // the swatches paint their own white ring
    def.markColor = Color::Hex(0x2FA4E7);
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);
    Ref<SurfacePicker> target(picker);
    for (size_t i = 0; i < std::size(Art::kSurfaces); ++i) {
        const Surface s = Art::kSurfaces[i];
        BarButton button = bar.Add(std::string(Art::SurfaceName(s)) + "Button", [target, i] {
            if (target) target->Show(static_cast<int>(i));
        });
        button.image.preserveAspect = true;
        Jobs::Run(
            button.image, [s] { return Art::Swatch(s, 160); },
            [](Image& image, std::shared_ptr<Texture> swatch) { image.sprite.texture = std::move(swatch); });
    }
    bar.Select(0);
}

}  // namespace

void BuildCleaningScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // Straight on, a little below the surface's middle, so it fills the portrait width above the bar.
    stage.camera.position = {0.0f, 0.2f, -10.0f};
    stage.camera.lookAt = {0.0f, 0.3f, 0.0f};
    stage.background.top = Color::Hex(0xBFE6FF);
    stage.background.bottom = Color::Hex(0xEAF6FF);
    stage.background.glow = 0.35f;
    stage.light.angles = {38.0f, 28.0f, 0.0f};
    stage.light.shadowStrength = 0.5f;
    Stage built = BuildStage(stage);

    GameObject& sound = GameObject::Create("CleaningSound");
    AudioSource& audio = sound.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.volume = 0.8f;
    });

    GameObject& ctrl = GameObject::Create("SurfacePicker");
    SurfacePicker& picker = ctrl.AddComponentWith<SurfacePicker>([&](SurfacePicker& p) {
        p.audioSource = Ref<AudioSource>(audio);
        p.swapClip = Synth::Make(Art::kSurfaceSwap);
    });
    for (size_t i = 0; i < std::size(Art::kSurfaces); ++i)
        picker.surfaces.emplace_back(BuildSurface(Art::kSurfaces[i], built.camera, i == 0));
    picker.Show(0);
    BuildButtons(picker);
}

}  // namespace fb
