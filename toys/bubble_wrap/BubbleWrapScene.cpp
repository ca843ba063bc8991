#include "toys/bubble_wrap/BubbleWrapScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
#include "engine/scene/GameObject.h"
#include "toys/bubble_wrap/Bubble.h"
#include "toys/bubble_wrap/BubbleController.h"
#include "toys/bubble_wrap/BubbleWrapArt.h"
#include "toys/kit/PopSounds.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using Game_21::Bubble;
using Game_21::BubbleController;
using Game_21::BubbleWrapArt::BubbleDesc;
using Game_21::BubbleWrapArt::BubbleMesh;
using Game_21::BubbleWrapArt::PoppedBubbleMesh;

// The bubbles' own layer: the pick reaches their box colliders only.
constexpr int kBubbleLayer = 8;
constexpr int kColumns = 8, kRows = 12;
// Centre distance of neighbours in a row; rows are staggered by half of it, like real wrap.
constexpr float kPitch = 0.7f;
// Popped models with different wrinkles, so neighbouring flat bubbles do not look stamped.
constexpr int kPoppedVariants = 4;

BubbleDesc MakeBubbleDesc() {
    BubbleDesc d;
    d.radius = 0.3f;
    d.height = 0.24f;
    d.rimWidth = 0.03f;
    d.radialSegments = 24;
    d.rings = 8;
    d.flatten = 0.12f;
    d.crinkle = 0.3f;
    return d;
}

std::shared_ptr<Material> Lit(Shader shader, Color c, float gloss) {
    auto m = Material::Create(shader, c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}


}  // namespace

void BuildBubbleWrapScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // High above the sheet and a little towards the player, so the bubbles read as domes.
    stage.camera.position = {0, 16.6f, -4.0f};
    stage.camera.lookAt = {0, 0, 0.15f};
    stage.background.top = Color::Hex(0xBFE6FF);
    stage.background.bottom = Color::Hex(0xE4F8EE);
    stage.background.glow = 0.4f;
    stage.light.angles = {58, 35, 0};
    stage.light.ambientIntensity = 0.5f;
    Camera& camera = BuildStage(stage).camera;

    // A pastel card under the wrap, so the clear bubbles have something to show against.
    const float width = (kColumns + 0.5f) * kPitch, depth = (kRows - 1) * kPitch * 0.866f + kPitch;
    auto cardMat = Lit(Shader::Lit, Color::Hex(0xFFD9E6), 0.2f);
    cardMat->SetMainTexture(TextureGen::PolkaDots(256, Color::Hex(0xFFDCE8), Color::Hex(0xFFEEF4), 6, 0.22f));
    cardMat->mainTextureScale = {2, 2};
    CreateMeshObject("Card", MeshGen::RoundedBox({width + 0.6f, 0.2f, depth + 0.6f}, 0.12f, 4), cardMat, {0, -0.12f, 0});
    // The film between the bubbles: clear plastic with a faint sheen over the card.
    auto filmMat = Lit(Shader::Transparent, Color(1.0f, 1.0f, 1.0f, 0.22f), 0.9f);
    CreateMeshObject("Film", MeshGen::Plane(width + 0.1f, depth + 0.1f), filmMat, {0, 0.002f, 0});

    GameObject& controllerObj = GameObject::Create("BubbleController");
    AudioSource& audio = controllerObj.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });

    const BubbleDesc desc = MakeBubbleDesc();
    auto bubbleMesh = BubbleMesh(desc);
    std::vector<std::shared_ptr<Mesh>> popped;
    for (int v = 0; v < kPoppedVariants; ++v) popped.push_back(PoppedBubbleMesh(desc, 11u + 7u * v));
    auto bubbleMat = Lit(Shader::Transparent, Color(0.86f, 0.95f, 1.0f, 0.55f), 0.92f);

    GameObject& sheet = GameObject::Create("Sheet");
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            float x = (col - (kColumns - 1) * 0.5f + (row % 2 ? 0.25f : -0.25f)) * kPitch;
            float z = ((kRows - 1) * 0.5f - row) * kPitch * 0.866f;
            GameObject& b = CreateMeshObject("Bubble_" + std::to_string(row) + "_" + std::to_string(col), bubbleMesh,
                                             bubbleMat, {x, 0, z}, {}, &sheet.transform());
            b.layer = kBubbleLayer;
            b.GetComponent<MeshRenderer>()->castShadows = false;
            BoxCollider& box = b.AddComponent<BoxCollider>();
            box.SetCenter({0, desc.height * 0.5f, 0});
            box.SetSize({desc.radius * 2, desc.height, desc.radius * 2});
            b.AddComponentWith<Bubble>([&](Bubble& bubble) {
                bubble._targetMesh_1 = popped[(row * 3 + col * 5) % kPoppedVariants];
                bubble.boxCollider = &box;
            });
        }

    controllerObj.AddComponentWith<BubbleController>([&](BubbleController& c) {
        c.mainCamera = &camera;
        c.rangeCheck = 40.0f;
        c.layerCheck = 1 << kBubbleLayer;
        c.audioSource = &audio;
        using namespace Game_21::BubbleWrapArt;
        for (const ClipDef* clip :
             {&kSnap, &kBubble1, &kBubble2, &kBubble3, &PopSounds::kPop1, &PopSounds::kPop3, &PopSounds::kPop5})
            c.audioClick.push_back(Synth::Make(*clip));
    });
}

}  // namespace fb
