#include "toys/dominoes/DominoesScene.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toys/dominoes/BallFlight.h"
#include "toys/dominoes/Domino.h"
#include "toys/dominoes/DominoController.h"
#include "toys/dominoes/DominoSetup.h"
#include "toys/dominoes/DominoesArt.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using Game_8::Domino;
using Game_8::DominoController;
using Game_8::DominoSetup;
namespace Art = Game_8::DominoesArt;

constexpr int kDominoCount = 40;
// Centre distance along a run: a falling domino meets the next at about a quarter turn's
// third, high on its face, so the wave carries on reliably.
constexpr float kPitch = 0.34f;
constexpr Vector3 kTableSize{7.0f, 0.4f, 15.2f};
constexpr float kTableZ = 0.4f;
// A domino weighs enough that resting contacts and settling stay under the clack's impulse,
// while a neighbour falling on it clacks.
constexpr float kDominoMass = 0.25f;
// The ball: light enough to topple a domino rather than knock it out of the run, thrown at
// 20 m/s (the force acts over one 50 Hz step).
constexpr float kBallMass = 0.025f;
constexpr float kThrowForce = 25.0f;
// The staircase the stairs layout climbs: seven steps and a landing, at the table's right back.
constexpr float kStairX = 1.9f, kStairZ = 2.2f, kStairRise = 0.09f, kStairWidth = 1.0f;
constexpr int kSteps = 8;
constexpr float kLandingLength = 1.9f;

// A look painted on a worker: the material shows it once it is there, and the build frame stays short.
void PaintLater(GameObject& owner, std::shared_ptr<Material> material,
                std::function<std::shared_ptr<Texture>()> paint) {
    Jobs::Run(owner, std::move(paint),
              [material](GameObject&, std::shared_ptr<Texture> tex) { material->SetMainTexture(std::move(tex)); });
}

