#include "toys/shredder/ShredderScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/hull/UvMapper.h"
#include "toys/breakable/ShatterTool.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/Stage.h"
#include "toys/shredder/ShredChips.h"
#include "toys/shredder/ShredGround.h"
#include "toys/shredder/ShredMotor.h"
#include "toys/shredder/ShredObject.h"
#include "toys/shredder/ShredRotate.h"
#include "toys/shredder/ShredderArt.h"
#include "toys/shredder/ShreddingController.h"

namespace fb {

using Game_12::ShreddingController;
namespace Art = Game_12::ShredderArt;

namespace {

// The waiting object is the only thing a press can pick; a released one and its pieces move to
// layer 1, out of the mask.
constexpr int kShreddableLayer = 8;

// The machine's chute (inside the walls): x ±kChuteX, z ±kChuteZ, open from the hopper down to
// the bin.
constexpr float kChuteX = 1.2f, kChuteZ = 0.8f;
constexpr float kWall = 0.3f;
constexpr float kHousingTop = 2.0f, kHousingBottom = -1.0f;
// Two rows of rollers: the upper bites whole objects, the lower chews their pieces.
constexpr float kUpperY = 1.3f, kUpperRadius = 0.4f, kUpperZ = 0.38f;
constexpr float kLowerY = 0.2f, kLowerRadius = 0.34f, kLowerZ = 0.32f;
constexpr float kRollerLength = 2.3f;
// Where objects wait, where a press flies them to, and the drag height: above the hopper.
constexpr Vector3 kStart{0, 3.17f, 2.05f};
constexpr float kDragY = 3.3f;

GameObject& Solid(const std::string& name, std::shared_ptr<Mesh> mesh, const std::shared_ptr<Material>& material,
                  Vector3 position, Vector3 size, Vector3 euler = {}, Transform* parent = nullptr) {
    GameObject& go = CreateMeshObject(name, std::move(mesh), material, position, euler, parent);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

GameObject& Panel(const std::string& name, const std::shared_ptr<Material>& material, Vector3 position, Vector3 size,
                  Vector3 euler = {}, Transform* parent = nullptr) {
    return Solid(name, MeshGen::RoundedBox(size, std::min(0.06f, 0.45f * std::min({size.x, size.y, size.z})), 2),
                 material, position, size, euler, parent);
}

// A trigger volume the pick never sees.
GameObject& Zone(const std::string& name, const char* tag, Vector3 position, Vector3 centre, Vector3 size,
                 Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.tag = tag;
    go.layer = LayerMask::IgnoreRaycast;
    go.transform().SetPosition(position);
    go.AddComponentWith<BoxCollider>([&](BoxCollider& box) {
        box.SetIsTrigger(true);
        box.SetCenter(centre);
        box.SetSize(size);
    });
    return go;
}

void BuildRollerRow(Transform& machine, const std::string& row, float y, float z, float radius, int discs, float speed,
                    const std::shared_ptr<Material>& steel) {
    auto mesh = Art::RollerMesh(radius, kRollerLength, discs);
    // Front and back rollers turn against each other, their tops running into the nip.
    for (int side = 0; side < 2; ++side) {
        const float sz = side == 0 ? -z : z;
        GameObject& roller = CreateMeshObject(row + (side == 0 ? "Front" : "Back"), mesh, steel, {0, y, sz},
                                              {side * 20.0f, 0, 0}, &machine);
        roller.AddComponentWith<Game_12::ShredRotate>(
            [&](Game_12::ShredRotate& r) { r._speed = side == 0 ? speed : -speed; });
    }
}

// The blades' bite: segments along the nip, each a "Tool" trigger whose transform stands a little
// above the trigger's top, so the point it gives the shatter lies inside what it bites.
void BuildBlades(Transform& machine, const std::string& row, float top, int segments, float depth, float above) {
    const float width = 2.0f * kChuteX / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float x = -kChuteX + width * (i + 0.5f);
        Zone(row + "Blade" + std::to_string(i + 1), "Tool", {x, top + above, 0}, {0, -above - 0.5f * depth, 0},
             {width, depth, 2.0f * kChuteZ * 0.7f}, &machine);
    }
}

GameObject& BuildMachine() {
    GameObject& machine = GameObject::Create("Shredder");
    Transform& m = machine.transform();
    auto body = Art::HousingMaterial();
    auto rubber = Art::HopperMaterial();
    auto steel = Art::BladeMaterial();

    const float h = kHousingTop - kHousingBottom, cy = 0.5f * (kHousingTop + kHousingBottom);
    const float outerZ = kChuteZ + kWall;
    Panel("Left", body, {-kChuteX - 0.5f * kWall, cy, 0}, {kWall, h, 2 * outerZ}, {}, &m);
    Panel("Right", body, {kChuteX + 0.5f * kWall, cy, 0}, {kWall, h, 2 * outerZ}, {}, &m);
    Panel("Back", body, {0, cy, kChuteZ + 0.5f * kWall}, {2 * kChuteX, h, kWall}, {}, &m);
    // The front: a painted band at the top, a window below it onto the lower rollers and the
    // falling pieces.
    const float bandBottom = 0.85f;
    Panel("FrontBand", body, {0, 0.5f * (kHousingTop + bandBottom), -kChuteZ - 0.5f * kWall},
          {2 * kChuteX, kHousingTop - bandBottom, kWall}, {}, &m);
    Panel("FrontFoot", body, {0, kHousingBottom + 0.12f, -kChuteZ - 0.5f * kWall}, {2 * kChuteX, 0.24f, kWall}, {}, &m);
    Solid("Window", MeshGen::Box({2 * kChuteX, bandBottom - kHousingBottom - 0.24f, 0.04f}), Art::GlassMaterial(),
          {0, 0.5f * (bandBottom + kHousingBottom + 0.24f), -kChuteZ - 0.05f},
          {2 * kChuteX, bandBottom - kHousingBottom - 0.24f, 0.1f}, {}, &m);
    // A badge on the band: three warning stripes.
    for (int i = 0; i < 3; ++i)
        CreateMeshObject("Stripe" + std::to_string(i + 1), MeshGen::RoundedBox({0.5f, 0.12f, 0.04f}, 0.03f, 2),
                         Material::Lit(i % 2 ? 0x3C4660 : 0xFFD24A, 0.4f), {-0.55f + 0.55f * i, 1.45f, -outerZ - 0.01f},
                         {0, 0, -25}, &m);

    // The hopper: four sloping panels that funnel whatever lands on them into the chute.
    const float hopperH = 0.5f, flare = 0.42f, slope = 45.0f;
    Panel("HopperFront", rubber, {0, kHousingTop + 0.5f * hopperH, -kChuteZ - 0.5f * flare},
          {2 * kChuteX + 2 * flare, 0.08f, 0.85f}, {slope, 0, 0}, &m);
    Panel("HopperBack", rubber, {0, kHousingTop + 0.5f * hopperH, kChuteZ + 0.5f * flare},
          {2 * kChuteX + 2 * flare, 0.08f, 0.85f}, {-slope, 0, 0}, &m);
    Panel("HopperLeft", rubber, {-kChuteX - 0.5f * flare, kHousingTop + 0.5f * hopperH, 0},
          {0.85f, 0.08f, 2 * kChuteZ + 2 * flare}, {0, 0, -slope}, &m);
    Panel("HopperRight", rubber, {kChuteX + 0.5f * flare, kHousingTop + 0.5f * hopperH, 0},
          {0.85f, 0.08f, 2 * kChuteZ + 2 * flare}, {0, 0, slope}, &m);

    // The shelf the next object waits on, behind the hopper.
    Panel("Shelf", rubber, {kStart.x, 2.7f, kStart.z}, {1.1f, 0.1f, 0.9f}, {}, &m);
    Panel("ShelfArm", body, {kStart.x, 2.3f, outerZ + 0.15f}, {0.5f, 0.8f, 0.3f}, {}, &m);

    BuildRollerRow(m, "UpperRoller", kUpperY, kUpperZ, kUpperRadius, 7, 160.0f, steel);
    BuildRollerRow(m, "LowerRoller", kLowerY, kLowerZ, kLowerRadius, 9, 230.0f, steel);
    BuildBlades(m, "Upper", kUpperY + kUpperRadius - 0.05f, 4, 0.4f, 0.16f);
    BuildBlades(m, "Lower", kLowerY + kLowerRadius - 0.05f, 6, 0.32f, 0.1f);
    // Chips of what is bitten, thrown up and out of the nip.
    GameObject& chipsObj = GameObject::Create("Chips", &m);
    chipsObj.transform().SetPosition({0, kUpperY + kUpperRadius, 0});
    ParticleSystem& ps = chipsObj.AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.startSize = 0.07f;
        p.startSpeed = 2.6f;
        p.startLifetime = 0.6f;
        p.jitter = 0.5f;
        p.gravityModifier = 1.2f;
        p.drag = 1.0f;
        p.shapeRadius = 0.18f;
        p.shapeAngle = 55.0f;
        p.maxParticles = 160;
    });
    chipsObj.AddComponentWith<Game_12::ShredChips>([&](Game_12::ShredChips& c) { c.particles = &ps; });
    // The middle zone: the chute from the hopper's floor to below the lower rollers.
    const float zoneTop = kHousingTop + 0.2f, zoneBottom = kLowerY - 0.6f;
    Zone("MiddleZone", "Player", {0, 0.5f * (zoneTop + zoneBottom), 0}, {},
         {2 * kChuteX, zoneTop - zoneBottom, 2 * kChuteZ}, &m);
    return machine;
}

