#include "toys/slicing/SlicingScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "kits/hull/UvMapper.h"
#include "kits/slice/AsyncSliceable.h"
#include "toys/breakable/ShatterToolASMR.h"
#include "toys/kit/KitSounds.h"
#include "toys/kit/Stage.h"
#include "toys/slicing/AsmrSlicingController.h"
#include "toys/slicing/BladeSplit.h"
#include "toys/slicing/BoxChecking.h"
#include "toys/slicing/FoodLook.h"
#include "toys/slicing/SlicingArt.h"

namespace fb {

using Game_17::AsmrSlicingController;
using Game_17::BoxChecking;
namespace Art = Game_17::SlicingArt;

namespace {

// The knife stands over the board's right half; foods arrive with their front end just short of
// the blade, so the first press cuts at once.
constexpr float kKnifeX = 1.2f;
// The edge rests this high above the board: the stroke (4.35) ends a hair above the wood.
constexpr float kKnifeRestY = 4.38f;
constexpr Vector3 kBoardSize{7.4f, 0.4f, 3.6f};

// A look painted on a worker: the material shows it once it is there.
void PaintLater(GameObject& owner, std::shared_ptr<Material> material,
                std::function<std::shared_ptr<Texture>()> paint) {
    Jobs::Run(owner, std::move(paint),
              [material](GameObject&, std::shared_ptr<Texture> tex) { material->SetMainTexture(std::move(tex)); });
}

GameObject& BuildKnife() {
    GameObject& knife = GameObject::Create("Knife");
    // Turned so the blade runs away from the viewer and the handle comes towards them.
    knife.transform().SetPositionAndRotation({kKnifeX, kKnifeRestY, -2.1f}, Quaternion::Euler({0, 180, 0}));
    // The edge point first: the controller finds it as child 0, under the middle of the food.
    GameObject& edge = GameObject::Create("EdgePoint", &knife.transform());
    edge.transform().SetLocalPosition({0, 0, -2.1f});

    auto steel = Material::Lit(0xFFFFFF, 0.9f);
    steel->name = "KnifeSteel";
    steel->doubleSided = true;
    GameObject& blade = CreateMeshObject("Blade", Art::BladeMesh(), steel, {}, {}, &knife.transform());
    PaintLater(blade, steel, [] { return Art::SteelTexture(256); });
    auto wood = Material::Lit(0xFFFFFF, 0.45f);
    wood->name = "KnifeHandle";
    GameObject& handle = CreateMeshObject("Handle", Art::HandleMesh(), wood, {0, 0.62f, 0}, {}, &knife.transform());
    PaintLater(handle, wood, [] { return Art::HandleTexture(256); });

    // The blade's volume: contacts with food start the cuts, so it moves with the knife. It lies
    // just on the far side of the cutting plane (world +x; the knife is turned, so local -x):
    // food that touches it has crossed the plane, and the cut takes a slice instead of missing.
    knife.AddComponentWith<BoxCollider>([](BoxCollider& box) {
        box.SetIsTrigger(true);
        box.SetCenter({-0.06f, Art::kBladeHeight * 0.5f, -Art::kBladeLength * 0.5f});
        box.SetSize({0.12f, Art::kBladeHeight, Art::kBladeLength});
    });
    return knife;
}

// A food template: an inactive root that slides, holding the sliceable body tagged "Item".
GameObject& BuildFood(Art::Food food) {
    auto mesh = Art::FoodMesh(food);
    const Bounds b = mesh->bounds();
    GameObject& root = GameObject::Create(mesh->name);
    root.transform().SetPosition({kKnifeX - b.max().x - 0.12f, 0.0f, 0.0f});

    auto material = Material::Lit(0xFFFFFF, Art::FoodGloss(food));
    material->name = mesh->name;
    // The slice curls away from the blade (+x) above a line that follows the knife down: the
    // line runs from the slice's top to its bottom as "_PointY" goes from 0.1 to -0.1.
    material->bendAxis = Vector3::right();
    material->bendBaseProperty = "_PointX";
    material->bendLineProperty = "_PointY";
    material->bendLineScale = b.extents.y / 0.1f;
    material->bendStrength = 0.6f / b.size().y;
    GameObject& body = CreateMeshObject(mesh->name + "Body", mesh, material, {}, {}, &root.transform());
    body.AddComponentWith<Game_17::FoodLook>([&](Game_17::FoodLook& look) {
        look.food = food;
        look.material = material;
    });
    body.tag = "Item";
    body.AddComponentWith<Rigidbody>([](Rigidbody& rb) {
        rb.SetIsKinematic(true);
        rb.SetMass(0.3f);
    });
    if (Art::IsBreakable(food)) {
        // Split by the blade into convex pieces, the first following the knife.
        body.AddComponentWith<MeshCollider>([&](MeshCollider& c) {
            c.SetConvex(true);
            c.SetMesh(mesh);
        });
        body.AddComponentWith<PlanarUvMapper>([](PlanarUvMapper& m) { m.projection.scale = 0.35f; });
        body.AddComponent<Breakable::ShatterToolASMR>();
        body.AddComponent<Game_17::BladeSplit>();
    } else {
        body.AddComponentWith<BoxCollider>([&](BoxCollider& box) {
            box.SetCenter(b.center);
            box.SetSize(b.size());
        });
        body.AddComponentWith<AsyncSliceable>(
            [food](AsyncSliceable& s) { s.cutFaceMapping = Art::FoodCrossSection(food); });
    }
    root.SetActive(false);
    return root;
}

}  // namespace

void BuildSlicingScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // From the front right and above: the blade, the board and the fresh cut face (which looks
    // towards +x) all in view, the whole stroke in the portrait frame.
    stage.camera.position = {7.0f, 8.0f, -8.0f};
    stage.camera.lookAt = {0.6f, 1.7f, 0.0f};
    stage.camera.fieldOfView = 42.0f;
    stage.background.top = Color::Hex(0xFFF3DC);
    stage.background.bottom = Color::Hex(0xFFD8C4);
    stage.light.angles = {52.0f, -30.0f, 0.0f};
    stage.light.shadowStrength = 0.5f;
    BuildStage(stage);