GameObject& Solid(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                  Vector3 size, Transform* parent = nullptr) {
    GameObject& go = CreateMeshObject(name, std::move(mesh), std::move(mat), pos, {}, parent);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

void BuildTable() {
    auto wood = Material::Lit(0xFFFFFF, 0.35f);
    wood->name = "TableTop";
    wood->mainTextureScale = {1.2f, 0.35f};
    GameObject& table =
        Solid("Table", MeshGen::RoundedBox(kTableSize, 0.12f, 4), wood, {0, -kTableSize.y * 0.5f, kTableZ}, kTableSize);
    PaintLater(table, wood, [] { return Art::TableTexture(512); });
    // The floor far below catches what rolls off, so nothing falls for ever.
    const Vector3 floorSize{60, 1, 60};
    auto floorMat = Material::Lit(0xCFE8DA, 0.1f);
    floorMat->name = "Floor";
    Solid("Floor", MeshGen::Box(floorSize), floorMat, {0, -4.5f, kTableZ}, floorSize);

    auto stairMat = Material::Lit(0xFFFFFF, 0.3f);
    stairMat->name = "Stairs";
    GameObject& stairs = GameObject::Create("Stairs");
    PaintLater(stairs, stairMat,
               [] { return TextureGen::Wood(256, 909u, Color::Hex(0xE8C49A), Color::Hex(0xC99869), 5); });
    for (int s = 1; s <= kSteps; ++s) {
        // Each step a block from the table up to its tread; the last runs on as the landing.
        const float depth = s == kSteps ? kLandingLength : kPitch;
        const float z0 = kStairZ + (s - 1) * kPitch;
        const Vector3 size{kStairWidth, s * kStairRise, depth};
        Solid("Step_" + std::to_string(s), MeshGen::RoundedBox(size, 0.015f, 2), stairMat,
              {kStairX, size.y * 0.5f, z0 + depth * 0.5f}, size, &stairs.transform());
    }
}

GameObject& BuildBall() {
    auto mat = Material::Lit(0xFFFFFF, 0.85f);
    mat->name = "Ball";
    GameObject& ball = CreateMeshObject("Ball", Art::BallMesh(), mat, {}, {});
    // Clones share the material, so the look reaches every ball thrown.
    PaintLater(ball, mat,
               [] { return TextureGen::Marble(256, 77u, Color::Hex(0xFF6F91), Color::Hex(0xFFE0EA), 3, 1.0f); });
    ball.tag = "Item";
    ball.AddComponent<SphereCollider>().SetRadius(Art::kBallRadius);
    ball.AddComponentWith<Rigidbody>([](Rigidbody& rb) {
        rb.SetMass(kBallMass);
        rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        rb.SetAngularDrag(0.4f);
    });
    ball.AddComponent<Game_8::BallFlight>();
    ball.SetActive(false);
    return ball;
}

std::vector<Ref<Domino>> BuildDominoes() {
    auto mat = Material::Lit(0xFFFFFF, 0.6f);
    mat->name = "Domino";
    GameObject& parent = GameObject::Create("Dominoes");
    std::vector<Ref<Domino>> list;
    std::vector<Ref<Transform>> trans;
    const Vector3 size = Art::kDominoSize;
    for (int i = 0; i < kDominoCount; ++i) {
        // Pastel bodies cycling along the run, pips that never repeat side by side.
        const Color body = Color::Hex(Art::kPalette[i % std::size(Art::kPalette)]);
        GameObject& d =
            CreateMeshObject("Domino_" + std::to_string(i), Art::DominoMesh(body, (i * 5 + 1) % 7, (i * 3 + 4) % 7),
                             mat, {-0.3f, size.y * 0.5f, -6.2f + i * kPitch}, {}, &parent.transform());
        d.tag = "Item";
        d.AddComponent<BoxCollider>().SetSize(size);
        d.AddComponentWith<Rigidbody>([](Rigidbody& rb) {
            rb.SetMass(kDominoMass);
            rb.SetAngularDrag(0.2f);
        });
        list.emplace_back(&d.AddComponent<Domino>());
        trans.emplace_back(&d.transform());
    }
    // Idle unless asked to save: it writes the present arrangement as a new layout.
    parent.AddComponentWith<DominoSetup>([&](DominoSetup& s) { s.trans = trans; });
    return list;
}

void BuildButtons(DominoController& controller) {
    GameObject& canvas = CreateCanvasObject("Canvas", 10);
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "DominoBar";
    def.size = {260, 200};
    def.trayShadow = Color::Hex(0x5A7A6A, 0.18f);
    def.buttonSize = 150;
    def.buttonShadow = Color::Hex(0x4A6A5A, 0.25f);
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);
    Ref<DominoController> ctl = &controller;
    BarButton reset = bar.Add("Button_Reset", [ctl] {
        if (ctl) ctl->Reset_Default();
    });
    GameObject& icon = CreateUIObject("Icon", &reset.face.transform());
    icon.GetComponent<RectTransform>()->SetSizeDelta({110, 110});
    Image& img = icon.AddComponent<Image>();
    img.sprite.texture = Art::ResetIcon(128);
    img.preserveAspect = true;
    img.raycastTarget = false;
}

}  // namespace

void BuildDominoesScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // Behind the near end of the table and well above it: every layout in view, the runs
    // going away from the player so a wave travels up the screen.
    stage.camera.position = {-2.0f, 10.2f, -13.6f};
    stage.camera.lookAt = {0.2f, 0.0f, -1.4f};
    stage.camera.fieldOfView = 44.0f;
    stage.background.top = Color::Hex(0xD8F1FF);
    stage.background.bottom = Color::Hex(0xFFF1DE);
    stage.background.glow = 0.35f;
    stage.light.angles = {55.0f, -35.0f, 0.0f};
    stage.light.shadowStrength = 0.55f;
    Camera& camera = BuildStage(stage).camera;

    BuildTable();
    GameObject& ball = BuildBall();
    std::vector<Ref<Domino>> dominoes = BuildDominoes();

    GameObject& controllerObj = GameObject::Create("DominoController");
    AudioSource& audio = controllerObj.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.volume = 0.9f;
    });
    DominoController& controller = controllerObj.AddComponentWith<DominoController>([&](DominoController& c) {
        c.mainCamera = &camera;
        c._dominoList = dominoes;
        c.audioSource = &audio;
        c.audioClip = Synth::Make(Art::kClack1);
        c.impactVariants = {Synth::Make(Art::kClack2), Synth::Make(Art::kClack3)};
        c.resetClip = Synth::Make(Art::kSetUp);
        c.speed = kThrowForce;
        c.pf_Bullet = &ball;
    });
    BuildButtons(controller);
}

}  // namespace fb
