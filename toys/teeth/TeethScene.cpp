#include "toys/teeth/TeethScene.h"

#include <iterator>
#include <mutex>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiIcons.h"
#include "toys/kit/Feedback.h"
#include "toys/kit/Stage.h"
#include "toys/teeth/TeethArt.h"
#include "toys/teeth/TeethCases.h"
#include "toys/teeth/TeethController.h"
#include "toys/teeth/ToolBase.h"

namespace fb {

using namespace Game_10;
namespace Art = Game_10::TeethArt;

namespace {

// The overview: straight at the mouth (the camera returns to rotation zero after every case),
// the mouth in the upper part of the portrait frame above the Next button.
constexpr Vector3 kOverview{0.0f, -1.3f, -14.2f};
constexpr float kFieldOfView = 45.0f;
// At a close-up the camera stands about this far in front of the teeth.
constexpr float kCloseUp = 5.3f;
// Parking place of the tools: below the frame on the right, handle first.
constexpr Vector3 kParkPos{3.6f, -6.0f, -5.0f};
constexpr Vector3 kParkEuler{60.0f, 0.0f, 40.0f};
// The tools' working tips reach this far (their trigger spheres).
constexpr float kTipReach = 0.5f;
constexpr float kToolScale = 0.7f;

// The toy's clips take longer to make than a build frame may last, so workers make them while
// the loading bar runs: each once per run, by whichever thread asks first, and kept after that.
std::shared_ptr<AudioClip> ClipOf(size_t i) {
    static std::once_flag made[std::size(Art::kAll)];
    static std::shared_ptr<AudioClip> clips[std::size(Art::kAll)];
    std::call_once(made[i], [i] { clips[i] = Synth::Generate(*Art::kAll[i]); });
    return clips[i];
}
size_t IndexOf(const ClipDef& def) {
    for (size_t i = 0; i < std::size(Art::kAll); ++i)
        if (Art::kAll[i] == &def) return i;
    return 0;
}

const Art::ToothPlace& ToothAt(int index) { return Art::MouthLayout().at(static_cast<size_t>(index)); }
// Rows: upper 0..9 and lower 10..19, each from the viewer's left (molar) to right (molar).
constexpr int kUpper = 0, kLower = 10;

void BuildMouth() {
    auto enamel = Material::Lit(Color::white(), 0.82f);
    enamel->name = "Enamel";
    std::shared_ptr<Mesh> shapes[5];
    for (int k = 0; k < 5; ++k) shapes[k] = Art::ToothMesh(static_cast<Art::Tooth>(k));
    // Each row is one model: twenty separate teeth would cost twenty draws a frame for nothing.
    std::vector<MeshPart> rows[2];
    for (const Art::ToothPlace& t : Art::MouthLayout())
        rows[t.upper ? 0 : 1].push_back(
            {shapes[static_cast<int>(t.kind)], Matrix4x4::TRS(t.position, t.rotation, Vector3::one())});
    for (int r = 0; r < 2; ++r) {
        auto row = MeshGen::Combine(rows[r]);
        row->name = r == 0 ? "UpperTeeth" : "LowerTeeth";
        CreateMeshObject(row->name, row, enamel, {});
    }
    auto gum = Material::Lit(Color::white(), 0.88f);
    gum->name = "Gum";
    // Lips and gums wrap the teeth closely; their shadows would only blot the crowns.
    for (GameObject* soft : {&CreateMeshObject("UpperGum", Art::GumMesh(true), gum, {}),
                             &CreateMeshObject("LowerGum", Art::GumMesh(false), gum, {})})
        soft->GetComponent<MeshRenderer>()->castShadows = false;
    auto lips = Material::Lit(Color::white(), 0.62f);
    lips->name = "Lips";
    CreateMeshObject("Lips", Art::LipsMesh(), lips, {}).GetComponent<MeshRenderer>()->castShadows = false;
    auto throat = Material::Lit(Color::white(), 0.15f);
    throat->name = "Throat";
    CreateMeshObject("Throat", Art::ThroatMesh(), throat, {0.0f, 0.0f, 2.4f});
    auto tongue = Material::Lit(Color::white(), 0.55f);
    tongue->name = "Tongue";
    CreateMeshObject("Tongue", Art::TongueMesh(), tongue, {0.0f, -0.95f, 1.25f});
}

// A treated object: tagged "Item" with a sphere the tools' tips can touch.
GameObject& Item(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 at,
                 Quaternion rotation, Transform& parent, float radius) {
    GameObject& go = CreateMeshObject(name, std::move(mesh), std::move(material), at, {}, &parent);
    go.transform().SetRotation(rotation);
    go.tag = "Item";
    go.AddComponentWith<SphereCollider>([radius](SphereCollider& s) { s.SetRadius(radius); });
    return go;
}

// A case object under the controller, inactive until its turn.
GameObject& CaseObject(const char* name, Transform& controller) {
    GameObject& go = GameObject::Create(name, &controller);
    go.SetActive(false);
    return go;
}

// Where a close-up camera stands to look at a point, at the case's own angles.
Vector3 CloseUp(Vector3 target, Vector3 euler) {
    return target - Quaternion::Euler(euler) * Vector3::forward() * kCloseUp;
}

void BuildCases(Transform& controller) {
    // Tartar along the gum line of the upper front teeth.
    {
        GameObject& go = CaseObject("Teeth_Case_1", controller);
        auto mat = Material::Lit(Color::white(), 0.25f);
        mat->name = "Tartar";
        const Vector3 where[] = {ToothAt(kUpper + 4).FrontPoint(0.55f, 0.25f, -0.02f),
                                 ToothAt(kUpper + 5).FrontPoint(0.6f, -0.3f, -0.02f),
                                 ToothAt(kUpper + 6).FrontPoint(0.5f, 0.1f, -0.02f)};
        // Lumps of a few sizes; a reset gives each its own back.
        const float sizes[] = {1.0f, 0.88f, 1.12f};
        Ref<Transform> lumps[3];
        for (int i = 0; i < 3; ++i) {
            GameObject& lump = Item("Tartar" + std::to_string(i + 1), Art::TartarMesh(31 + i), mat, where[i],
                                    ToothAt(kUpper + 4 + i).rotation, go.transform(), 0.13f);
            lump.transform().SetLocalScale(Vector3::one() * sizes[i]);
            lumps[i] = &lump.transform();
        }
        const Vector3 target{0.2f, 0.6f, 0.0f};
        go.AddComponentWith<Teeth_Case_1>([&](Teeth_Case_1& c) {
            c.posCamera = CloseUp(target, {});
            c.posTools = {0.2f, 0.22f, -0.32f};
            c.eulerTools = {20.0f, -35.0f, 30.0f};
            c._obj_1 = lumps[0];
            c._obj_2 = lumps[1];
            c._obj_3 = lumps[2];
        });
    }
    // Coffee stains on the lower front teeth.
    {
        GameObject& go = CaseObject("Teeth_Case_2", controller);
        auto mat = Material::Lit(Color::white(), 0.55f);
        mat->name = "Stain";
        struct Spot {
            int tooth;
            float along, across;
        };
        const Spot spots[] = {{kLower + 3, 0.5f, 0.2f},
                              {kLower + 4, 0.38f, -0.25f},
                              {kLower + 5, 0.62f, 0.3f},
                              {kLower + 6, 0.42f, 0.0f},
                              {kLower + 4, 0.78f, 0.35f}};
        int n = 0;
        for (const Spot& s : spots) {
            ++n;  // before the call: its arguments may be taken in any order
            Item("Stain" + std::to_string(n), Art::StainMesh(50 + n), mat,
                 ToothAt(s.tooth).FrontPoint(s.along, s.across, -0.012f), ToothAt(s.tooth).rotation, go.transform(),
                 0.11f);
        }
        const Vector3 euler{5.0f, 0.0f, 0.0f};
        go.AddComponentWith<Teeth_Case_2>([&](Teeth_Case_2& c) {
            c.eulerCamera = euler;
            c.posCamera = CloseUp({0.0f, -0.7f, 0.0f}, euler);
            c.posTools = {0.0f, -0.05f, -0.3f};
            c.eulerTools = {22.0f, 0.0f, 30.0f};
        });
    }
    // Bits of food stuck between the teeth, hanging until knocked loose.
    {
        GameObject& go = CaseObject("Teeth_Case_3", controller);
        auto leaf = Material::Lit(Color::white(), 0.45f);
        leaf->name = "LeafBit";
        auto seed = Material::Lit(Color::white(), 0.35f);
        seed->name = "Seed";
        struct Gap {
            int left;
            float along;
            bool isLeaf;
        };
        const Gap gaps[] = {{kUpper + 4, 0.3f, true},   {kUpper + 5, 0.45f, false}, {kUpper + 6, 0.25f, true},
                            {kLower + 4, 0.35f, false}, {kLower + 5, 0.3f, true},   {kLower + 3, 0.4f, false}};
        int n = 0;
        for (const Gap& g : gaps) {
            const Art::ToothPlace &a = ToothAt(g.left), &b = ToothAt(g.left + 1);
            // Upper teeth have +x to the right, lower ones (turned over) to the left.
            const float s = a.upper ? 1.0f : -1.0f;
            const Vector3 at = (a.FrontPoint(g.along, s, 0.0f) + b.FrontPoint(g.along, -s, 0.0f)) * 0.5f;
            ++n;  // before the call: its arguments may be taken in any order
            GameObject& bit =
                Item(std::string(g.isLeaf ? "LeafBit" : "Seed") + std::to_string(n),
                     g.isLeaf ? Art::LeafBitMesh(70 + n) : Art::SeedMesh(), g.isLeaf ? leaf : seed, at,
                     a.rotation * Quaternion::Euler({0, 0, g.isLeaf ? 25.0f * n : 15.0f}), go.transform(), 0.1f);
            bit.AddComponentWith<Rigidbody>([](Rigidbody& rb) {
                rb.SetIsKinematic(true);
                rb.SetMass(0.05f);
                rb.SetDrag(0.4f);
            });
        }
        const Vector3 euler{0.0f, 0.0f, 0.0f};
        go.AddComponentWith<Teeth_Case_3>([&](Teeth_Case_3& c) {
            c.eulerCamera = euler;
            c.posCamera = CloseUp({0.2f, 0.0f, 0.0f}, euler);
            c.posTools = {0.2f, 0.0f, -0.32f};
            c.eulerTools = {25.0f, 0.0f, 34.0f};
        });
    }
    // Decay on the back teeth of the right side.
    {
        GameObject& go = CaseObject("Teeth_Case_4", controller);
        auto mat = Material::Lit(Color::white(), 0.3f);
        mat->name = "Decay";
        struct Spot {
            int tooth;
            float along, across;
        };
        const Spot spots[] = {
            {kUpper + 8, 0.4f, 0.0f}, {kUpper + 9, 0.45f, 0.15f}, {kLower + 8, 0.4f, 0.1f}, {kLower + 9, 0.4f, 0.45f}};
        int n = 0;
        for (const Spot& s : spots) {
            ++n;  // before the call: its arguments may be taken in any order
            Item("Decay" + std::to_string(n), Art::DecayMesh(90 + n), mat,
                 ToothAt(s.tooth).FrontPoint(s.along, s.across, -0.015f), ToothAt(s.tooth).rotation, go.transform(),
                 0.11f);
        }
        const Vector3 euler{0.0f, -20.0f, 0.0f};
        go.AddComponentWith<Teeth_Case_4>([&](Teeth_Case_4& c) {
            c.eulerCamera = euler;
            c.posCamera = CloseUp({1.55f, 0.0f, 0.5f}, euler);
            c.posTools = {1.55f, 0.0f, 0.15f};
            c.eulerTools = {22.0f, -20.0f, 30.0f};
        });
    }
}

struct ToolLook {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    const ClipDef* loop;
    // The working spray: water mist, enamel dust, a glitter of polish.
    Color spray, spray2;
    float gravity;
};

void BuildTools() {
    GameObject& holder = GameObject::Create("Tools");
    // Kinematic, so the tools' triggers report their contacts here.
    holder.AddComponentWith<Rigidbody>([](Rigidbody& rb) {
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
    });
    const ToolLook looks[] = {
        {"Tool_Khoan", Art::DrillMesh(), &Art::kDrillLoop, Color::Hex(0xE6F6FF, 0.9f), Color::Hex(0xBDE6FF, 0.8f),
         0.6f},
        {"Tool_Mai", Art::FileMesh(), &Art::kFileLoop, Color::Hex(0xFFF8EA), Color::Hex(0xF1E4C8), 1.0f},
        {"Tool_Xi", Art::ScraperMesh(), &Art::kPolishLoop, Color::Hex(0xFFFFFF), Color::Hex(0xB8F2E2), 0.3f},
    };
    for (const ToolLook& look : looks) {
        auto mat = Material::Lit(Color::white(), 0.8f);
        mat->name = look.name;
        GameObject& tool = CreateMeshObject(look.name, look.mesh, mat, kParkPos, kParkEuler, &holder.transform());
        AudioSource& audio = tool.AddComponentWith<AudioSource>([&](AudioSource& a) {
            a.loop = true;
            a.playOnAwake = false;
            a.volume = 0.5f;
        });
        // The first case's tool sounds from its first arrival, in every run alike; the others
        // are made meanwhile.
        if (look.loop == &Art::kFileLoop) {
            audio.clip = ClipOf(IndexOf(*look.loop));
        } else {
            Jobs::Run(
                audio, [i = IndexOf(*look.loop)] { return ClipOf(i); },
                [](AudioSource& a, std::shared_ptr<AudioClip> clip) {
                    a.clip = std::move(clip);
                    // A tool already at work when its sound came starts it now.
                    ToolBase* tools = ToolBase::Instance();
                    if (tools && tools->isInteractive && tools->CurrentAudio() == &a && Feedback::SoundOn()) a.Play();
                });
        }
        tool.AddComponentWith<SphereCollider>([](SphereCollider& s) {
            s.SetIsTrigger(true);
            s.SetRadius(kTipReach);
        });
        // The spray leaves the tip towards the viewer (the tool's -z).
        GameObject& spray = GameObject::Create("Spray", &tool.transform());
        spray.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        spray.AddComponentWith<ParticleSystem>([&](ParticleSystem& p) {
            p.startColor = look.spray;
            p.startColor2 = look.spray2;
            p.startSize = 0.045f;
            p.startSpeed = 1.6f;
            p.startLifetime = 0.45f;
            p.count = 0;
            p.looping = true;
            p.rateOverTime = 0.0f;
            p.gravityModifier = look.gravity;
            p.shapeAngle = 55.0f;
            p.shapeRadius = 0.04f;
            p.maxParticles = 96;
        });
        // Sized to the close-ups, where a tooth is about a fifth of the picture wide.
        tool.transform().SetLocalScale(Vector3::one() * kToolScale);
        tool.SetActive(false);
    }
    holder.AddComponentWith<ToolBase>([](ToolBase& t) {
        // A drag moves the tool as far as the finger moves over the teeth at a close-up: the
        // picture there is 2 × 5.3 × tan(22.5°) = 4.4 units high.
        t._speedMove = 60.0f * 4.4f / static_cast<float>(Screen::height());
        t._defaultPos = kParkPos;
        t._defaultEuler = kParkEuler;
        t._currentTool = ToolType::Tool_Khoan;
    });
}

}  // namespace

void BuildTeethScene(Scene&) {
    StageDef stage = DefaultStageDef();
    stage.camera.position = kOverview;
    stage.camera.lookAt = kOverview + Vector3::forward();
    stage.camera.fieldOfView = kFieldOfView;
    stage.background.top = Color::Hex(0xD9F5EE);
    stage.background.bottom = Color::Hex(0xFFE3EA);
    stage.background.glow = 0.5f;
    stage.light.angles = {26.0f, -22.0f, 0.0f};
    stage.light.shadowStrength = 0.4f;
    Stage built = BuildStage(stage);

    BuildMouth();
    BuildTools();

    GameObject& burst = GameObject::Create("FinishBurst");
    burst.transform().SetPosition({0.0f, 0.3f, -1.6f});
    ParticleSystem& sparkle = burst.AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.startColor = Color::white();
        p.startColor2 = Color::Hex(0x9FF0DC);
        p.startSize = 0.16f;
        p.startSpeed = 4.0f;
        p.startLifetime = 1.2f;
        p.count = 90;
        p.gravityModifier = 0.45f;
        p.drag = 1.2f;
        p.shapeAngle = 75.0f;
        p.shapeRadius = 0.8f;
        p.duration = 1.0f;
    });

    GameObject& ctrl = GameObject::Create("TeethController");
    BuildCases(ctrl.transform());
    AudioSource& finish = ctrl.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });

    GameObject& canvas = CreateCanvasObject("TeethCanvas");
    GameObject& next = uibuild::Box("NextButton", canvas.transform(), {0.5f, 0.0f}, {0.0f, 420.0f}, {380.0f, 150.0f});
    Image& face = uibuild::Fill(next, Color::Hex(0x4CC4A4), 75.0f);
    face.shadowColor = Color::Hex(0x2E7A68, 0.35f);
    // One of the on-screen controls: the play view's clear look takes it off the screen.
    next.AddComponent<CanvasGroup>().isControl = true;
    GameObject& label = uibuild::Box("Label", next.transform(), {0.5f, 0.5f}, {-32.0f, 0.0f}, {220.0f, 120.0f});
    uibuild::Label(label, "Next", 64.0f, Color::white(), true);
    GameObject& arrow = uibuild::Box("Arrow", next.transform(), {0.5f, 0.5f}, {112.0f, 0.0f}, {80.0f, 80.0f});
    Image& icon = arrow.AddComponent<Image>();
    icon.sprite = UiIcons::Get("arrow_right");
    icon.raycastTarget = false;

    TeethController& controller = ctrl.AddComponentWith<TeethController>([&](TeethController& c) {
        c._parEffect = &sparkle;
        c._mainCamera = &built.camera;
        c.defaultPosCamera = kOverview;
        c._tranBtnNext = &next.transform();
        c.audioSource = &finish;
    });
    Jobs::Run(
        controller, [i = IndexOf(Art::kFinish)] { return ClipOf(i); },
        [](TeethController& c, std::shared_ptr<AudioClip> clip) { c.clipFinish = std::move(clip); });
    Ref<TeethController> target(controller);
    next.AddComponent<Button>().onClick.AddListener([target] {
        if (target) target->OnClickNext();
    });
}

}  // namespace fb