    // The table the board lies on, solid so dropped slices come to rest.
    GameObject& table =
        CreateMeshObject("Table", MeshGen::Box({30, 0.4f, 18}), Material::Lit(0xF5E6D3, 0.2f), {0, -0.6f, 2.0f});
    table.AddComponent<BoxCollider>().SetSize({30, 0.4f, 18});

    auto boardMat = Material::Lit(0xFFFFFF, 0.3f);
    boardMat->name = "Board";
    GameObject& board =
        CreateMeshObject("Board", MeshGen::RoundedBox(kBoardSize, 0.12f, 4), boardMat, {0, -kBoardSize.y * 0.5f, 0});
    board.AddComponent<BoxCollider>().SetSize(kBoardSize);
    PaintLater(board, boardMat, [] { return Art::BoardTexture(512); });

    // The board's area: food that leaves it brings the next food.
    GameObject& area = GameObject::Create("BoardArea");
    area.transform().SetPosition({0, 1.2f, 0});
    area.AddComponentWith<BoxCollider>([](BoxCollider& box) {
        box.SetIsTrigger(true);
        box.SetSize({kBoardSize.x, 3.0f, kBoardSize.z});
    });
    area.AddComponent<BoxChecking>();

    std::vector<Ref<GameObject>> foods;
    for (Art::Food food : Art::kFoods) foods.emplace_back(&BuildFood(food));

    GameObject& sound = GameObject::Create("SlicingSound");
    AudioSource& cutting = sound.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.clip = Synth::Make(Art::kCutLoop);
        a.loop = true;
        a.playOnAwake = false;
        a.volume = 0.8f;
    });
    AudioSource& effect = sound.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });

    GameObject& knife = BuildKnife();
    knife.AddComponentWith<AsmrSlicingController>([&](AsmrSlicingController& c) {
        c.audioSource = &cutting;
        c.audioSourceEffect = &effect;
        // The blade meeting the board: a dry wooden knock.
        c.clipEnd = Synth::Make(KitSounds::kKnock2);
        c._knife = &knife.transform();
        // A full stroke in 0.4 s through air; a stroke begun in food, at an eighth, in 3.2 s.
        c.speedChange = 2.5f;
        c.speedMove = 0.9f;
        c._slicingObject = foods;
        c.isMove = true;
    });
}

}  // namespace fb
