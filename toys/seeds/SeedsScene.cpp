#include "toys/seeds/SeedsScene.h"

#include <cmath>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Stage.h"
#include "toys/seeds/FruitScript.h"
#include "toys/seeds/Seed.h"
#include "toys/seeds/SeedRemoveController.h"
#include "toys/seeds/SeedsArt.h"
#include "toys/seeds/Tool_1_Script.h"
#include "toys/seeds/Tool_2_Script.h"

namespace fb {

using namespace Game_5;
namespace Art = Game_5::SeedsArt;

namespace {

// The plate's floor; fruits stand on it, freed seeds land on it.
constexpr float kPlateY = -1.75f;
constexpr float kFruitY = kPlateY + 0.05f;
// Fruits slide in from the right and out to the left, well outside the portrait view.
constexpr Vector3 kStage{0.0f, kFruitY, 0.0f};
constexpr Vector3 kLeft{-7.5f, kFruitY, 0.0f};
constexpr Vector3 kRight{7.5f, kFruitY, 0.0f};
// The tools' tips glide just in front of the cut faces; their trigger reaches a little into the
// fruit, so every seed under the tip is touched.
constexpr float kToolZ = -0.14f;
constexpr Vector3 kToolStart{1.2f, 0.9f, kToolZ};
constexpr Vector3 kTipSize{0.34f, 0.34f, 0.7f};
// The handle leans up, right and towards the viewer, so the hand seems to hold it from below the
// screen's edge and the tip stays in sight.
const Vector3 kLean{0.5f, 1.0f, -0.55f};

void PaintLater(GameObject& owner, std::shared_ptr<Material> material,
                std::function<std::shared_ptr<Texture>()> paint) {
    Jobs::Run(owner, std::move(paint), [material](GameObject&, std::shared_ptr<Texture> tex) {
        material->SetMainTexture(std::move(tex));
        material->SetColor(Color::white());
    });
}

std::shared_ptr<Mesh> PlateMesh() {
    const Vector2 profile[] = {{1.3f, -0.1f}, {1.45f, -0.02f}, {2.2f, 0.02f}, {2.55f, 0.16f}, {2.66f, 0.24f},
                               {2.6f, 0.27f}, {2.42f, 0.2f},   {2.1f, 0.07f}, {1.0f, 0.04f},  {0.02f, 0.04f}};
    auto mesh = MeshGen::Lathe(profile, 64, false);
    mesh->name = "Plate";
    return mesh;
}

GameObject& BuildFruit(Art::Fruit fruit, bool onStage) {
    const char* name = Art::FruitName(fruit);
    GameObject& root = GameObject::Create(name);
    root.transform().SetPosition(onStage ? kStage : kRight);

    // Child 0: what shows of the fruit.
    GameObject& look = GameObject::Create("Fruit", &root.transform());
    auto face = Material::Lit(Art::JuiceColor(fruit), Art::FaceGloss(fruit));
    face->name = std::string(name) + "Face";
    GameObject& faceObject = CreateMeshObject(face->name, Art::FaceMesh(fruit), face, {}, {}, &look.transform());
    PaintLater(faceObject, face, [fruit] { return Art::FaceLookTexture(fruit); });
    auto skin = Material::Lit(0xFFFFFF, Art::SkinGloss(fruit));
    skin->name = std::string(name) + "Skin";
    CreateMeshObject(skin->name, Art::BodyMesh(fruit), skin, {}, {}, &look.transform());

    // Child 1: the seeds, held by kinematic bodies until the tool frees them.
    GameObject& holder = GameObject::Create("Seeds", &root.transform());
    auto seedMesh = Art::SeedMesh(fruit);
    auto seedMaterial = Material::Lit(Art::SeedColor(fruit), Art::SeedGloss(fruit));
    seedMaterial->name = std::string(name) + "Seed";
    const float radius = Art::SeedRadius(fruit);
    int n = 0;
    for (const Art::SeedSpot& spot : Art::SeedSpots(fruit)) {
        GameObject& seed = CreateMeshObject("Seed" + std::to_string(n++), seedMesh, seedMaterial, spot.position,
                                            {0, 0, spot.angle}, &holder.transform());
        seed.tag = "Item";
        seed.AddComponent<SphereCollider>().SetRadius(radius);
        seed.AddComponentWith<Rigidbody>([](Rigidbody& rb) {
            rb.SetIsKinematic(true);
            rb.SetMass(0.02f);
            rb.SetAngularDrag(0.8f);
            // Small and quick when they fall: keep them from passing through the plate.
            rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        });
        seed.AddComponent<Seed>();
    }

    // Child 2: juice sprayed towards the viewer where a seed comes out.
    GameObject& juiceObject = GameObject::Create("Juice", &root.transform());
    juiceObject.transform().SetLocalEulerAngles({-90, 0, 0});
    ParticleSystem& juice = juiceObject.AddComponentWith<ParticleSystem>([fruit](ParticleSystem& p) {
        p.startColor = Art::JuiceColor(fruit);
        p.startColor2 = Color::Lerp(Art::JuiceColor(fruit), Color::white(), 0.45f);
        p.startSize = 0.09f;
        p.startSpeed = 2.4f;
        p.startLifetime = 0.5f;
        p.count = 10;
        p.gravityModifier = 0.9f;
        p.shapeAngle = 55.0f;
        p.shapeRadius = 0.04f;
        p.maxParticles = 96;
    });

    root.AddComponentWith<FruitScript>([&](FruitScript& f) {
        f._startVector = kStage;
        f.juice = &juice;
    });
    root.SetActive(onStage);
    return root;
}

// A tool: its root carries the tip's trigger (tagged "Tool") and stays upright; the model under
// it leans as a hand would hold it.
GameObject& BuildToolRoot(const char* name, Transform*& model) {
    GameObject& tool = GameObject::Create(name);
    tool.tag = "Tool";
    tool.transform().SetPosition(kToolStart);
    tool.AddComponentWith<BoxCollider>([](BoxCollider& box) {
        box.SetIsTrigger(true);
        box.SetCenter({0, 0.05f, 0.2f});
        box.SetSize(kTipSize);
    });
    GameObject& m = GameObject::Create("Model", &tool.transform());
    m.transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), kLean.normalized()));
    model = &m.transform();
    return tool;
}

