#include "toys/fidget_cube/FidgetCubeScene.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "toys/fidget_cube/FidgetCubeArt.h"
#include "toys/fidget_cube/Game22_FidgetButtonChange.h"
#include "toys/fidget_cube/Game22_FidgetJoystick.h"
#include "toys/fidget_cube/Game22_FidgetSideCubeController.h"
#include "toys/fidget_cube/Game22_FidgetVibration.h"
#include "toys/fidget_cube/Game22_FigetGear.h"
#include "toys/kit/Stage.h"

namespace fb {

namespace {

using namespace Game_22;
namespace Art = Game_22::FidgetCubeArt;
using Type = Game22_FidgetButtonChange::TypeButton;

// The controls' own layer: the pick reaches them and nothing else, so a press on the body or
// beside the cube turns it.
constexpr int kControlLayer = 8;
// The face frames stand on the panels' tops.
constexpr float kFaceOut = Art::kCubeSize * 0.5f + Art::kPanelThickness;

// Soft-touch plastic: low gloss on the body and panels, a little more on what the finger works.
std::shared_ptr<Material> Plastic(uint32_t hex, float gloss) { return Material::Lit(hex, gloss); }

// A pickable control: tagged, on the controls' layer, with a finger-sized box.
GameObject& Control(const std::string& name, Transform& parent, Vector3 at, Vector3 boxCentre, Vector3 boxSize) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    go.tag = "Item";
    go.layer = kControlLayer;
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetCenter(boxCentre);
    box.SetSize(boxSize);
    return go;
}

void AddMesh(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
    go.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    go.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(mat));
}

// A face of the cube: a frame whose +z is the face's outward normal, and its coloured panel.
Transform& Face(const char* name, Transform& cube, Vector3 normal, Vector3 up, uint32_t panel) {
    GameObject& face = GameObject::Create(name, &cube);
    face.transform().SetLocalPosition(normal * kFaceOut);
    face.transform().SetLocalRotation(Quaternion::LookRotation(normal, up));
    CreateMeshObject("Panel", Art::PanelMesh(), Plastic(panel, 0.22f), {}, {}, &face.transform());
    return face.transform();
}

void BuildJoystick(Transform& face) {
    CreateMeshObject("JoystickCollar", Art::JoystickCollarMesh(), Plastic(0x5B6B8C, 0.4f), {}, {}, &face);
    // Four soft studs round the collar mark the directions the stick leans.
    auto studMesh = Art::StudMesh();
    auto stud = Plastic(0xFFFFFF, 0.5f);
    const Vector3 studs[] = {{0.82f, 0, 0}, {-0.82f, 0, 0}, {0, 0.82f, 0}, {0, -0.82f, 0}};
    for (const Vector3& at : studs) CreateMeshObject("JoystickStud", studMesh, stud, at, {}, &face);
    GameObject& stick = Control("Joystick", face, {0, 0, 0.04f}, {0, 0, 0.5f}, {0.85f, 0.85f, 0.4f});
    AddMesh(stick, Art::JoystickStickMesh(), Plastic(0xFF7A6B, 0.55f));
    stick.AddComponentWith<Game22_FidgetJoystick>(
        [](Game22_FidgetJoystick& j) { j.clip = Synth::Make(Art::kJoystickTick); });
}

void BuildGear(Transform& face) {
    // The wheel the player sees is the gear's parent: the gear turns it about the face's normal.
    GameObject& wheel = CreateMeshObject("GearWheel", Art::GearWheelMesh(Color::Hex(0xFFB36B), Color::Hex(0xFFFFFF)),
                                         Plastic(0xFFFFFF, 0.5f), {}, {}, &face);
    GameObject& gear = Control("Gear", wheel.transform(), {}, {0, 0, 0.2f}, {2.0f, 2.0f, 0.45f});
    AudioSource& ratchet = gear.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.loop = true;
        a.volume = 0.8f;
        a.clip = Synth::Make(Art::kGearRatchetLoop);
    });
    gear.AddComponentWith<Game22_FigetGear>([&](Game22_FigetGear& g) {
        g.audioSource = &ratchet;
        // The face's +z points out of the cube, towards the viewer: seen from the front a turn by
        // -angle about it goes the other way, so the sign is flipped to follow the finger.
        g.direction = -1;
    });
}

