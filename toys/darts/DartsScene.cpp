#include "toys/darts/DartsScene.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "toys/darts/Dart.h"
#include "toys/darts/DartController.h"
#include "toys/darts/DartsArt.h"
#include "toys/darts/StuckDarts.h"
#include "toys/kit/Stage.h"

namespace fb {

using Game_3::Dart;
using Game_3::DartController;
using Game_3::StuckDarts;
namespace Art = Game_3::DartsArt;

namespace {

constexpr float kBoardRadius = 8.0f;
// The board's centre; its face stands a little in front of the depth where darts stop, so a
// stuck tip is buried in the sisal. The foam surround's face is just in front of that depth too:
// every miss the camera can see lands in it (a 15-degree slant at the far edges is out of view).
// The wall stands behind both.
constexpr Vector3 kBoardCentre{0.0f, 0.3f, Dart::kBoardDepth - 0.22f};
constexpr float kSurroundZ = Dart::kBoardDepth - 0.15f;
constexpr float kWallZ = Dart::kBoardDepth + 0.6f;
// The dart's model is drawn this much larger than its meshes: flights a board's width apart.
constexpr float kDartScale = 1.6f;
// Where the dart waits: low in the middle of the view, its flights towards the player.
constexpr Vector3 kDartStart{0.0f, -1.0f, 6.0f};
// Nose a little up, so a straight throw rises and dips into the board.
constexpr Vector3 kDartStartEuler{-4.0f, 0.0f, 0.0f};

// A look painted on a worker: the material shows it once it is there.
void PaintLater(GameObject& owner, std::shared_ptr<Material> material, int property,
                std::function<std::shared_ptr<Texture>()> paint) {
    Jobs::Run(owner, std::move(paint), [material, property](GameObject&, std::shared_ptr<Texture> tex) {
        material->SetTexture(property, std::move(tex));
    });
}

struct DartLook {
    std::shared_ptr<Mesh> point, barrel, shaft, flight;
    std::shared_ptr<Material> steel, tungsten, shaftMat, flightMat;
};

DartLook MakeDartLook() {
    DartLook l;
    l.point = Art::PointMesh();
    l.barrel = Art::BarrelMesh();
    l.shaft = Art::ShaftMesh();
    l.flight = Art::FlightMesh();
    l.steel = Material::Lit(0xE9EDF2, 0.95f);
    l.steel->name = "DartPoint";
    l.tungsten = Material::Lit(0xA9B0BA, 0.9f);
    l.tungsten->name = "DartBarrel";
    l.shaftMat = Material::Lit(0x2340A0, 0.85f);
    l.shaftMat->name = "DartShaft";
    l.flightMat = Material::Lit(0xFFFFFF, 0.45f);
    l.flightMat->name = "DartFlight";
    l.flightMat->doubleSided = true;
    return l;
}

void PaintDartLook(GameObject& owner, const DartLook& l) {
    PaintLater(owner, l.flightMat, Material::kMainTex, [] { return Art::FlightTexture(256); });
}

// The dart's model under `parent`, tip at the parent's origin.
GameObject& BuildDartModel(const std::string& name, const DartLook& l, Transform* parent) {
    GameObject& model = GameObject::Create(name, parent);
    model.transform().SetLocalScale(Vector3::one() * kDartScale);
    CreateMeshObject("Point", l.point, l.steel, {}, {}, &model.transform());
    CreateMeshObject("Barrel", l.barrel, l.tungsten, {}, {}, &model.transform());
    CreateMeshObject("Shaft", l.shaft, l.shaftMat, {}, {}, &model.transform());
    GameObject& flight = CreateMeshObject("Flight", l.flight, l.flightMat, {}, {}, &model.transform());
    // Thin fins throw a ragged shadow; the barrel's is enough.
    flight.GetComponent<MeshRenderer>()->castShadows = false;
    return model;
}

void BuildBoard() {
    GameObject& board = GameObject::Create("Dartboard");
    board.transform().SetPosition(kBoardCentre);

    auto faceMat = Material::Lit(0xFFFFFF, 0.08f);
    faceMat->name = "DartboardFace";
    GameObject& face = CreateMeshObject("Face", Art::BoardFaceMesh(kBoardRadius), faceMat, {}, {}, &board.transform());
    PaintLater(face, faceMat, Material::kMainTex, [] { return Art::BoardTexture(1024); });
    PaintLater(face, faceMat, Material::kBumpMap, [] { return Art::BoardBumpTexture(512); });

    auto bodyMat = Material::Lit(0x161514, 0.2f);
    bodyMat->name = "DartboardBody";
    CreateMeshObject("Body", Art::BoardBodyMesh(kBoardRadius, 1.1f), bodyMat, {}, {}, &board.transform());

    auto wireMat = Material::Lit(0xD8DDE3, 0.92f);
    wireMat->name = "DartboardWire";
    GameObject& wire = CreateMeshObject("Wire", Art::WireMesh(kBoardRadius), wireMat, {}, {}, &board.transform());
    wire.GetComponent<MeshRenderer>()->castShadows = false;

    auto surroundMat = Material::Lit(0x0E0E10, 0.12f);
    surroundMat->name = "DartboardSurround";
    CreateMeshObject("Surround", Art::SurroundMesh(kBoardRadius), surroundMat,
                     {kBoardCentre.x, kBoardCentre.y, kSurroundZ});

    auto wallMat = Material::Lit(0xFFFFFF, 0.05f);
    wallMat->name = "DartsWall";
    // A plane faces +y; turned to face the player.
    GameObject& wall = CreateMeshObject("Wall", MeshGen::Plane(80.0f, 80.0f), wallMat,
                                        {kBoardCentre.x, kBoardCentre.y, kWallZ}, {-90.0f, 0.0f, 0.0f});
    PaintLater(wall, wallMat, Material::kMainTex, [] { return Art::WallTexture(512); });
}

}  // namespace

void BuildDartsScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // Behind and a little above the dart, looking down the throw at the board.
    stage.camera.position = {0.0f, -0.2f, -8.5f};
    stage.camera.lookAt = {0.0f, 0.3f, Dart::kBoardDepth};
    stage.camera.fieldOfView = 34.0f;
    stage.background.top = Color::Hex(0xFFF0E2);
    stage.background.bottom = Color::Hex(0xD9B29B);
    stage.background.glow = 0.2f;
    // From above, behind and right of the player, so stuck darts throw their shadows down and to the
    // left across the board.
    stage.light.angles = {30.0f, -35.0f, 0.0f};
    stage.light.shadowStrength = 0.6f;
    BuildStage(stage);

