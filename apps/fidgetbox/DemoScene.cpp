/*
 * Builds a still life from generated meshes: a camera, a two-colour background and a light, then a
 * table with a board of domes, four loose shapes and a confetti emitter. No asset files are named;
 * shapes and the wood texture come from MeshGen and TextureGen. The table top lies at y = 0, and
 * the other heights are reckoned from it.
 */
#include "apps/fidgetbox/DemoScene.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
#include "engine/scene/GameObject.h"

namespace fb {

namespace {

std::shared_ptr<Material> Lit(uint32_t hex, float gloss = 0.35f) { return Material::Lit(Color::Hex(hex), gloss); }

}  // namespace

void BuildDemoScene(Scene&) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    // High and in front, looking down at the table: the toys' usual view.
    cam.transform().SetPosition({0, 11.5f, -8.6f});
    // Must follow SetPosition, since the direction is worked out from where the camera stands. It
    // drops 11.5 over 9.1 forward, a view about 52 degrees below the horizontal.
    cam.transform().LookAt(Vector3{0, 0, 0.5f});
    cam.AddComponentWith<Camera>([](Camera& c) { c.fieldOfView = 40; });

    GameObject& sky = GameObject::Create("Background");
    sky.AddComponentWith<SceneBackground>([](SceneBackground& b) {
        b.top = Color::Hex(0xC7D8F8);
        b.bottom = Color::Hex(0xFCE4EE);
    });

    GameObject& sun = GameObject::Create("Key Light");
    sun.transform().SetEulerAngles({55, 50, 0});
    sun.AddComponent<Light>();

    // Table: a soft cream slab with a faint wood grain.
    auto tableMat = Lit(0xFFF3E4, 0.15f);
    tableMat->SetMainTexture(TextureGen::Wood(256, 7, Color::Hex(0xFFFFFF), Color::Hex(0xF6ECDF), 9));
    // The slab is 0.5 thick and centred at y = -0.25, which puts its top at 0.
    CreateMeshObject("Table", MeshGen::RoundedBox({6.4f, 0.5f, 9.0f}, 0.22f, 5), tableMat, {0, -0.25f, 0.9f});

    // A pop-it board with domed cells in pastel colours.
    GameObject& board =
        CreateMeshObject("Board", MeshGen::RoundedBox({3.6f, 0.24f, 3.6f}, 0.12f, 4), Lit(0xA9E4D0, 0.45f), {0, 0.12f, 0.2f});
    const uint32_t cellColors[] = {0xFFB5C2, 0xFFD8A8, 0xFFF1A6, 0xB9F0C8, 0xB5DDFF, 0xD8C4FF};
    DomeDesc dome;
    dome.radius = 0.42f;
    dome.height = 0.3f;
    dome.rimWidth = 0.06f;
    dome.thickness = 0.0f;
    // One mesh serves all nine cells; each cell gets a material of its own for its colour.
    auto domeMesh = MeshGen::Dome(dome);
    // Nine cells share six colours, so the third row repeats the first: row 2, column 0 gives 6 %
    // 6 = 0. The height 0.121 is half the board's 0.24 plus 0.001, which keeps the dome bases just
    // clear of its top face.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            CreateMeshObject("Cell", domeMesh, Lit(cellColors[(row * 3 + col) % 6], 0.55f),
                  {(col - 1) * 1.1f, 0.121f, (row - 1) * 1.1f}, {}, &board.transform());

    // Each loose shape is raised by half its height to rest on the table: 0.55 for this ball's
    // radius, 0.45 for the 0.9 cube, 0.75 for the 1.5 capsule.
    CreateMeshObject("Ball", MeshGen::UVSphere(0.55f, 48, 24), Lit(0xFFB3C7, 0.6f), {-1.75f, 0.55f, -2.5f});
    CreateMeshObject("Ring", MeshGen::Torus(0.5f, 0.2f, 64, 24), Lit(0xCDB8FF, 0.5f), {1.75f, 0.2f, -2.5f});
    CreateMeshObject("Cube", MeshGen::RoundedBox({0.9f, 0.9f, 0.9f}, 0.2f, 5), Lit(0xFFE59A, 0.4f), {1.8f, 0.45f, 3.2f},
          {0, 25, 0});

    auto gradient = Material::Create(Shader::Gradient, Color::Hex(0x9FD0FF));
    gradient->SetColor("_Color2", Color::Hex(0xFFB8D9));
    gradient->SetFloat("_Glossiness", 0.5f);
    CreateMeshObject("Capsule", MeshGen::Capsule(0.35f, 1.5f, 32, 10), gradient, {-1.8f, 0.75f, 3.2f});

    // A burst of confetti over the board, playing as the scene opens.
    GameObject& fx = GameObject::Create("Confetti");
    fx.transform().SetPosition({0.6f, 1.2f, 0.4f});
    fx.AddComponentWith<ParticleSystem>([](ParticleSystem& ps) {
        ps.startColor = Color::Hex(0xFF9EC4);
        ps.startColor2 = Color::Hex(0x9ED8FF);
        ps.count = 40;
        ps.startSpeed = 3.2f;
        ps.startSize = 0.16f;
        ps.startLifetime = 1.4f;
        ps.gravityModifier = 0.5f;
        ps.shapeAngle = 35;
        ps.playOnAwake = true;
    });
}

}  // namespace fb
