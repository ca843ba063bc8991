/*
 * Assembles the stage, an object tree per shape and the game object that runs them. BuildShape
 * makes a root with a plate and its blocks; BuildFillScene collects the resulting FillInstance
 * pointers, hides the shapes and hands the list to FillAllScript. Names, tags and the layer tie
 * this to the game code: "Main" is counted as a block, "Item" is ignored by a press, and the layer
 * has to match the pick mask.
 */
#include "toys/fill/FillScene.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
#include "engine/scene/GameObject.h"
#include "toys/fill/FillAllScript.h"
#include "toys/fill/FillArt.h"
#include "toys/fill/FillInstance.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using namespace Game_14;
using namespace Game_14::FillArt;

// The blocks' own layer: the pick reaches their box colliders and the plates only.
constexpr int kBlockLayer = 9;
// A shape's units to the world: a shape is about 5 units across.
constexpr float kShapeScale = 13.5f;

FillInstance& BuildShape(const ShapeDef& shape, const std::shared_ptr<Mesh>& block) {
    GameObject& root = GameObject::Create("Fill_" + shape.name);
    root.transform().SetLocalScale(Vector3::one() * kShapeScale);
    // The plate first: pressing it between blocks does nothing.
    GameObject& plate = CreateMeshObject("Plate", PlateMesh(shape), Material::Lit(shape.plate, 0.35f), {}, {}, &root.transform());
    plate.tag = "Item";
    plate.layer = kBlockLayer;
    Vector2 lo, hi;
    Shapes2D::GetBounds(shape.outline, lo, hi);
    BoxCollider& plateBox = plate.AddComponent<BoxCollider>();
    // The box spans y from -0.0125 to -0.0045, the same slab as PlateMesh, and the 1.12 in its
    // size repeats that mesh's enlargement, so change the two together.
    plateBox.SetCenter({(lo.x + hi.x) * 0.5f, kPlateTop - 0.004f, (lo.y + hi.y) * 0.5f});
    plateBox.SetSize({(hi.x - lo.x) * 1.12f, 0.008f, (hi.y - lo.y) * 1.12f});
    auto blockMat = Material::Lit(shape.block, 0.72f);
    for (Vector2 c : BlockCentres(shape)) {
        GameObject& b = CreateMeshObject("Main", block, blockMat, {c.x, 0, c.y}, {}, &root.transform());
        b.layer = kBlockLayer;
        b.AddComponent<BoxCollider>().SetSize({kBlock, kHeight, kBlock});
    }
    // Added last, because FillInstance reads the children in Awake and would miss blocks created
    // afterwards.
    return root.AddComponent<FillInstance>();
}

}  // namespace

void BuildFillScene(Scene&) {
    StageDef stage = DefaultStageDef();
    stage.camera.position = {0, 12.5f, -6.2f};
    stage.camera.lookAt = {0, 0, 0.35f};
    stage.background.top = Color::Hex(0xFFF1D6);
    stage.background.bottom = Color::Hex(0xFFD9E4);
    stage.background.glow = 0.45f;
    stage.light.angles = {62, 30, 0};
    stage.light.ambientIntensity = 0.55f;
    Camera& camera = BuildStage(stage).camera;

    // A soft felt mat under the shapes, so their shadows have somewhere to fall.
    auto matMat = Material::Lit(0xFFF6EE, 0.08f);
    matMat->SetMainTexture(TextureGen::PolkaDots(256, Color::Hex(0xFFF4EA), Color::Hex(0xFDEBDD), 7, 0.16f));
    matMat->mainTextureScale = {3, 3};
    // The mat's top meets the plates' underside: (-0.0045 - 0.008) * 13.5 is about -0.169, and
    // half the mat's thickness, 0.15, comes off that to place its centre.
    CreateMeshObject("Mat", MeshGen::RoundedBox({11.0f, 0.3f, 13.0f}, 0.15f, 4), matMat,
                     {0, (kPlateTop - 0.008f) * kShapeScale - 0.15f, 0.3f});

    // One mesh is shared by the blocks of the different shapes; their colour comes from the
    // material made in BuildShape.
    auto block = BlockMesh();
    std::vector<FillInstance*> shapes;
    for (const ShapeDef& s : Shapes()) shapes.push_back(&BuildShape(s, block));
    // Hidden until drawn; their children were read while they were active.
    for (FillInstance* s : shapes) s->gameObject().SetActive(false);

    GameObject& game = GameObject::Create("FillAllScript");
    AudioSource& audio = game.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    game.AddComponentWith<FillAllScript>([&](FillAllScript& f) {
        // The camera stands about 14 units from the origin, so 60 reaches the plates with room to
        // spare.
        f._rangeCheck = 60.0f;
        // A bit mask, not a layer number: 1 << 9 is 512, which selects layer 9 alone.
        f._layerCheck = 1 << kBlockLayer;
        f._mainCamera = &camera;
        f._audioSoure = &audio;
        f._clipClick = Synth::Make(kClick);
        f._fillInstances = shapes;
    });
}

}  // namespace fb
