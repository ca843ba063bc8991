#include "toys/destruction/DestructionScene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "kits/destruction/DestructionBody.h"
#include "kits/destruction/Structure.h"
#include "toys/destruction/DestructionArt.h"
#include "toys/destruction/DestructionController.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using Destruction::Fragment;
using Destruction::Structure;
using Destruction::Substance;
using Game_20::DestructionController;
using Game_20::DestructionVoice;
namespace Art = Game_20::DestructionArt;

// Fragments sit on their own layer: the aim reaches them only, not the lawn or the balls.
constexpr int kFragmentLayer = 9;
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

struct SubstanceDef {
    /// kg per cubic unit.
    float density;
    /// N·s a joint bears in one physics step. The weight rests on the contacts, so this only has
    /// to stand the knocks of play: a ball's direct hit (30 N·s) breaks the joints of the blocks it
    /// meets, a tumbling neighbour now and then one more.
    float strength;
};
SubstanceDef Def(Substance s) {
    switch (s) {
        case Substance::Brick:
            return {2.0f, 0.35f};
        case Substance::Stone:
            return {2.4f, 0.5f};
        case Substance::Wood:
            return {0.9f, 0.25f};
        case Substance::Glass:
            return {2.5f, 0.12f};
    }
    return {2.0f, 0.4f};
}

GameObject& Root(const std::string& name) {
    GameObject& root = GameObject::Create(name);
    root.AddComponentWith<Structure>([](Structure& s) {
        // Flown far out of view (the lawn reaches 28 units out) or fallen off its edge: gone.
        s.floorY = -3.0f;
        s.radius = 18.0f;
        s.impactThreshold = 1.2f;
    });
    return root;
}

// The parts every fragment has: the body, its weight by volume, its piece of the structure.
void MakeFragment(GameObject& go, Vector3 size, Substance substance, float strengthScale = 1.0f) {
    go.layer = kFragmentLayer;
    const SubstanceDef def = Def(substance);
    go.AddComponentWith<Rigidbody>([&](Rigidbody& rb) {
        rb.SetMass(def.density * size.x * size.y * size.z);
        // Loose pieces tumble, then settle in view instead of sliding off the lawn.
        rb.SetDrag(0.1f);
        rb.SetAngularDrag(0.6f);
    });
    go.AddComponentWith<Fragment>([&](Fragment& f) {
        f.size = size;
        f.substance = substance;
        f.strength = def.strength * strengthScale;
    });
}

GameObject& Block(Transform& root, const std::string& name, Vector3 size, Substance substance, Vector3 position,
                  float yaw = 0.0f, float strengthScale = 1.0f) {
    GameObject& go =
        CreateMeshObject(name, Art::BlockMesh(size), Art::SubstanceMaterial(substance), position, {0, yaw, 0}, &root);
    go.AddComponent<BoxCollider>().SetSize(size);
    MakeFragment(go, size, substance, strengthScale);
    return go;
}

// A round brick tower: rings of bricks, each ring turned half a brick from the one below, and a
// ring of stone on top.
GameObject& Tower() {
    GameObject& root = Root("BrickTower");
    constexpr int kPerRing = 10, kRings = 9;
    constexpr float kRadius = 1.1f;
    // As long as the ring's inner chord allows: overlapping bricks would push each other apart.
    const Vector3 brick{0.55f, 0.36f, 0.36f};
    for (int ring = 0; ring < kRings; ++ring) {
        const bool top = ring == kRings - 1;
        for (int i = 0; i < kPerRing; ++i) {
            const float a = (360.0f / kPerRing) * (i + (ring % 2 ? 0.5f : 0.0f));
            const Vector3 p{kRadius * std::sin(a * kDeg), brick.y * (ring + 0.5f), kRadius * std::cos(a * kDeg)};
            Block(root.transform(), "Brick", brick, top ? Substance::Stone : Substance::Brick, p, a);
        }
    }
    return root;
}