void BuildSwitches(Transform& face) {
    auto slot = Plastic(0x4A5570, 0.35f);
    const uint32_t colours[] = {0xFFFFFF, 0xFFF3B0};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -0.5f : 0.5f;
        CreateMeshObject("SwitchSlot", Art::SwitchSlotMesh(), slot, {x, 0, 0}, {}, &face);
        GameObject& lever =
            Control("Switch_" + std::to_string(i + 1), face, {x, 0, 0.03f}, {0, 0, 0.32f}, {0.55f, 0.75f, 0.6f});
        AddMesh(lever, Art::SwitchLeverMesh(), Plastic(colours[i], 0.6f));
        // Down and up along the face: 28 degrees either side of straight out.
        const Vector3 down{28, 0, 0}, up{-28, 0, 0};
        lever.transform().SetLocalEulerAngles(down);
        lever.AddComponentWith<Game22_FidgetButtonChange>([&](Game22_FidgetButtonChange& b) {
            b._currentType = Type::RotateLocal;
            b._speedChange = 0.12f;
            b._startVector = down;
            b._finishVector = up;
            b._clipAction_1 = Synth::Make(Art::kSwitchOn);
            b._clipAction_2 = Synth::Make(Art::kSwitchOff);
        });
    }
}

std::shared_ptr<AnimationClip> PressClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "press";
    // In quickly, squashed a little, then back out with a small overshoot.
    clip->tracks.push_back(
        {"Cap",
         AnimatedProperty::LocalPosition,
         {{0.0f, {0, 0, 0}}, {0.05f, {0, 0, -0.1f}, Ease::OutQuad}, {0.17f, {0, 0, 0}, Ease::OutBack}}});
    clip->tracks.push_back(
        {"Cap",
         AnimatedProperty::LocalScale,
         {{0.0f, {1, 1, 1}}, {0.05f, {1.06f, 1.06f, 0.7f}, Ease::OutQuad}, {0.17f, {1, 1, 1}, Ease::OutBack}}});
    return clip;
}

std::shared_ptr<AnimationClip> IdleClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "idle";
    clip->tracks.push_back({"Cap", AnimatedProperty::LocalPosition, {{0.0f, {0, 0, 0}}}});
    clip->tracks.push_back({"Cap", AnimatedProperty::LocalScale, {{0.0f, {1, 1, 1}}}});
    return clip;
}

void BuildButtons(Transform& face) {
    auto ring = Plastic(0xFFFFFF, 0.5f);
    const uint32_t caps[] = {0xFF8FB4, 0xFFD15C};
    auto press = PressClip();
    auto idle = IdleClip();
    for (int i = 0; i < 2; ++i) {
        const float y = i == 0 ? 0.5f : -0.5f;
        CreateMeshObject("ButtonRing", Art::ButtonRingMesh(), ring, {0, y, 0}, {}, &face);
        GameObject& button =
            Control("Button_" + std::to_string(i + 1), face, {0, y, 0}, {0, 0, 0.12f}, {0.8f, 0.8f, 0.3f});
        // The part the press clip moves ("Cap"): the collider stays put on the button.
        CreateMeshObject("Cap", Art::ButtonCapMesh(), Plastic(caps[i], 0.6f), {}, {}, &button.transform());
        Animator& anim = button.AddComponent<Animator>();
        anim.AddState("idle", idle);
        anim.AddState("press", press);
        anim.AddTrigger("action", "press");
        button.AddComponentWith<Game22_FidgetButtonChange>([](Game22_FidgetButtonChange& b) {
            b._currentType = Type::Animation;
            b._clipAction_1 = Synth::Make(Art::kButtonClick);
        });
    }
}