    BuildBoard();

    const DartLook look = MakeDartLook();
    GameObject& dart = GameObject::Create("Dart");
    dart.transform().SetPositionAndRotation(kDartStart, Quaternion::Euler(kDartStartEuler));
    GameObject& model = BuildDartModel("DartModel", look, &dart.transform());
    PaintDartLook(model, look);
    Rigidbody& body = dart.AddComponent<Rigidbody>();
    // The throw's own steps draw the arc; gravity on top would pull every dart into the floor.
    body.SetUseGravity(false);
    body.SetMass(1.0f);
    body.SetIsKinematic(true);

    // Two copies: with the live dart, a round of three in the board.
    std::vector<Ref<Transform>> copies;
    for (int i = 1; i <= 2; ++i) {
        GameObject& copy = BuildDartModel("StuckDart" + std::to_string(i), look, nullptr);
        copy.SetActive(false);
        copies.emplace_back(&copy.transform());
    }

    // Sisal dust knocked off by a hit, blown back towards the player.
    GameObject& dustObj = GameObject::Create("SisalDust");
    dustObj.transform().SetRotation(Quaternion::Euler({-90.0f, 0.0f, 0.0f}));
    ParticleSystem& dust = dustObj.AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
        p.startColor = Color::Hex(0xEFE0BC);
        p.startColor2 = Color::Hex(0xB8976A);
        p.startSize = 0.3f;
        p.startSpeed = 4.5f;
        p.startLifetime = 0.55f;
        p.count = 24;
        p.gravityModifier = 0.35f;
        p.drag = 2.5f;
        p.shapeRadius = 0.12f;
        p.shapeAngle = 75.0f;
        p.maxParticles = 64;
    });

    GameObject& controllerObj = GameObject::Create("DartController");
    AudioSource& audio = controllerObj.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    DartController& controller = controllerObj.AddComponentWith<DartController>([&](DartController& c) {
        c.dartTransform = &dart.transform();
        c.audioSource = &audio;
        c.clipDart = Synth::Make(Art::kThunk);
        c.posStart = kDartStart;
        c.eulerStart = kDartStartEuler;
        // Force = swipe pixels x speed x frame time: at 60 fps a 300-pixel swipe gives 5 (the
        // least, also a tap's), a 660-pixel one 11 (the most).
        c.speed = 1.0f;
        c.minForce = 5.0f;
        c.maxForce = 11.0f;
        // Negative: a long upward swipe lifts the nose, up to about 7 degrees for the full screen.
        c.speedRotateX = -1.6f;
    });
    dart.AddComponentWith<Dart>([&](Dart& d) {
        d.dartController = &controller;
        // At 60 fps flights of 0.3 s (strongest) to 0.75 s (a tap), the nose dipping 3 to 8 degrees
        // on the way: a tap lands a little under the bull, a third of the screen a little over it.
        // The steps are per frame while the force and the dip follow frame time, so at low frame
        // rates throws come out harder and dip more per step; the gentle force loss keeps even
        // 10 fps throws reaching the board.
        d.speedRotate = 10.0f;
        d._increaseSpeed = 1.0f;
        d.speedMovement = 0.2f;
    });
    controllerObj.AddComponentWith<StuckDarts>([&](StuckDarts& s) {
        s.dart = dart.GetComponent<Dart>();
        s.model = &model.transform();
        s.copies = copies;
        s.dust = &dust;
    });
}

}  // namespace fb
