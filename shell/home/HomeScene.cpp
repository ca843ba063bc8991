/*
 * Builds the home scene from generated meshes: a backdrop and key light, a round table with toys
 * parented to it, then an orbit target and the camera that is given it. The helpers for the larger
 * toys each make one root object on the table and hang the parts under it, so a single position
 * and yaw place the whole toy. Heights are worked out by hand from a table top at y = 0, so
 * resizing a part usually means moving it as well.
 */
#include "shell/home/HomeScene.h"

#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
#include "engine/scene/GameObject.h"
#include "ui/screen/ScreenHelpers.h"

namespace fb {

namespace {

std::shared_ptr<Material> Lit(uint32_t hex, float gloss = 0.4f) { return Material::Lit(Color::Hex(hex), gloss); }

// The pop-it board takes the first four colours and the domino row all six, both by unchecked
// index, so neither loop may go past six.
constexpr uint32_t kRainbow[] = {0xFF9FB5, 0xFFC69A, 0xFFEA8F, 0xA9EDB8, 0x9ED2FF, 0xC7B2FF};

// A square pop-it board: a soft slab with rows of domed cells, one colour a row.
void PopItBoard(Transform& table, Vector3 at, float yaw) {
    GameObject& board = CreateMeshObject("PopIt", MeshGen::RoundedBox({3.0f, 0.22f, 3.0f}, 0.14f, 4), Lit(0xFFFFFF, 0.3f), at,
                              {0, yaw, 0}, &table);
    DomeDesc dome;
    dome.radius = 0.33f;
    dome.height = 0.22f;
    dome.rimWidth = 0.05f;
    dome.thickness = 0.0f;
    auto cell = MeshGen::Dome(dome);
    for (int row = 0; row < 4; ++row) {
        auto mat = Lit(kRainbow[row], 0.55f);
        // Subtracting 1.5 centres the grid: offsets run -1.05, -0.35, 0.35, 1.05, and with a
        // radius of 0.33 the outer domes end at 1.38, inside the slab's half width of 1.5. The
        // height 0.111 sits just over the slab's half height of 0.11, which keeps the two surfaces
        // from sharing a plane.
        for (int col = 0; col < 4; ++col)
            CreateMeshObject("Cell", cell, mat, {(col - 1.5f) * 0.7f, 0.111f, (row - 1.5f) * 0.7f}, {}, &board.transform());
    }
}

// A three-lobed spinner lying flat: a hub and three rings joined by arms.
void Spinner(Transform& table, Vector3 at, float yaw) {
    GameObject& hub =
        CreateMeshObject("Spinner", MeshGen::Cylinder(0.42f, 0.26f, 40), Lit(0xFFFFFF, 0.7f), at, {0, yaw, 0}, &table);
    auto body = Lit(0xB9A6FF, 0.6f);
    auto ring = MeshGen::Torus(0.46f, 0.17f, 48, 20);
    auto arm = MeshGen::RoundedBox({0.5f, 0.22f, 1.0f}, 0.1f, 3);
    for (int i = 0; i < 3; ++i) {
        // The sine and cosine need radians, while the arm's yaw below stays in degrees. For i = 1
        // the angle is 120 degrees and dir is about (0.87, 0, -0.5).
        float a = i * 120.0f * 3.14159265f / 180.0f;
        Vector3 dir{std::sin(a), 0, std::cos(a)};
        CreateMeshObject("Lobe", ring, body, dir * 1.05f, {}, &hub.transform());
        // The arm is 1.0 long and centred at 0.55, so it runs from 0.05, inside the hub, to 1.05,
        // the middle of its ring.
        CreateMeshObject("Arm", arm, body, dir * 0.55f, {0, i * 120.0f, 0}, &hub.transform());
    }
    CreateMeshObject("Cap", MeshGen::Cylinder(0.26f, 0.1f, 32), Lit(0xFF9FB5, 0.7f), {0, 0.16f, 0}, {}, &hub.transform());
}

// A row of dominoes, the last one leaning on the one before as if the run had just begun.
void Dominoes(Transform& table, Vector3 at, float yaw) {
    // An empty parent carries the position and yaw, so the tiles can simply be spaced along its
    // local z.
    GameObject& row = GameObject::Create("Dominoes", &table);
    row.transform().SetLocalPosition(at);
    row.transform().SetLocalEulerAngles({0, yaw, 0});
    auto tile = MeshGen::RoundedBox({0.55f, 1.0f, 0.16f}, 0.06f, 3);
    for (int i = 0; i < 6; ++i) {
        float lean = i == 5 ? 28.0f : 0.0f;
        CreateMeshObject("Domino", tile, Lit(kRainbow[i], 0.45f), {0, 0.5f, i * 0.42f}, {lean, 0, 0}, &row.transform());
    }
}

}  // namespace

void BuildHomeScene(Scene&) {
    GameObject& sky = GameObject::Create("Background");
    sky.AddComponentWith<SceneBackground>([](SceneBackground& b) {
        b.top = Color::Hex(0xCBD9FF);
        b.bottom = Color::Hex(0xFFE4F0);
        b.glow = 0.45f;
    });
    GameObject& sun = GameObject::Create("Key Light");
    sun.transform().SetEulerAngles({52, 35, 0});
    sun.AddComponent<Light>();

    // A round table, so the slow orbit never shows a corner.
    GameObject& table = GameObject::Create("Table");
    auto wood = Lit(0xFFEBDD, 0.2f);
    wood->SetMainTexture(TextureGen::Wood(256, 11, Color::Hex(0xFFFFFF), Color::Hex(0xEEDCCB), 8));
    // A thickness of 0.5 centred at -0.25 puts the top face at y = 0, the level the toys' heights
    // count from.
    CreateMeshObject("Top", MeshGen::Cylinder(5.2f, 0.5f, 96), wood, {0, -0.25f, 0}, {}, &table.transform());
    CreateMeshObject("Rim", MeshGen::Torus(5.2f, 0.13f, 128, 16), Lit(0xF6D9C4, 0.3f), {0, -0.02f, 0}, {}, &table.transform());

    // The board and the spinner are raised by half their thickness (0.22 / 2 and 0.26 / 2); the
    // dominoes stay at 0 because each tile already carries its own half height.
    PopItBoard(table.transform(), {0, 0.11f, 0}, 12);
    Spinner(table.transform(), {-2.9f, 0.13f, 1.4f}, 20);
    Dominoes(table.transform(), {2.4f, 0, 0.9f}, -15);

    MoundDesc slime;
    slime.radius = 0.95f;
    slime.height = 0.5f;
    slime.seed = 7;
    auto slimeMat = Lit(0x9EE8C2, 0.85f);
    CreateMeshObject("Slime", MeshGen::Mound(slime), slimeMat, {1.6f, 0.12f, -2.6f}, {}, &table.transform());
    CreateMeshObject("Squishy", MeshGen::UVSphere(0.62f, 48, 24), Lit(0xFFB3CC, 0.6f), {-1.7f, 0.62f, -2.6f}, {},
          &table.transform());
    CreateMeshObject("Cube", MeshGen::RoundedBox({0.95f, 0.95f, 0.95f}, 0.22f, 5), Lit(0xFFE08A, 0.45f), {-0.4f, 0.475f, 3.0f},
          {0, 30, 0}, &table.transform());
    CreateMeshObject("Ring", MeshGen::Torus(0.42f, 0.16f, 48, 20), Lit(0x9ED2FF, 0.6f), {3.6f, 0.16f, -1.2f}, {},
          &table.transform());

    GameObject& target = GameObject::Create("Orbit Target");
    target.transform().SetPosition({0, 0.4f, 0});
    // High and to the front, looking down on the table, which sits low on the screen so the icons
    // above leave it in view.
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 13.5f, -15.5f});
    // Aiming at 4.6, well above the orbit target at 0.4, tilts the view down about 30 degrees
    // where the target would need about 40. That is what drops the table below the middle of the
    // picture.
    cam.transform().LookAt(Vector3{0, 4.6f, 0});
    cam.AddComponentWith<Camera>([](Camera& c) { c.fieldOfView = 40; });
    cam.AddComponentWith<CameraController>([&](CameraController& c) { c.target = &target.transform(); });
}

}  // namespace fb