// A stone wall in running bond with a glass window in its middle.
GameObject& Wall() {
    GameObject& root = Root("StoneWall");
    constexpr int kColumns = 7, kRows = 8;
    const float w = 0.78f, h = 0.42f, d = 0.42f;
    for (int row = 0; row < kRows; ++row) {
        const bool offset = row % 2 == 1;
        const float y = h * (row + 0.5f);
        // An offset row starts and ends with half stones, so the ends stay straight.
        const int count = offset ? kColumns + 1 : kColumns;
        float x = -0.5f * kColumns * w;
        for (int i = 0; i < count; ++i) {
            const float width = offset && (i == 0 || i == count - 1) ? w * 0.5f : w;
            const float cx = x + width * 0.5f;
            x += width;
            const bool window = row >= 3 && row <= 5 && std::fabs(cx) < 0.9f;
            Block(root.transform(), window ? "Pane" : "Stone", {width, h, window ? 0.16f : d},
                  window ? Substance::Glass : Substance::Stone, {cx, y, 0});
        }
    }
    return root;
}

// A round stone arch on two pillars. The ring's outward
// thrust bends the pillars, so their joints and the ring's are made to bear it: five times a
// wall's, still under a ball's blow.
GameObject& Arch() {
    constexpr float kHeld = 5.0f;
    GameObject& root = Root("StoneArch");
    constexpr float kInner = 1.2f, kOuter = 1.8f, kDepth = 0.7f;
    constexpr int kPillar = 5, kStones = 9;
    const float pillarH = 0.5f, width = kOuter - kInner;
    const float springY = pillarH * kPillar;
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < kPillar; ++k)
            Block(root.transform(), "Pillar", {width, pillarH, kDepth}, Substance::Stone,
                  {side * 0.5f * (kInner + kOuter), pillarH * (k + 0.5f), 0}, 0.0f, kHeld);
    const float half = 90.0f / kStones;
    auto wedge = Art::WedgeMesh(kInner, kOuter, half, kDepth);
    const Vector3 size{2 * kOuter * std::sin(half * kDeg), kOuter - kInner * std::cos(half * kDeg), kDepth};
    const float mid = 0.5f * (kInner + kOuter) * std::cos(half * kDeg);
    for (int i = 0; i < kStones; ++i) {
        const float theta = 180.0f * (i + 0.5f) / kStones;
        const Vector3 p{mid * std::cos(theta * kDeg), springY + mid * std::sin(theta * kDeg), 0};
        // A clay-red keystone crowns the grey ring.
        const Substance substance = i == kStones / 2 ? Substance::Brick : Substance::Stone;
        GameObject& go =
            CreateMeshObject(i == kStones / 2 ? "Keystone" : "ArchStone", wedge, Art::SubstanceMaterial(substance), p,
                             {0, 0, theta - 90.0f}, &root.transform());
        go.AddComponentWith<MeshCollider>([&](MeshCollider& c) {
            c.SetConvex(true);
            c.SetMesh(wedge);
        });
        // Glued by the box round the wedge turned upright; neighbours overlap on their faces.
        MakeFragment(go, size, substance, kHeld * Def(Substance::Stone).strength / Def(substance).strength);
    }
    return root;
}

// A stepped pyramid of wooden crates.
GameObject& Pyramid() {
    GameObject& root = Root("CratePyramid");
    constexpr int kBase = 5;
    const float s = 0.62f;
    for (int level = 0; level < kBase; ++level) {
        const int n = kBase - level;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                Block(root.transform(), "Crate", {s, s, s}, Substance::Wood,
                      {(i - 0.5f * (n - 1)) * s, s * (level + 0.5f), (j - 0.5f * (n - 1)) * s});
    }
    return root;
}

GameObject& Ball() {
    constexpr float kRadius = 0.26f;
    GameObject& ball = CreateMeshObject("Ball", Art::BallMesh(kRadius), Art::BallMaterial(), {});
    ball.AddComponent<SphereCollider>().SetRadius(kRadius);
    ball.AddComponentWith<Rigidbody>([](Rigidbody& rb) { rb.SetMass(0.8f); });
    ball.AddComponent<Destruction::DestructionBody>();
    ball.SetActive(false);
    return ball;
}

void BuildResetButton(DestructionController& controller) {
    GameObject& canvas = CreateCanvasObject("DestructionCanvas");
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "ResetBar";
    def.size = {230.0f, 190.0f};
    def.trayShadow = Color::Hex(0x4A6A8A, 0.18f);
    // One button: nothing to choose between, so no ring marks it.
    def.markColor = Color::clear();
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);
    Ref<DestructionController> target(controller);
    BarButton button = bar.Add("Reset", [target] {
        if (target) target->OnClickReset();
    });
    button.image.sprite.texture = Art::PaintResetIcon(128);
    button.image.preserveAspect = true;
}

}  // namespace

void BuildDestructionScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // Back and a little above: the widest structure (the wall) fits the portrait width with the
    // lawn round it, where the loose pieces land.
    stage.camera.position = {0, 5.6f, -14.0f};
    stage.camera.lookAt = {0, 1.7f, 0};
    stage.camera.fieldOfView = 45.0f;
    stage.background.top = Color::Hex(0xA9D8FF);
    stage.background.bottom = Color::Hex(0xFFE9D2);
    stage.light.angles = {48.0f, -35.0f, 0.0f};
    stage.light.shadowStrength = 0.55f;
    Camera& camera = BuildStage(stage).camera;

    // The camera swings round the structure on a pivot at its foot; the shooter swings with it,
    // low in front of the camera, so balls fly into the view.
    GameObject& pivot = GameObject::Create("CameraPivot");
    camera.transform().SetParent(&pivot.transform(), true);
    // From a little to the side, so a structure shows its depth and the pieces that fly off
    // behind it stay in view.
    pivot.transform().SetEulerAngles({0, -24.0f, 0});

    // Wide enough that its edges stay out of the swinging camera's view.
    // Round, so its far rim reads as a level horizon from every side the camera swings to.
    GameObject& lawn =
        CreateMeshObject("Lawn", MeshGen::Cylinder(28.0f, 0.5f, 96), Art::GroundMaterial(), {0, -0.25f, 0});
    lawn.AddComponent<BoxCollider>().SetSize({56, 0.5f, 56});

    std::vector<Ref<GameObject>> templates;
    GameObject& arch = Arch();
    for (GameObject* s : {&Tower(), &Wall(), &arch, &Pyramid()}) {
        // The arch's stones stand by leaning on each other, all of them.
        Structure::Glue(*s, 0.02f, 0.05f, s == &arch ? 0.0f : 0.3f);
        s->SetActive(false);
        templates.emplace_back(s);
    }

    GameObject& shooter = GameObject::Create("Shooter", &pivot.transform());
    shooter.transform().SetPosition({0, 2.6f, -11.0f});
    AudioSource& audio = shooter.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    // Soft dust clouds that drift up a little and fade, where stones come apart.
    GameObject& dustObj = GameObject::Create("Dust");
    ParticleSystem& dust = dustObj.AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.startSize = 0.32f;
        p.startSpeed = 1.1f;
        p.startLifetime = 0.9f;
        p.gravityModifier = -0.05f;
        p.drag = 2.5f;
        p.shapeRadius = 0.15f;
        p.shapeAngle = 180.0f;
        p.maxParticles = 160;
    });
    DestructionVoice& voice = shooter.AddComponentWith<DestructionVoice>([&](DestructionVoice& v) {
        v.audioSource = &audio;
        v.dust = &dust;
    });
    // Synthesised on a worker: the scene's first frame stays short, and the sounds are there a
    // few frames later, long before anything breaks.
    using Slot = std::shared_ptr<AudioClip> DestructionVoice::*;
    const std::pair<const ClipDef*, Slot> clips[] = {
        {&Art::kShot, &DestructionVoice::clipShot},
        {&Art::kBreakBrick, &DestructionVoice::clipBreakBrick},
        {&Art::kBreakStone, &DestructionVoice::clipBreakStone},
        {&Art::kBreakWood, &DestructionVoice::clipBreakWood},
        {&Art::kBreakGlass, &DestructionVoice::clipBreakGlass},
        {&Art::kImpact, &DestructionVoice::clipImpact},
        {&Art::kRebuild, &DestructionVoice::clipRebuild},
    };
    for (const auto& [def, slot] : clips)
        Jobs::Run(
            voice, [def = def] { return Synth::Generate(*def); },
            [slot = slot](DestructionVoice& v, std::shared_ptr<AudioClip> clip) { v.*slot = std::move(clip); });
    GameObject& ball = Ball();
    DestructionController& controller = shooter.AddComponentWith<DestructionController>([&](DestructionController& c) {
        // A 0.8 kg ball leaves at 40 m/s: it drops a third of a unit on its way to the
        // structure, so it meets it near the tapped point, and breaks what it hits.
        c.dameInput = 1600.0f;
        c._rangeCheck = 60.0f;
        c._layerCheck = 1 << kFragmentLayer;
        // A drag across the screen's width swings the camera about a quarter turn.
        c.speedRotate = 16.0f;
        c._mainCamera = &camera;
        c.m_listDestroy = templates;
        c._bulletObj = &ball;
    });
    BuildResetButton(controller);
}

}  // namespace fb
