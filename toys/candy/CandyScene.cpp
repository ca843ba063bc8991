#include "toys/candy/CandyScene.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiIcons.h"
#include "toys/breakable/ShatterTool.h"
#include "toys/candy/Candy.h"
#include "toys/candy/CandyArt.h"
#include "toys/candy/CandyInside.h"
#include "toys/candy/CandyTidy.h"
#include "toys/candy/CandyTrim.h"
#include "toys/candy/CrushingController.h"
#include "toys/candy/HammerController.h"
#include "toys/candy/PestleController.h"
#include "toys/kit/Stage.h"

namespace fb {

using namespace Game_15;
namespace Art = Game_15::CandyArt;

namespace {

// The board's top is y = 0; it spans the candies' drop area (x in [-5, 5], z in [-15, 1]) with
// room round it for the pieces to scatter, and reaches under the hammer head at its farthest.
constexpr Vector3 kBoardSize{15.0f, 0.8f, 27.0f};
constexpr float kBoardZ = -9.0f;
constexpr float kCandyScale = 1.35f;
// The hammer's pivot (the hand) rides this high: its head's face then comes down onto the board.
constexpr float kHammerPivotY = 1.4f;
// The pestle's foot rests this high between pounds, and lands on the board.
constexpr float kPestleUp = 2.6f, kPestleDown = 0.0f;

// A look painted on a worker: the material shows it once it is there.
void PaintLater(GameObject& owner, std::shared_ptr<Material> material,
                std::function<std::shared_ptr<Texture>()> paint) {
    Jobs::Run(owner, std::move(paint),
              [material](GameObject&, std::shared_ptr<Texture> tex) { material->SetMainTexture(std::move(tex)); });
}

std::shared_ptr<Material> Lit(Color color, float gloss, const char* name) {
    auto m = Material::Lit(color, gloss);
    m->name = name;
    return m;
}

// Sugar crumbs and dust where a stroke lands.
ParticleSystem& Crumbs(Transform& parent, Vector3 localPosition, Color a, Color b) {
    GameObject& go = GameObject::Create("Crumbs", &parent);
    go.transform().SetLocalPosition(localPosition);
    return go.AddComponentWith<ParticleSystem>([&](ParticleSystem& p) {
        p.startColor = a;
        p.startColor2 = b;
        p.startSize = 0.16f;
        p.startSpeed = 3.2f;
        p.startLifetime = 0.55f;
        p.count = 18;
        p.shapeRadius = 0.45f;
        p.shapeAngle = 75.0f;
        p.gravityModifier = 1.4f;
        p.drag = 1.2f;
        p.maxParticles = 96;
    });
}

// A candy template: inactive, tagged "Item", a convex collider and a body so it drops onto the
// board, the shatter with the inside mapping, and the trims it lets go when it first breaks.
GameObject& BuildCandy(Art::Kind kind, GameObject& owner) {
    auto mesh = Art::CandyMesh(kind);
    GameObject& go = GameObject::Create(Art::Name(kind));
    go.SetActive(false);
    go.tag = "Item";
    go.transform().SetPosition({0, -40.0f, 0});
    // Models are made at hand size; on the board they are shown larger, to read well from above.
    go.transform().SetLocalScale(Vector3::one() * kCandyScale);
    auto material = Lit(Color::white(), Art::Gloss(kind), Art::Name(kind));
    PaintLater(owner, material, [kind] { return Art::CandyTexture(kind, 256); });
    go.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    go.AddComponentWith<MeshCollider>([&](MeshCollider& c) {
        c.SetConvex(true);
        c.SetMesh(mesh);
    });
    go.AddComponentWith<Rigidbody>([](Rigidbody& r) {
        r.SetMass(1.0f);
        // Pieces leave spinning; drag lets them come to rest on the board, in view, soon.
        r.SetDrag(0.5f);
        r.SetAngularDrag(1.6f);
    });
    go.AddComponentWith<CandyInside>([&](CandyInside& m) {
        m.style =
            Art::Inside(kind) == Art::InsideStyle::Layers ? CandyInside::Style::Layers : CandyInside::Style::Rings;
        m.reach = Art::InsideReach(kind);
    });
    const std::vector<Art::TrimDef> trims = Art::Trims(kind);
    go.AddComponentWith<Breakable::ShatterTool>([&](Breakable::ShatterTool& s) {
        // The pieces part with a few times the knock the tool gives the candy.
        s.speedForce = 2.6f;
        // Three planes a break: up to eight pieces, so a crushed turn is a heap of crumbs.
        s.cuts = 3;
        s.sendPreSplitMessage = !trims.empty();
    });
    go.AddComponent<Candy>();
    if (!trims.empty()) {
        go.AddComponent<CandyTrim>();
        for (const Art::TrimDef& t : trims)
            CreateMeshObject(t.name, t.mesh, Lit(t.color, t.gloss, t.name), t.localPosition, t.localEuler,
                             &go.transform());
    }
    return go;
}

GameObject& BuildHammer() {
    GameObject& tool = GameObject::Create("Hammer");
    tool.transform().SetPosition({0, kHammerPivotY, -16.0f});
    tool.AddComponent<Rigidbody>().SetIsKinematic(true);

    // The head first: the controller takes child 0. Its axis stands across the handle, face down.
    auto steel = Lit(Color::white(), 0.85f, "HammerSteel");
    GameObject& head =
        CreateMeshObject("HammerHead", Art::HammerHeadMesh(), steel, {0, 0, Art::kHammerReach}, {}, &tool.transform());
    PaintLater(head, steel, [] { return Art::SteelTexture(128); });
    head.AddComponentWith<BoxCollider>([](BoxCollider& box) {
        box.SetIsTrigger(true);
        // A little below the face, so candy lying flat on the board is met too.
        box.SetCenter({0, -0.1f, 0});
        box.SetSize({1.45f, Art::kHammerHeadLength + 0.2f, 1.45f});
    });
    ParticleSystem& crumbs =
        Crumbs(head.transform(), {0, -Art::kHammerHeadLength * 0.5f, 0}, Color::Hex(0xFFFFFF), Color::Hex(0xFFC4DA));

    auto wood = Lit(Color::white(), 0.4f, "HammerHandle");
    GameObject& handle = CreateMeshObject("Handle", Art::HammerHandleMesh(), wood, {}, {}, &tool.transform());
    PaintLater(handle, wood, [] { return Art::HandleTexture(256); });
    CreateMeshObject("Band", Art::HammerBandMesh(), Lit(Color::Hex(0xFFC65C), 0.9f, "HammerBand"),
                     {0, 0, Art::kHammerReach - Art::kHammerHeadRadius - 0.12f}, {90, 0, 0}, &tool.transform());

    tool.AddComponentWith<HammerController>([&](HammerController& h) {
        // Raised high behind, then a swing a few degrees past level, so the face meets the board.
        h.eulerStart = {-48, 0, 0};
        h.eulerRotate = {4, 0, 0};
        h._parEffect = &crumbs;
    });
    tool.transform().SetEulerAngles({-48, 0, 0});
    tool.SetActive(false);
    return tool;
}

GameObject& BuildPestle() {
    GameObject& tool = GameObject::Create("Pestle");
    tool.transform().SetPosition({0, 0, -6.0f});
    tool.AddComponent<Rigidbody>().SetIsKinematic(true);

    auto stone = Lit(Color::white(), 0.6f, "PestleStone");
    GameObject& pestle =
        CreateMeshObject("PestleBody", Art::PestleMesh(), stone, {0, kPestleUp, 0}, {}, &tool.transform());
    PaintLater(pestle, stone, [] { return Art::StoneTexture(256); });
    pestle.AddComponentWith<BoxCollider>([](BoxCollider& box) {
        box.SetIsTrigger(true);
        box.SetCenter({0, 0.4f, 0});
        box.SetSize({Art::kPestleFoot * 2.1f, 1.0f, Art::kPestleFoot * 2.1f});
    });
    ParticleSystem& crumbs = Crumbs(pestle.transform(), {0, 0.05f, 0}, Color::Hex(0xFFFFFF), Color::Hex(0xE6D8FF));

    tool.AddComponentWith<PestleController>([&](PestleController& p) {
        p.yStart = kPestleUp;
        p.yEnd = kPestleDown;
        p._parEffect = &crumbs;
    });
    tool.SetActive(false);
    return tool;
}

// The Next panel: a frosted card with a round pink button, hidden and not taking presses until
// the last candy of a turn breaks.
CanvasGroup& BuildNextPanel(CrushingController& controller) {
    GameObject& canvas = CreateCanvasObject("CandyCanvas");
    GameObject& panel = uibuild::Box("NextPanel", canvas.transform(), {0.5f, 0.5f}, {0, -260}, {560, 250});
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    Image& card = uibuild::Fill(panel, Color(1, 1, 1, 0.82f), 70);
    card.shadowColor = Color(0.45f, 0.2f, 0.4f, 0.25f);

    GameObject& next = uibuild::Box("Next", panel.transform(), {0.5f, 0.5f}, {0, 0}, {420, 150});
    Image& face = uibuild::Fill(next, Color::Hex(0xFF6FA5), 75);
    face.shadowColor = Color(0.6f, 0.15f, 0.35f, 0.35f);
    Button& button = next.AddComponent<Button>();
    Ref<CrushingController> ctrl(&controller);
    button.onClick.AddListener([ctrl] {
        if (ctrl) ctrl->Click_Btn_Next();
    });
    GameObject& label = uibuild::Box("Label", next.transform(), {0.5f, 0.5f}, {-30, 0}, {240, 110});
    uibuild::Label(label, "Next", 76, Color::white(), true);
    GameObject& arrow = uibuild::Box("Arrow", next.transform(), {0.5f, 0.5f}, {120, 0}, {80, 80});
    Image& arrowImg = arrow.AddComponent<Image>();
    arrowImg.sprite = UiIcons::Get("arrow_right");
    arrowImg.color = Color::white();
    return group;
}

// World units on the board per screen pixel, near the middle of the view.
float UnitsPerPixel(const Camera& camera) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    auto onBoard = [&](Vector3 pixel) {
        const Ray ray = camera.ScreenPointToRay(pixel);
        const float t = std::fabs(ray.direction.y) > 1e-4f ? (kHammerPivotY - ray.origin.y) / ray.direction.y : 0.0f;
        return ray.GetPoint(t);
    };
    const float d = (onBoard({w * 0.5f, h * 0.5f + 50.0f, 0}) - onBoard({w * 0.5f, h * 0.5f - 50.0f, 0})).magnitude();
    return d > 0 && std::isfinite(d) ? d / 100.0f : 0.02f;
}

}  // namespace

void BuildCandyScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // High above the board's near end, looking down and along -z: world -x runs to the right and
    // -z upwards, so the dragged tool follows the finger; the whole drop area fills the portrait.
    stage.camera.position = {0, 25.0f, 8.0f};
    stage.camera.lookAt = {0, 0, -7.2f};
    stage.camera.fieldOfView = 50.0f;
    stage.background.top = Color::Hex(0xFFE0EE);
    stage.background.bottom = Color::Hex(0xD9E6FF);
    stage.light.angles = {58, 150, 0};
    stage.light.shadowStrength = 0.55f;
    Camera& camera = BuildStage(stage).camera;

    auto boardMat = Lit(Color::white(), 0.55f, "CandyBoard");
    GameObject& board = CreateMeshObject("Board", MeshGen::RoundedBox(kBoardSize, 0.3f, 4), boardMat,
                                         {0, -kBoardSize.y * 0.5f, kBoardZ});
    board.AddComponent<BoxCollider>().SetSize(kBoardSize);
    PaintLater(board, boardMat, [] { return Art::BoardTexture(512); });
    // The counter the board lies on, reaching past the view.
    CreateMeshObject("Counter", MeshGen::Box({40, 0.4f, 50}), Lit(Color::Hex(0xF7D9E6), 0.15f, "Counter"),
                     {0, -kBoardSize.y - 0.2f, kBoardZ});

    GameObject& root = GameObject::Create("CrushingController");
    AudioSource& audio = root.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    GameObject& candies = GameObject::Create("Candies");
    candies.AddComponent<CandyTidy>();

    std::vector<Ref<GameObject>> prefabs;
    for (Art::Kind kind : Art::kKinds) prefabs.emplace_back(&BuildCandy(kind, root));
    std::vector<Ref<GameObject>> tools{&BuildHammer(), &BuildPestle()};

    CrushingController& controller = root.AddComponentWith<CrushingController>([&](CrushingController& c) {
        c._audioSource = &audio;
        c.clipTool = Synth::Make(Art::kToolKnock);
        c.clipCrack = Synth::Make(Art::kCrack1);
        c.clipCrackVariants = {Synth::Make(Art::kCrack2), Synth::Make(Art::kCrack3)};
        // The step is pixels × speedMove × frame time: at 60 frames a second the tool keeps
        // under the finger.
        c.speedMove = UnitsPerPixel(camera) * 60.0f;
        c.tools = tools;
        c.candyParent = &candies.transform();
        c._candyPrefabs = prefabs;
    });
    controller.canvasGroup = &BuildNextPanel(controller);
}

}  // namespace fb
