#include "toys/breakable/ShatterScene.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
#include "engine/scene/GameObject.h"
#include "kits/hull/UvMapper.h"
#include "toys/breakable/DemolitionSounds.h"
#include "toys/breakable/ShatterArt.h"
#include "toys/breakable/ShatterStage.h"
#include "toys/breakable/ShatterTool.h"
#include "toys/kit/KitSounds.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using namespace Breakable;

// The breakables and their pieces: the tap reaches them only, not the table.
constexpr int kBreakableLayer = 9;

struct BreakableDef {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    const ClipDef* sound;
    Vector3 place;
    float yaw;
    /// Texture repeats per unit on the cut faces.
    float cutScale;
};

// An inactive object the stand copies: mesh, convex collider, a dynamic body resting on the
// table, the shatter, the cut-face mapping and its breaking sound.
GameObject& Prototype(const BreakableDef& b, const std::shared_ptr<AudioClip>& clip) {
    GameObject& go = GameObject::Create(b.name);
    go.SetActive(false);
    go.layer = kBreakableLayer;
    go.transform().SetPosition(b.place);
    go.transform().SetEulerAngles({0, b.yaw, 0});
    go.AddComponent<MeshFilter>().SetSharedMesh(b.mesh);
    go.AddComponent<MeshRenderer>().SetSharedMaterial(b.material);
    go.AddComponentWith<MeshCollider>([&](MeshCollider& c) {
        c.SetConvex(true);
        c.SetMesh(b.mesh);
    });
    go.AddComponentWith<Rigidbody>([](Rigidbody& r) {
        r.SetMass(1.0f);
        // Pieces leave with a fast spin; drag lets them settle on the table, in view, soon.
        r.SetAngularDrag(2.0f);
        r.SetDrag(0.9f);
    });
    go.AddComponentWith<PlanarUvMapper>([&](PlanarUvMapper& m) { m.projection.scale = b.cutScale; });
    go.AddComponentWith<DemolitionClip>([&](DemolitionClip& d) { d._clipDemolition = clip; });
    go.AddComponent<ShatterTool>();
    return go;
}

}  // namespace

void BuildShatterScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // High in front, looking down at the three objects standing one behind the other, so the
    // portrait view holds them and the table around them where the pieces land.
    stage.camera.position = {0, 5.4f, -6.9f};
    stage.camera.lookAt = {0, 0.3f, 0.2f};
    stage.background.top = Color::Hex(0xCFE3FF);
    stage.background.bottom = Color::Hex(0xFFE6EF);
    stage.light.angles = {52, 35, 0};
    Camera& camera = BuildStage(stage).camera;

    // A wide soft table, so the pieces come to rest in view.
    auto tableMat = Material::Lit(0xFFF4E8, 0.15f);
    tableMat->SetMainTexture(TextureGen::Wood(256, 5, Color::Hex(0xFFFFFF), Color::Hex(0xF4E9DC), 8));
    GameObject& table =
        CreateMeshObject("Table", MeshGen::RoundedBox({9, 0.4f, 11}, 0.15f, 3), tableMat, {0, -0.2f, 1});
    table.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({9, 0.4f, 11}); });

    GameObject& stageObj = GameObject::Create("ShatterStage");
    AudioSource& audio = stageObj.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    stageObj.AddComponentWith<ShatterStage>([&](ShatterStage& s) {
        s.mainCamera = &camera;
        s.rangeCheck = 40.0f;
        s.layerCheck = 1 << kBreakableLayer;
        s.audioSource = &audio;
    });

    const BreakableDef breakables[] = {
        {"Vase",
         ShatterArt::VaseMesh(),
         ShatterArt::VaseMaterial(),
         &KitSounds::kCrackGlass,
         {0.55f, 0, 1.75f},
         0,
         1.0f},
        {"Crystal",
         ShatterArt::CrystalMesh(),
         ShatterArt::CrystalMaterial(),
         &KitSounds::kCrackGlass,
         {0.45f, 0, -1.05f},
         20,
         1.0f},
        {"Box",
         ShatterArt::BoxMesh(),
         ShatterArt::BoxMaterial(),
         &KitSounds::kCrackCandy,
         {-0.65f, ShatterArt::kBoxSide * 0.5f, 0.4f},
         30,
         1.0f / ShatterArt::kBoxSide},
    };
    for (const BreakableDef& b : breakables) {
        GameObject& proto = Prototype(b, Synth::Make(*b.sound));
        GameObject& stand = GameObject::Create(std::string(b.name) + " Stand");
        stand.transform().SetPosition(b.place);
        stand.AddComponentWith<BreakableStand>([&](BreakableStand& s) { s.prototype = &proto; });
    }
}

}  // namespace fb