void BuildBin() {
    auto plastic = Art::BinMaterial();
    constexpr float floorY = -2.2f, inX = 1.55f, inZ = 1.15f, t = 0.12f;
    GameObject& floor = Panel("BinFloor", plastic, {0, floorY, 0}, {2 * inX + 2 * t, t, 2 * inZ + 2 * t});
    // Thick below the surface, so fast pieces do not pass through it between two steps.
    auto* box = floor.GetComponent<BoxCollider>();
    box->SetCenter({0, -0.4f, 0});
    box->SetSize({2 * inX + 2 * t, t + 0.8f, 2 * inZ + 2 * t});
    const float backH = 1.0f, frontH = 0.45f;
    Panel("BinBack", plastic, {0, floorY + 0.5f * backH, inZ + 0.5f * t}, {2 * inX + 2 * t, backH, t});
    Panel("BinFront", plastic, {0, floorY + 0.5f * frontH, -inZ - 0.5f * t}, {2 * inX + 2 * t, frontH, t});
    Panel("BinLeft", plastic, {-inX - 0.5f * t, floorY + 0.5f * backH, 0}, {t, backH, 2 * inZ});
    Panel("BinRight", plastic, {inX + 0.5f * t, floorY + 0.5f * backH, 0}, {t, backH, 2 * inZ});
    // Under the bin, the floor the machine stands on.
    GameObject& ground = Panel("Ground", Material::Lit(0xEFE6F7, 0.15f), {0, floorY - 0.3f, 1.0f}, {12, 0.4f, 10});
    ground.AddComponent<Game_12::ShredGround>();
}

