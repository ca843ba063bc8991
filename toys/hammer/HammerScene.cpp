#include "toys/hammer/HammerScene.h"

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "toys/hammer/HammerArt.h"
#include "toys/hammer/HammerController.h"
#include "toys/hammer/Rusty.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using Game_4::HammerController;
using Game_4::Rusty;
namespace Art = Game_4::HammerArt;

// The nails' and boards' own layer: the pick reaches nothing else.
constexpr int kHammerLayer = 8;
constexpr int kNailCount = 8;
// The front of the board. Driven nails (17 + 3 x 1.5 = 21.5) end just behind it, inside the wood;
// fresh ones (at 17) stand 4.3 out of it.
constexpr float kBoardFaceZ = 21.3f;
constexpr float kBoardThickness = 1.2f;
// A board is exactly as wide as the distance between the two boards while they slide, so the
// leaving board and the coming one always touch: the nails standing in between stay hidden in
// wood all the way.
constexpr float kBoardWidth = HammerController::kBoardWaitX - HammerController::kBoardInX;
constexpr float kBoardHeight = 25.0f;
// The middle of the nails' area (x in [-7, 7], y in [-6, 8]); the planks centre on it.
constexpr float kAreaMidY = 1.0f;

// A look painted on a worker: the material shows it once it is there.
void PaintLater(GameObject& owner, std::shared_ptr<Material> material,
                std::function<std::shared_ptr<Texture>()> paint) {
    Jobs::Run(owner, std::move(paint),
              [material](GameObject&, std::shared_ptr<Texture> tex) { material->SetMainTexture(std::move(tex)); });
}

// A board: the root the controller slides and, as its first child, the plank with its collider.
Transform& BuildBoard(const char* name, float x, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    GameObject& board = GameObject::Create(name);
    board.transform().SetPosition({x, 0.0f, kBoardFaceZ + kBoardThickness * 0.5f});
    // The plank sits so its middle is in front of the nails' area while the board is in view.
    GameObject& plank = CreateMeshObject(std::string(name) + "_Plank", std::move(mesh), std::move(material),
                                         {-HammerController::kBoardInX, kAreaMidY, 0.0f}, {}, &board.transform());
    plank.layer = kHammerLayer;
    plank.AddComponent<BoxCollider>().SetSize({kBoardWidth, kBoardHeight, kBoardThickness});
    return board.transform();
}

GameObject& BuildNailHeadTemplate(float yAxis) {
    // The head is placed where the hammer stands when down (its grip), so the visible head sits
    // -yAxis above that and on the wood.
    GameObject& root = GameObject::Create("NailTop");
    auto steel = Material::Lit(0xE3E7EC, 0.85f);
    steel->name = "CleanNail";
    const float faceZ = kBoardFaceZ - Art::kCleanHeadHeight - 0.01f - HammerController::kDownZ;
    CreateMeshObject("Head", Art::CleanHeadMesh(), steel, {0, -yAxis, faceZ}, {}, &root.transform());
    root.SetActive(false);
    return root;
}

// The hammer's handle: from the head's middle towards the lower right, rising a little.
const Vector3 kHandleDirection = Vector3(0.6f, -0.75f, -0.28f).normalized();
constexpr float kHandleLength = 3.3f, kGripLength = 1.8f;

struct HammerParts {
    Transform& hammer;
    Transform& swing;
    ParticleSystem& sparks;
    /// Where the hand holds it, in the hammer's frame: the swing turns about this point.
    Vector3 hand;
};

