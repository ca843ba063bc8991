#include "toys/slime/SlimeScene.h"

#include <iterator>
#include <mutex>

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
#include "toys/kit/ButtonBar.h"
#include "toys/kit/Stage.h"
#include "toys/slime/Slime.h"
#include "toys/slime/SlimeArt.h"
#include "toys/slime/SlimeAsmrController.h"
#include "toys/slime/SlimeInput.h"

namespace fb {

using Game_11::SlimeArt::kLooks;
using Game_11::SlimeArt::SlimeRipples;
using Game_11::SlimeArt::SlimeTexture;
using Game_11::SlimeArt::Swatch;

namespace {

// Slime model: radius 1 in model units, scaled up to fill the plate. The press falloff works in
// world units (a dent about 0.5 wide), so the scale sets how big the dent looks on the blob.
constexpr float kSlimeScale = 1.85f;
constexpr float kSlimeHeight = 0.5f;
constexpr float kSlimeBase = 0.12f;

// A look and the swatch its button shows.
struct Look {
    std::shared_ptr<Texture> texture, swatch;
};

// A look takes longer to paint than a build frame may last, so workers paint them, the first one
// first, while the loading bar runs. Each is painted once, by whichever thread asks first, and kept
// for the run (like the synthesised clips); the slime reads them, it never changes them.
const Look& LookAt(size_t i) {
    static std::once_flag painted[std::size(kLooks)];
    static Look looks[std::size(kLooks)];
    std::call_once(painted[i], [i] {
        auto texture = SlimeTexture(kLooks[i].style, 512, kLooks[i].seed);
        looks[i] = {texture, Swatch(*texture, 128)};
    });
    return looks[i];
}

// Texture buttons along the bottom, above where a banner sits; a ring marks the chosen look.
// Each button works once its look is painted; the first look also dresses the slime, unless
// another was picked before it came.
void BuildButtons(Game_11::SlimeAsmrController& controller) {
    GameObject& canvas = CreateCanvasObject("SlimeCanvas");
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "TextureButtons";
    def.size = {1040.0f, 230.0f};
    def.bottom = 225.0f;
    def.trayShadow = Color::Hex(0x8A6FB0, 0.18f);
    def.buttonSize = 172.0f;
    def.spacing = 200.0f;
    // The swatches paint their own white ring and sheen.
    def.buttonShadow = Color::clear();
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);

    Ref<Game_11::SlimeAsmrController> target(controller);
    for (size_t i = 0; i < std::size(kLooks); ++i) {
        BarButton button = bar.Add("Texture" + std::to_string(i + 1), nullptr);
        button.image.preserveAspect = true;
        button.button.interactable = false;
        auto wire = [target, dressesSlime = i == 0](Image& image, const Look& look) {
            image.sprite.texture = look.swatch;
            Button& b = *image.GetComponent<Button>();
            std::shared_ptr<Texture> texture = look.texture;
            b.onClick.AddListener([target, texture] {
                if (target) target->OnClick_Button_ChangeMa(texture);
            });
            b.interactable = true;
            if (dressesSlime && target && target->_maSlime && !target->_maSlime->mainTexture())
                target->OnClick_Button_ChangeMa(texture);
        };
        Jobs::Run(button.image, [i] { return LookAt(i); }, wire);
    }
    bar.Select(0);  // the slime starts with the first look
}

}  // namespace

void BuildSlimeScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // Steep and close: the blob fills the portrait width and dents face the viewer.
    stage.camera.position = {0.0f, 10.2f, -5.6f};
    stage.camera.lookAt = {0.0f, 0.0f, -0.75f};
    stage.background.bottom = Color::Hex(0xFFE1EF);
    stage.light.angles = {48.0f, 35.0f, 0.0f};
    stage.light.shadowStrength = 0.55f;
    BuildStage(stage);

    // A round pastel plate the slime rests on; no collider, so a finger that slides off the
    // slime hits nothing and the sound pauses.
    CreateMeshObject("Plate", MeshGen::Cylinder(2.2f, 0.16f, 96), Material::Lit(0xBFEFE0, 0.45f), {0.0f, -0.08f, 0.2f});
    CreateMeshObject("PlateRim", MeshGen::Torus(2.2f, 0.11f, 96, 20), Material::Lit(0xA6E6D2, 0.5f), {0.0f, 0.0f, 0.2f});

    auto slimeMat = Material::Create(Shader::Lit, Color::white());
    slimeMat->name = "Slime";
    slimeMat->SetFloat("_Glossiness", 0.85f);

    // 2562 vertices (4 subdivisions): smooth dents and well inside the frame budget.
    MoundDesc desc;
    desc.radius = 1.0f;
    desc.height = kSlimeHeight;
    desc.baseDepth = kSlimeBase;
    desc.subdivisions = 4;
    desc.wobble = 0.05f;
    desc.seed = 4;
    auto blob = MeshGen::Mound(desc);
    GameObject& slime = CreateMeshObject("Slime", blob, slimeMat, {0.0f, kSlimeBase * kSlimeScale, 0.2f});
    slime.transform().SetLocalScale(Vector3::one() * kSlimeScale);
    Jobs::Run(
        slime, [] { return SlimeRipples(); },
        [slimeMat](GameObject&, std::shared_ptr<Texture> ripples) { slimeMat->SetTexture("_BumpMap", std::move(ripples)); });
    // Rays hit the rest shape: the collider keeps the mesh as it was when set.
    slime.AddComponent<MeshCollider>().SetMesh(blob);
    slime.AddComponentWith<Game_11::Slime>([](Game_11::Slime& s) {
        s.springForce = 20.0f;
        s.damping = 5.0f;
        s.valueChange = 5.0f;
    });

    GameObject& sound = GameObject::Create("SlimeSound");
    AudioSource& audio = sound.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.clip = Synth::Make(Game_11::SlimeArt::kSlimeLoop);
        a.loop = true;
        a.playOnAwake = false;
        a.volume = 0.9f;
    });

    GameObject& input = GameObject::Create("SlimeInput");
    input.AddComponentWith<Game_11::SlimeInput>([&](Game_11::SlimeInput& in) {
        // Harder than the default 10: on a blob this size the dent then reads clearly from above.
        in.force = 15.0f;
        in.forceOffset = 0.1f;
        in._audio = &audio;
    });

    GameObject& ctrl = GameObject::Create("SlimeAsmrController");
    auto& controller = ctrl.AddComponentWith<Game_11::SlimeAsmrController>(
        [&](Game_11::SlimeAsmrController& c) { c._maSlime = slimeMat; });
    BuildButtons(controller);
}

}  // namespace fb
