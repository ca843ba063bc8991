/*
 * Assembles the corn scene: the stage with its camera, then an ear root carrying cob, stalk,
 * husks, leaf and 336 kernels. Everything under that root moves with it when the controller slides
 * the ear in. The pop burst stays outside the ear because each kernel places it in world space.
 * The controller is added last, as it takes references to the audio source, leaf, camera and
 * kernels made before it.
 */
#include "toys/corn/CornScene.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "toys/corn/Corn.h"
#include "toys/corn/CornArt.h"
#include "toys/corn/CornController.h"
#include "toys/kit/KitSounds.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using namespace Game_19;
using namespace Game_19::CornArt;

// The kernels' own layer: the popping box finds them only.
constexpr int kKernelLayer = 10;
// Puffs per kernel.
constexpr int kPuffs = 9;
// The ear rises from here to kPlayPos, and the leaf flies back to the same point.
const Vector3 kStartPos{0.0f, -8.5f, 0.0f};
const Vector3 kPlayPos{0.0f, 0.05f, 0.0f};

std::shared_ptr<Material> Lit(Color c, float gloss) {
    auto m = Material::Create(Shader::Lit, c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

GameObject& Model(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    go.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(mat));
    return go;
}

}  // namespace

void BuildCornScene(Scene&) {
    StageDef stage = DefaultStageDef();
    stage.camera.position = {0.0f, 0.1f, -12.6f};
    stage.camera.lookAt = {0.0f, -0.15f, 0.0f};
    stage.background.top = Color::Hex(0xA8DCEB);
    stage.background.bottom = Color::Hex(0xF3F6D8);
    stage.background.glow = 0.5f;
    stage.light.angles = {38, 32, 0};
    stage.light.ambientIntensity = 0.55f;
    Camera& camera = BuildStage(stage).camera;

    // The ear, leaning a little, as if held out.
    GameObject& ear = GameObject::Create("Corn");
    ear.transform().SetPositionAndRotation(kStartPos, Quaternion::Euler(0.0f, 0.0f, -12.0f));
    // This source is given a default clip further down, which should sound on a pop and not on
    // creation.
    AudioSource& audio = ear.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });

    // The cob takes the pointer ray where kernels have gone, so rubbing bare spots still reaches
    // the kernels round the back.
    auto cobMat = Lit(Color::white(), 0.25f);
    cobMat->SetMainTexture(CobTexture());
    // One tile stands for two columns by two rows, so 7 by 12 repeats match the 14 by 24 kernels.
    cobMat->mainTextureScale = {kColumns / 2.0f, kRows / 2.0f};
    GameObject& cob = Model("Cob", CobMesh(), cobMat, &ear.transform());
    CapsuleCollider& cobBody = cob.AddComponent<CapsuleCollider>();
    // At the base this is about 0.589 - 0.12 = 0.469, so kernels there stand out in front of it
    // and take the ray first.
    cobBody.SetRadius(EarRadius(-kHalfLength) - kKernelDepth * 0.6f);
    cobBody.SetHeight(2.0f * kHalfLength + 0.2f);

    GameObject& stalk = Model("Stalk", StalkMesh(), Lit(Color::white(), 0.2f), &ear.transform());
    // The stalk's wide top lies at its local y = 0, here -2.57, and overlaps the cob's lower end
    // at -2.65 so no gap shows.
    stalk.transform().SetLocalPosition({0.0f, -kHalfLength - 0.12f, 0.0f});

    // The husk that stays: leaves peeled back from the base.
    auto huskMat = Lit(Color::white(), 0.3f);
    for (int i = 0; i < 4; ++i) {
        HuskDesc d;
        d.hug = false;
        d.y0 = -kHalfLength + 0.05f;
        // Negative, so the leaves hang from -2.4 down to -3.75 while their radius grows from 0.5
        // to 1.5 or 1.65.
        d.length = -1.35f;
        d.radius = 0.5f;
        d.flare = 1.0f + 0.15f * (i % 2);
        // A quarter turn apart with uneven offsets: -98, 12, 82 and 192 degrees.
        d.angle = -90.0f + 90.0f * i + (i % 2 ? 12.0f : -8.0f);
        d.halfWidth = 52.0f;
        d.seed = 40u + i;
        Model("Husk_" + std::to_string(i), HuskMesh(d), huskMat, &ear.transform());
    }

    // The leaf wrapped round the ear at the start, three sheets flying off together.
    GameObject& leaf = GameObject::Create("Leaf", &ear.transform());
    // Each entry is a middle angle and an extra gap. The sheets stand 120 degrees apart but span
    // 156, 140 and 140 degrees, so their edges overlap and the wrap has no opening.
    const float sheets[][2] = {{-90.0f, 0.0f}, {30.0f, 0.04f}, {150.0f, 0.02f}};
    for (int i = 0; i < 3; ++i) {
        HuskDesc d;
        d.angle = sheets[i][0];
        // Gives gaps of 0.12, 0.10 and 0.08; the different distances keep overlapping sheets from
        // lying in the same surface.
        d.gap = 0.06f + sheets[i][1] + (i == 0 ? 0.06f : 0.0f);
        d.halfWidth = i == 0 ? 78.0f : 70.0f;
        d.y0 = -kHalfLength - 0.2f;
        // Runs from -2.65 to 3.2, past the cob's top, so the closing tip covers the ear.
        d.length = 2.0f * kHalfLength + 0.95f;
        d.taperFrom = 0.72f;
        d.seed = 7u + i;
        Model("LeafSheet_" + std::to_string(i), HuskMesh(d), huskMat, &leaf.transform());
    }

    // One burst shared by every kernel: each pop moves it to its kernel and plays it.
    const std::vector<KernelPlace> places = KernelPlaces();
    // On an object of its own, which is what makes Corn move it to the kernel before playing.
    GameObject& burstObj = GameObject::Create("PopBurst");
    ParticleSystem& burst = burstObj.AddComponentWith<ParticleSystem>([&](ParticleSystem& p) {
        p.startColor = Color(1.0f, 0.99f, 0.94f, 1.0f);
        p.startColor2 = Color(1.0f, 0.84f, 0.38f, 1.0f);
        p.startSize = 0.17f;
        p.startSpeed = 2.7f;
        p.startLifetime = 0.6f;
        p.jitter = 0.45f;
        // With 336 kernels the limit below comes to 336 * 9 + 64 = 3088; raising the count raises
        // it too.
        p.count = kPuffs;
        p.gravityModifier = 0.9f;
        p.drag = 1.2f;
        p.shapeAngle = 50.0f;
        p.shapeRadius = 0.05f;
        // Room for the whole ear bursting at once.
        p.maxParticles = static_cast<int>(places.size()) * kPuffs + 64;
    });

    GameObject& kernels = GameObject::Create("Kernels", &ear.transform());
    // One mesh and one material serve all the kernels, so changing either changes the whole ear.
    auto kernelMesh = KernelMesh();
    auto kernelMat = Lit(Color::Hex(0xFFC52E), 0.82f);
    std::vector<Ref<Corn>> corns;
    corns.reserve(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const KernelPlace& p = places[i];
        // The name holds ring and column and relies on KernelPlaces going ring by ring: index 15
        // becomes Kernel_1_1.
        GameObject& k = Model("Kernel_" + std::to_string(i / kColumns) + "_" + std::to_string(i % kColumns), kernelMesh,
                              kernelMat, &kernels.transform());
        k.layer = kKernelLayer;
        k.transform().SetLocalPosition(p.position);
        // Turns local +z outwards. The pale crown faces that way, and Corn aims its burst along
        // the same axis.
        k.transform().SetLocalRotation(Quaternion::LookRotation(p.outward, Vector3::up()));
        k.transform().SetLocalScale(p.scale);
        k.GetComponent<MeshRenderer>()->castShadows = false;
        k.AddComponent<BoxCollider>().SetSize({kKernelWidth, kKernelHeight, kKernelDepth});
        corns.push_back(&k.AddComponentWith<Corn>([&](Corn& c) { c._par = &burst; }));
    }

    ear.AddComponentWith<CornController>([&](CornController& c) {
        // A bit mask, not the layer number: layer 10 becomes 1024. The controller's pointer ray
        // does not use it and tests all layers, so it can still land on the cob.
        c._layerCheck = 1 << kKernelLayer;
        // The camera stands 12.6 units in front of the origin, so the ray reaches well past the
        // ear.
        c._rangeCheck = 40.0f;
        c._starPos = kStartPos;
        c._defaultPos = kPlayPos;
        // Deep enough to reach through the ear, so rubbing the front pops the kernels behind too.
        c._halfBox = {0.14f, 0.14f, 1.6f};
        c._audioSource = &audio;
        c._trans_Leaf = &leaf.transform();
        c._mainCamera = &camera;
        // Empties the local list, so this must come after the loop that fills it.
        c._corns = std::move(corns);
        for (const ClipDef* clip : {&KitSounds::kCornPop, &kPopSmall, &kPopBig, &kPopDry})
            c._popClips.push_back(Synth::Make(*clip));
        // Needs the loop above to have filled the list; the first pop replaces this clip with a
        // random one.
        audio.clip = c._popClips.front();
        c._clipLeaf = Synth::Make(KitSounds::kWhoosh);
    });
}

}  // namespace fb