HammerParts BuildHammer(float yAxis, float faceOffset) {
    GameObject& hammer = GameObject::Create("Hammer");
    // Resting raised over the lower right of the board until the first tap.
    hammer.transform().SetPosition({3.5f, -3.0f + yAxis, HammerController::kRaisedZ});
    GameObject& swing = GameObject::Create("Swing", &hammer.transform());

    // The head hangs -yAxis above the hammer's position, its face faceOffset in front of it.
    const Vector3 headMid{0, -yAxis, -faceOffset - Art::kHammerHeadLength * 0.5f};
    auto steel = Material::Lit(0xD5DBE3, 0.9f);
    steel->name = "HammerSteel";
    CreateMeshObject("Head", Art::HammerHeadMesh(), steel, {0, -yAxis, -faceOffset}, {}, &swing.transform());

    // The handle leaves the head towards the player's right hand, rising a little off the board.
    const Quaternion along = Quaternion::FromToRotation(Vector3::up(), kHandleDirection);
    auto wood = Material::Lit(0xFFFFFF, 0.4f);
    wood->name = "HammerHandle";
    GameObject& handle =
        CreateMeshObject("Handle", Art::HandleMesh(kHandleLength), wood, headMid, {}, &swing.transform());
    handle.transform().SetLocalRotation(along);
    PaintLater(handle, wood, [] { return Art::HandleTexture(256); });
    auto rubber = Material::Lit(0xF2705F, 0.25f);
    rubber->name = "HammerGrip";
    GameObject& grip = CreateMeshObject("Grip", Art::GripMesh(kGripLength), rubber,
                                        headMid + kHandleDirection * (kHandleLength - 0.02f), {}, &swing.transform());
    grip.transform().SetLocalRotation(along);

    // Chips of wood and flakes of rust thrown off the face on each blow, out of the board (-z).
    GameObject& sparksObj = GameObject::Create("BlowDust", &swing.transform());
    sparksObj.transform().SetLocalPosition({0, -yAxis, -faceOffset + 0.1f});
    sparksObj.transform().SetLocalEulerAngles({-90, 0, 0});
    ParticleSystem& sparks = sparksObj.AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.startColor = Color::Hex(0xE9C48C);
        p.startColor2 = Color::Hex(0xB3592E);
        p.startSize = 0.22f;
        p.startSpeed = 6.5f;
        p.startLifetime = 0.45f;
        p.jitter = 0.5f;
        p.count = 14;
        p.gravityModifier = 1.6f;
        p.drag = 2.0f;
        p.shapeRadius = 0.35f;
        p.shapeAngle = 70.0f;
        p.maxParticles = 96;
    });
    return {hammer.transform(), swing.transform(), sparks,
            headMid + kHandleDirection * (kHandleLength + kGripLength * 0.5f)};
}

Text& BuildCounter() {
    GameObject& canvas = CreateCanvasObject("Canvas", 10);
    // A pill in the top row, between the play view's home and camera buttons.
    GameObject& pill = uibuild::Box("Counter", canvas.transform(), {0.5f, 1.0f}, {0, -104.0f}, {270, 112});
    Image& back = uibuild::Fill(pill, Color(1, 1, 1, 0.92f), 56.0f);
    back.shadowColor = Color::Hex(0x6B4A2E, 0.22f);
    back.raycastTarget = false;
    GameObject& icon = uibuild::Box("Icon", pill.transform(), {0, 0.5f}, {64, 0}, {76, 76});
    Image& iconImage = icon.AddComponent<Image>();
    iconImage.sprite.texture = Art::PaintCounterIcon(128);
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;
    GameObject& label = uibuild::Box("Number", pill.transform(), {0, 0.5f}, {170, 0}, {150, 100});
    return uibuild::Label(label, "0", 64, Color::Hex(0x4A3526), true);
}

}  // namespace

void BuildHammerScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // The board seen like a workbench top from its near edge (low y) and a little to the right:
    // the nails stand up from it, the hammer's head hangs upright over them with its handle
    // towards the player, and a blow comes down the screen.
    stage.camera.position = {1.5f, -29.0f, kBoardFaceZ - 30.0f};
    stage.camera.lookAt = {0.3f, 0.4f, kBoardFaceZ};
    stage.camera.fieldOfView = 42.0f;
    stage.background.top = Color::Hex(0xF4EBDD);
    stage.background.bottom = Color::Hex(0xE6D4C0);
    stage.background.glow = 0.3f;
    // From the upper left, in front: nails and hammer throw their shadows down and to the right.
    stage.light.angles = {38.0f, 22.0f, 0.0f};
    stage.light.shadowStrength = 0.55f;
    stage.light.ambientIntensity = 0.45f;
    Stage built = BuildStage(stage);
    Camera& camera = built.camera;
    // The board lies farther from the camera than the stage's default shadow reach.
    built.keyLight.shadowDistance = 80.0f;

    // The workshop wall behind the boards: a soft pegboard.
    auto wallMat = Material::Lit(0xFFFFFF, 0.1f);
    wallMat->name = "Pegboard";
    wallMat->mainTextureScale = {7.0f, 5.5f};
    GameObject& wall = CreateMeshObject("Wall", MeshGen::Plane(90.0f, 70.0f), wallMat,
                                        {0, kAreaMidY, kBoardFaceZ + kBoardThickness + 1.6f}, {-90, 0, 0});
    wall.GetComponent<MeshRenderer>()->castShadows = false;
    PaintLater(wall, wallMat, [] { return Art::PegboardTexture(256); });

    // Both boards share the plank look; the second is turned end for end so they differ.
    auto plankMesh = MeshGen::RoundedBox({kBoardWidth, kBoardHeight, kBoardThickness}, 0.3f, 4);
    auto boardMat = Material::Lit(0xFFFFFF, 0.3f);
    boardMat->name = "Planks";
    auto boardMat2 = Material::Lit(Color::Hex(0xF6EEE6), 0.3f);
    boardMat2->name = "Planks2";
    boardMat2->mainTextureScale = {-1.0f, 1.0f};
    Transform& away = BuildBoard("BoardA", HammerController::kBoardInX, plankMesh, boardMat);
    Transform& coming = BuildBoard("BoardB", HammerController::kBoardWaitX, plankMesh, boardMat2);
    Jobs::Run(
        away.gameObject(), [] { return Art::PlankTexture(1536, 1024, 4, 77); },
        [boardMat, boardMat2](GameObject&, std::shared_ptr<Texture> tex) {
            boardMat->SetMainTexture(tex);
            boardMat2->SetMainTexture(std::move(tex));
        });

    // The rusty nails; they wait inside the wood until the opening board change stands them up.
    auto rust = Material::Lit(0xFFFFFF, 0.15f);
    rust->name = "Rust";
    rust->mainTextureScale = {1.0f, 3.0f};
    auto nailMesh = Art::RustyNailMesh();
    std::vector<Ref<Rusty>> rusties;
    for (int i = 0; i < kNailCount; ++i) {
        GameObject& nail = GameObject::Create("Rusty_" + std::to_string(i));
        nail.tag = "Item";
        nail.layer = kHammerLayer;
        nail.transform().SetPosition({-7.0f + 2.0f * i, kAreaMidY, HammerController::kNailZ + 4.5f});
        GameObject& model = CreateMeshObject("Nail", nailMesh, rust, {}, {}, &nail.transform());
        // The part that stands out of the wood, a little wider than the head for fingers.
        BoxCollider& box = nail.AddComponent<BoxCollider>();
        const float standing = kBoardFaceZ - HammerController::kNailZ;
        box.SetCenter({0, 0, standing * 0.5f});
        box.SetSize({Art::kNailHeadRadius * 2.4f, Art::kNailHeadRadius * 2.4f, standing});
        rusties.emplace_back(&nail.AddComponentWith<Rusty>([&](Rusty& r) {
            r.boxCollider = &box;
            r._model = &model.transform();
            r.riseFrom = kBoardFaceZ - HammerController::kNailZ + 0.3f;
        }));
    }
    GameObject& rustPainter = GameObject::Create("RustLook");
    PaintLater(rustPainter, rust, [] { return Art::RustTexture(256); });

    constexpr float kYAxis = -2.17f, kFaceOffset = 0.82f;
    GameObject& nailTop = BuildNailHeadTemplate(kYAxis);
    HammerParts hammer = BuildHammer(kYAxis, kFaceOffset);
    Text& counter = BuildCounter();

    GameObject& controllerObj = GameObject::Create("HammerController");
    AudioSource& audio = controllerObj.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    controllerObj.AddComponentWith<HammerController>([&](HammerController& c) {
        c._nailTops = &nailTop;
        c.mainCamera = &camera;
        c._hammer = &hammer.hammer;
        c._parEffect = &hammer.sparks;
        c.audioSource = &audio;
        c.audio_Default = Synth::Make(Art::kBoardThud);
        // Played third entry first: the nail rings lower while it stands well out.
        c.audioNails = {Synth::Make(Art::kNailStrikeHigh), Synth::Make(Art::kNailStrikeMid),
                        Synth::Make(Art::kNailStrikeLow)};
        c.numberText = &counter;
        c._currentBG = &away;
        c._nextBG = &coming;
        c._rusties = rusties;
        c.yAxis = kYAxis;
        c.rangeCheck = 120.0f;
        c.layerCheck = 1 << kHammerLayer;
        c.minNailGap = 2.0f;
        c._swing = &hammer.swing;
        c.swingPivot = hammer.hand;
        // Square to the handle and to the blow: turning about it lifts the head off the board.
        c.swingAxis = Vector3::Cross(kHandleDirection, Vector3::forward()).normalized();
        c.faceOffset = kFaceOffset;
        c.boardFaceZ = kBoardFaceZ;
    });
}

}  // namespace fb