std::shared_ptr<Material> Steel() {
    auto m = Material::Lit(0xFFFFFF, 0.85f);
    m->name = "ToolSteel";
    return m;
}

// The turn about z that brings a jaw's tip (at side × gap, -length from the hinge) in to the middle.
Vector3 ClosedJaw(float side) {
    const float angle = std::atan2(Art::kJawGap - 0.04f, Art::kJawLength) * Mathf::Rad2Deg;
    const Vector3 tip{side * Art::kJawGap, -Art::kJawLength, 0};
    // Whichever sign moves the tip towards x = 0.
    const Vector3 turned = Quaternion::Euler({0, 0, angle}) * tip;
    const float sign = std::fabs(turned.x) < std::fabs(tip.x) ? 1.0f : -1.0f;
    return {0, 0, sign * angle};
}

}  // namespace

void BuildSeedsScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // From the front and a little above: the whole cut face square to the view, the plate's floor
    // in sight for the seeds that drop.
    stage.camera.position = {0.0f, 3.0f, -10.5f};
    stage.camera.lookAt = {0.0f, -1.0f, 0.0f};
    stage.camera.fieldOfView = 42.0f;
    stage.background.top = Color::Hex(0xDDF4E4);
    stage.background.bottom = Color::Hex(0xFFE6D5);
    stage.background.glow = 0.5f;
    stage.light.angles = {42.0f, 28.0f, 0.0f};
    stage.light.shadowStrength = 0.5f;
    BuildStage(stage);

    GameObject& table = CreateMeshObject("Table", MeshGen::Box({30, 0.4f, 20}), Material::Lit(0xF6EDE2, 0.2f),
                                         {0, kPlateY - 0.3f, 4.0f});
    table.AddComponent<BoxCollider>().SetSize({30, 0.4f, 20});
    auto plateMesh = PlateMesh();
    auto plateMat = Material::Lit(0xFFFFFF, 0.8f);
    plateMat->name = "Plate";
    GameObject& plate = CreateMeshObject("Plate", plateMesh, plateMat, {0, kPlateY, -0.4f});
    plate.AddComponentWith<MeshCollider>([&](MeshCollider& c) { c.SetMesh(plateMesh); });

    GameObject& first = BuildFruit(Art::Fruit::Watermelon, true);
    std::vector<Ref<Transform>> waiting;
    for (Art::Fruit fruit : {Art::Fruit::Papaya, Art::Fruit::Pomegranate})
        waiting.emplace_back(&BuildFruit(fruit, false).transform());

    Transform* model = nullptr;
    GameObject& scoop = BuildToolRoot("Tool_1", model);
    scoop.AddComponent<Tool_1_Script>();
    CreateMeshObject("Scoop", Art::ScoopMesh(), Steel(), {}, {}, model);

    GameObject& tweezers = BuildToolRoot("Tool_2", model);
    auto steel = Steel();
    CreateMeshObject("Hinge", Art::HingeMesh(), steel, {0, Art::kJawLength, 0}, {}, model);
    Transform* jaws[2] = {};
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f;
        GameObject& pivot = GameObject::Create(i == 0 ? "Right" : "Left", model);
        pivot.transform().SetLocalPosition({0, Art::kJawLength, 0});
        CreateMeshObject(i == 0 ? "JawRight" : "JawLeft", Art::JawMesh(side), steel, {}, {}, &pivot.transform());
        jaws[i] = &pivot.transform();
    }

    GameObject& sound = GameObject::Create("SeedsSound");
    AudioSource& pops = sound.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    AudioSource& snaps = sound.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.volume = 0.6f;
    });
    tweezers.AddComponentWith<Tool_2_Script>([&](Tool_2_Script& t) {
        t._right = jaws[0];
        t._left = jaws[1];
        t._effectVectorRight = ClosedJaw(1.0f);
        t._effectVectorLeft = ClosedJaw(-1.0f);
        t.audioSource = &snaps;
        t.clipSnap = Synth::Make(Art::kJawSnap);
    });

    GameObject& controller = GameObject::Create("SeedRemoveController");
    controller.AddComponentWith<SeedRemoveController>([&](SeedRemoveController& c) {
        c._currentFruit = &first.transform();
        c.audioSource = &pops;
        c.clipRemove = Synth::Make(Art::kSeedPop);
        c._trans_Tool_1 = &scoop.transform();
        c._trans_Tool_2 = &tweezers.transform();
        c._speedMove = 1.0f;
        c._leftVector = kLeft;
        c._rightVector = kRight;
        c.fruits = waiting;
        // The tip stays over the plate and the fruit, inside the portrait view.
        c.toolMin = {-2.1f, kPlateY + 0.2f, 0.0f};
        c.toolMax = {2.1f, 3.2f, 0.0f};
    });
}

}  // namespace fb