// A shreddable template: inactive, on the pickable layer, kinematic until released.
GameObject& BuildItem(Art::Item item) {
    auto mesh = Art::ItemMesh(item);
    GameObject& go = GameObject::Create(Art::ItemName(item));
    go.layer = kShreddableLayer;
    go.transform().SetPosition(kStart);
    go.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    auto material = Art::ItemMaterial(item);
    go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    // Painted on a worker, so the scene's first frame does not wait for it; the shared material
    // dresses the waiting copy and every piece once it is there.
    Jobs::Run(
        go, [item] { return Art::ItemTexture(item); },
        [material](GameObject&, std::shared_ptr<Texture> tex) { material->SetMainTexture(std::move(tex)); });
    go.AddComponentWith<MeshCollider>([&](MeshCollider& c) {
        c.SetConvex(true);
        c.SetMesh(mesh);
    });
    go.AddComponentWith<Rigidbody>([](Rigidbody& r) {
        r.SetIsKinematic(true);
        r.SetMass(1.0f);
        r.SetAngularDrag(0.8f);
    });
    go.AddComponentWith<PlanarUvMapper>([](PlanarUvMapper& m) {
        m.projection.scale = Art::kCutScale;
        m.projection.offset = {Art::kCutOffsetU, Art::kCutOffsetV};
    });
    go.AddComponentWith<Game_12::ShredObject>(
        [&](Game_12::ShredObject& s) { s._clipDemolition = Synth::Make(Art::ItemSound(item)); });
    go.AddComponentWith<Breakable::ShatterTool>([](Breakable::ShatterTool& t) {
        // Three cuts a bite, up to 8 pieces; pieces break on the lower rollers and on the blades
        // they tumble into, down to the fourth generation.
        t.cuts = 3;
        t.generationLimit = 4;
        // The pieces carry on down at a third of the speed they met the blades with, so the bite
        // shows before they drop.
        t.speedForce = 0.3f;
    });
    go.SetActive(false);
    return go;
}