void BuildPad(Transform& face) {
    GameObject& pad = Control("VibrationPad", face, {}, {0, 0, 0.1f}, {1.5f, 1.5f, 0.3f});
    GameObject& cushion = CreateMeshObject("Cushion", Art::PadMesh(Color::Hex(0xB9A4FF), Color::Hex(0xEDE6FF)),
                                           Plastic(0xFFFFFF, 0.3f), {}, {}, &pad.transform());
    AudioSource& hum = pad.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.loop = true;
        a.volume = 0.6f;
        a.clip = Synth::Make(Art::kPadBuzzLoop);
    });
    pad.AddComponentWith<Game22_FidgetVibration>([&](Game22_FidgetVibration& v) {
        v._visual = &cushion.transform();
        v.audioSource = &hum;
    });
}

void BuildSlider(Transform& face) {
    CreateMeshObject("SliderTrack", Art::SliderTrackMesh(), Plastic(0x4A5570, 0.35f), {}, {}, &face);
    const Vector3 a{-Art::kSliderTravel, 0, 0.0f}, b{Art::kSliderTravel, 0, 0.0f};
    GameObject& knob = Control("Slider", face, a, {0, 0, 0.16f}, {0.65f, 0.75f, 0.45f});
    AddMesh(knob, Art::SliderKnobMesh(), Plastic(0x7FD8B8, 0.55f));
    knob.AddComponentWith<Game22_FidgetButtonChange>([&](Game22_FidgetButtonChange& s) {
        s._currentType = Type::MoveLocal;
        s._speedChange = 0.16f;
        s._startVector = a;
        s._finishVector = b;
        // One detent sound both ways.
        s._clipAction_1 = Synth::Make(Art::kSliderSnap);
    });
}

}  // namespace

void BuildFidgetCubeScene(Scene&) {
    StageDef stage = DefaultStageDef();
    stage.camera.position = {0, 0, -14.0f};
    stage.camera.lookAt = {0, 0, 0};
    stage.camera.fieldOfView = 40;
    stage.background.top = Color::Hex(0xCFE3FF);
    stage.background.bottom = Color::Hex(0xFFE3EF);
    stage.background.glow = 0.5f;
    stage.light.angles = {42, 28, 0};
    stage.light.ambientIntensity = 0.5f;
    Camera& camera = BuildStage(stage).camera;

    GameObject& cube = GameObject::Create("FidgetCube");
    // Turned corner-on at the start: the front, the right and the top faces show their controls.
    cube.transform().Rotate(Vector3::up(), 35.0f, Space::World);
    cube.transform().Rotate(Vector3::right(), -25.0f, Space::World);
    CreateMeshObject("Body", Art::BodyMesh(), Plastic(0xF3F0F8, 0.18f), {}, {}, &cube.transform());

    Transform& c = cube.transform();
    BuildJoystick(Face("Face_Joystick", c, -Vector3::forward(), Vector3::up(), 0xA9CFFF));
    BuildGear(Face("Face_Gear", c, Vector3::right(), Vector3::up(), 0x9FE3C8));
    BuildSwitches(Face("Face_Switches", c, Vector3::up(), Vector3::forward(), 0xFFD9A0));
    BuildButtons(Face("Face_Buttons", c, -Vector3::right(), Vector3::up(), 0xFFC4D6));
    BuildPad(Face("Face_Pad", c, Vector3::forward(), Vector3::up(), 0xD8CCFF));
    BuildSlider(Face("Face_Slider", c, -Vector3::up(), -Vector3::forward(), 0xFFF0A8));

    GameObject& controllerObj = GameObject::Create("FidgetSideCubeController");
    AudioSource& audio = controllerObj.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    controllerObj.AddComponentWith<Game22_FidgetSideCubeController>([&](Game22_FidgetSideCubeController& ctrl) {
        ctrl._audioSource = &audio;
        ctrl._mainCamera = &camera;
        ctrl._fidget = &cube.transform();
        // A drag across the whole width (540 px) turns the cube about half a turn.
        ctrl._speedRotate = 0.33f;
        ctrl._rangeCheck = 60.0f;
        ctrl._layerCheck = 1 << kControlLayer;
    });
}

}  // namespace fb
