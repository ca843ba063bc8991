#include "toys/squishy/SquishyScene.h"

#include <iterator>
#include <mutex>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/Stage.h"
#include "toys/squishy/ReversibleSquishy.h"
#include "toys/squishy/Squishy.h"
#include "toys/squishy/SquishyArt.h"
#include "toys/squishy/SquishyUI.h"

namespace fb {

namespace {

using Game_7::ReversibleSquishy;
using Game_7::Squishy;
using Game_7::SquishyUI;
using namespace Game_7::SquishyArt;

// The toy's own layer: the tap's ray tests its collider only.
constexpr int kToyLayer = 8;
// 512 texels over a head about 2.3 units wide: the weave and the stitches stay crisp up close.
constexpr int kLookSize = 512;
constexpr int kSwatchSize = 160;

// The shown figure: a head a little narrower than the cushion, standing on it.
constexpr Vector3 kShownScale{1.12f, 1.05f, 1.12f};
constexpr float kShownHeight = 0.2f;
// Tucked away: small enough to vanish inside the cushion, even while it squashes.
constexpr Vector3 kHiddenScale{0.3f, 0.3f, 0.3f};

// One look's textures and its button's swatch.
struct Look {
    std::shared_ptr<Texture> happy, grumpy, happyRelief, grumpyRelief, swatch;
};

// A look takes longer to paint than a build frame may last, so workers paint them while the
// loading bar runs, the first one first. Each is painted once per run, by whichever thread asks
// first, and only read after that.
const Look& LookAt(size_t i) {
    static std::once_flag painted[std::size(kLooks)];
    static Look looks[std::size(kLooks)];
    std::call_once(painted[i], [i] {
        const LookRecipe& r = kLooks[i];
        Look& l = looks[i];
        l.happy = FigureTexture(r, Mood::Happy, kLookSize);
        l.grumpy = FigureTexture(r, Mood::Grumpy, kLookSize);
        l.happyRelief = FigureRelief(r, Mood::Happy, kLookSize);
        l.grumpyRelief = FigureRelief(r, Mood::Grumpy, kLookSize);
        l.swatch = Swatch(*l.happy, kSwatchSize);
    });
    return looks[i];
}

// Look buttons along the bottom, clear of the toy so a tap on them never reaches it. Each works
// once its look is painted; the first also dresses the toy, unless another was picked before.
void BuildButtons(ReversibleSquishy& toy) {
    GameObject& canvas = CreateCanvasObject("SquishyCanvas");
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "LookButtons";
    def.size = {900.0f, 220.0f};
    def.bottom = 225.0f;
    def.trayShadow = Color::Hex(0x9A7FC0, 0.18f);
    def.buttonSize = 168.0f;
    def.spacing = 205.0f;
    // The swatches paint their own white ring.
    def.buttonShadow = Color::clear();
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);

    Ref<ReversibleSquishy> target(toy);
    for (size_t i = 0; i < std::size(kLooks); ++i) {
        BarButton button = bar.Add("Look" + std::to_string(i + 1), nullptr);
        button.image.preserveAspect = true;
        button.button.interactable = false;
        SquishyUI& ui = button.face.AddComponent<SquishyUI>();
        Ref<SquishyUI> uiRef(ui);
        button.button.onClick.AddListener([target, uiRef] {
            if (target && uiRef) target->OnChangeMaterial(uiRef.get());
        });
        auto wire = [target, dressesToy = i == 0](Image& image, const Look& look) {
            image.sprite.texture = look.swatch;
            SquishyUI* ui = image.GetComponent<SquishyUI>();
            ui->_tex2D_Squishy_1 = look.happy;
            ui->_tex2D_Squishy_2 = look.grumpy;
            ui->_tex2D_Squishy_Normal_1 = look.happyRelief;
            ui->_tex2D_Squishy_Normal_2 = look.grumpyRelief;
            image.GetComponent<Button>()->interactable = true;
            if (dressesToy && target && target->ma_Squishy_1 && !target->ma_Squishy_1->mainTexture())
                target->OnChangeMaterial(ui);
        };
        Jobs::Run(
            button.image, [i] { return LookAt(i); }, wire);
    }
    bar.Select(0);  // the toy starts in the first look
}

std::shared_ptr<Material> FigureMaterial(const char* name) {
    auto m = Material::Create(Shader::Lit, Color::white());
    m->name = name;
    // Fabric: a soft sheen, not a shine.
    m->SetFloat("_Glossiness", 0.3f);
    return m;
}

GameObject& Figure(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Transform& toy,
                   bool shown, float side) {
    GameObject& go =
        CreateMeshObject(name, std::move(mesh), std::move(mat), {0.0f, shown ? side * kShownHeight : 0.0f, 0.0f},
                         {0.0f, 0.0f, side > 0 ? 0.0f : 180.0f}, &toy);
    go.transform().SetLocalScale(shown ? kShownScale : kHiddenScale);
    go.AddComponentWith<Squishy>([&](Squishy& s) {
        s.IsInteractive = shown;
        s.defaultScale = kShownScale;
        s.defaultPos = {0.0f, side * kShownHeight, 0.0f};
        s.scaleHide = kHiddenScale;
    });
    return go;
}

}  // namespace

void BuildSquishyScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // From the front and above: the face on top looks at the player, and a half turn about the
    // depth axis tumbles the toy sideways in full view.
    stage.camera.position = {0.0f, 6.4f, -7.4f};
    stage.camera.lookAt = {0.0f, 0.15f, 0.25f};
    stage.camera.fieldOfView = 40.0f;
    stage.background.top = Color::Hex(0xE4D6FF);
    stage.background.bottom = Color::Hex(0xFFE3EF);
    stage.background.glow = 0.45f;
    stage.light.angles = {52.0f, 30.0f, 0.0f};
    stage.light.shadowStrength = 0.5f;
    Camera& camera = BuildStage(stage).camera;

    // A round felt mat the toy rests on and lands back on; no collider, so a tap beside the toy
    // finds nothing.
    constexpr float kRest = kBodyHalfHeight;
    auto matMat = Material::Lit(0xCDEFE4, 0.15f);
    CreateMeshObject("Mat", MeshGen::Cylinder(2.0f, 0.14f, 96), matMat, {0.0f, -kRest - 0.07f, 0.3f});
    CreateMeshObject("MatRim", MeshGen::Torus(2.0f, 0.09f, 96, 16), Material::Lit(0xB4E6D6, 0.3f),
                     {0.0f, -kRest, 0.3f});

    GameObject& toyObj = GameObject::Create("ReversibleSquishy");
    toyObj.layer = kToyLayer;
    // A sphere: the toy's outline from any side as it turns, and the same for either face.
    toyObj.AddComponent<SphereCollider>().SetRadius(kBodyRadius + 0.05f);
    AudioSource& audio = toyObj.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });

    auto bodyMat = Material::Create(Shader::Lit, Color::Hex(0xFFF4E8));
    bodyMat->name = "SquishyBody";
    bodyMat->SetFloat("_Glossiness", 0.2f);
    bodyMat->mainTextureScale = {8.0f, 4.0f};
    GameObject& body = CreateMeshObject("Body", BodyMesh(), bodyMat, {}, {}, &toyObj.transform());
    CreateMeshObject("Seam", MeshGen::Torus(kBodyRadius - 0.01f, 0.045f, 96, 12), Material::Lit(0xF2DCCB, 0.2f), {}, {},
                     &body.transform());
    Jobs::Run(
        body, [] { return BodyRelief(); },
        [bodyMat](GameObject&, std::shared_ptr<Texture> relief) {
            bodyMat->SetTexture("_BumpMap", std::move(relief));
        });

    auto happyMat = FigureMaterial("SquishyFigure1"), grumpyMat = FigureMaterial("SquishyFigure2");
    auto figure = FigureMesh();
    Figure("HappyKitten", figure, happyMat, toyObj.transform(), true, 1.0f);
    Figure("GrumpyKitten", figure, grumpyMat, toyObj.transform(), false, -1.0f);

    auto& toy = toyObj.AddComponentWith<ReversibleSquishy>([&](ReversibleSquishy& t) {
        t._rangeCheck = 50.0f;
        t._layerCheck = 1 << kToyLayer;
        t._mainCamera = &camera;
        t.audioSource = &audio;
        t.ma_Squishy_1 = happyMat;
        t.ma_Squishy_2 = grumpyMat;
        t.clip1 = Synth::Make(kFlip);
        t._body = &body.transform();
        // Standing on its rim mid-turn the cushion reaches kBodyRadius below its middle; the hop
        // keeps it clear of the mat.
        t._hopHeight = kBodyRadius - kRest + 0.2f;
    });
    BuildButtons(toy);
}

}  // namespace fb