void BuildButtons(ShreddingController& controller) {
    GameObject& canvas = CreateCanvasObject("ShredderCanvas");
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "ShredderButtons";
    def.size = {260.0f, 190.0f};
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);
    Ref<ShreddingController> target(controller);
    BarButton reset = bar.Add("Reset", [target] {
        if (target) target->OnReset();
    });
    GameObject& icon = CreateUIObject("Icon", &reset.face.transform());
    icon.GetComponent<RectTransform>()->SetSizeDelta({110, 110});
    Image& image = icon.AddComponent<Image>();
    image.sprite.texture = Art::PaintResetIcon(128);
    image.preserveAspect = true;
    image.raycastTarget = false;
}

}  // namespace

void BuildShredderScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // From the front and above: into the hopper, through the window onto the lower rollers, and
    // down to the bin, all in the portrait frame.
    stage.camera.position = {0, 8.8f, -5.8f};
    stage.camera.lookAt = {0, 1.0f, 0.45f};
    stage.camera.fieldOfView = 44.0f;
    stage.background.top = Color::Hex(0xD6ECFF);
    stage.background.bottom = Color::Hex(0xFFE3EC);
    stage.light.angles = {58, -28, 0};
    stage.light.shadowStrength = 0.5f;
    Camera& camera = BuildStage(stage).camera;

    GameObject& machine = BuildMachine();
    BuildBin();
    AudioSource& motor = machine.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.loop = true;
        a.playOnAwake = false;
        // Under the crunches, not over them.
        a.volume = 0.35f;
    });
    machine.AddComponentWith<Game_12::ShredMotor>([&](Game_12::ShredMotor& m) { m.source = &motor; });
    // The motor's long loop is made on a worker (Generate shares no cache), so the first frame does
    // not wait for it; the motor starts once it is there.
    Ref<AudioSource> motorRef(motor);
    Jobs::Run(
        machine, [] { return Synth::Generate(Art::kMotorLoop); },
        [motorRef](GameObject&, std::shared_ptr<AudioClip> clip) {
            if (motorRef) motorRef->clip = std::move(clip);
        });

    GameObject& points = GameObject::Create("Points");
    auto point = [&](const char* name, Vector3 at) -> Transform& {
        GameObject& p = GameObject::Create(name, &points.transform());
        p.transform().SetPosition(at);
        return p.transform();
    };
    Transform& start = point("Start", kStart);
    Transform& drag = point("DragDefault", {0, kDragY, 0});
    // Over the chute, so a dropped object falls into it.
    Transform& botLeft = point("BotLeft", {-kChuteX + 0.3f, kDragY, -kChuteZ + 0.3f});
    Transform& topRight = point("TopRight", {kChuteX - 0.3f, kDragY, kChuteZ - 0.3f});
    GameObject& parent = GameObject::Create("Shreddings");

    std::vector<Ref<GameObject>> items;
    for (Art::Item item : Art::kItems) items.emplace_back(&BuildItem(item));

    GameObject& ctrl = GameObject::Create("ShreddingController");
    AudioSource& audio = ctrl.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    ShreddingController& controller = ctrl.AddComponentWith<ShreddingController>([&](ShreddingController& c) {
        c._audioSource = &audio;
        c._mainCamera = &camera;
        c._rangeCheck = 40.0f;
        c._layerCheck = 1 << kShreddableLayer;
        c._parentTrans = &parent.transform();
        // About one to one under the finger at the drag height: the view spans some 6 units of
        // height there.
        c.speedMove = 360.0f / static_cast<float>(std::max(Screen::height(), 1));
        c.pointStart = &start;
        c.pointDragDefault = &drag;
        c.pointBotLeft = &botLeft;
        c.pointTopRight = &topRight;
        c.shreddingObjs = items;
    });
    BuildButtons(controller);
}

}  // namespace fb
