#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/ShellFixture.h"
#include "toys/cleaning/CleaningArt.h"
#include "toys/cleaning/CleaningController.h"
#include "toys/cleaning/CleaningScene.h"
#include "toys/cleaning/SurfacePicker.h"
#include "toys/kit/ButtonBar.h"

namespace fb {
namespace {

using Game_16::CleaningController;
using Game_16::SurfacePicker;
namespace Art = Game_16::CleaningArt;

constexpr float kAlphaDirty = 1.0f, kAlphaClean = 0.0f;

/// A camera looking along +z at a surface in the x-y plane whose vertices the test chooses, with a
/// box collider over it.
class CleaningTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
    }

    /// The surface at `at`, scaled, holding `points` (with the model's own colours, if any).
    void Build(const std::vector<Vector3>& points, Vector3 at = Vector3::zero(), float scale = 1.0f,
               std::vector<Color> modelColors = {}) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(points);
        if (!modelColors.empty()) mesh->SetColors(modelColors);
        surface = &GameObject::Create("Surface");
        surface->transform().SetPosition(at);
        surface->transform().SetLocalScale(Vector3::one() * scale);
        surface->AddComponent<MeshFilter>().SetSharedMesh(mesh);
        surface->AddComponent<BoxCollider>().SetSize({4.0f, 4.0f, 0.01f});
        ctrl = &surface->AddComponentWith<CleaningController>([&](CleaningController& c) {
            c.rangeInput = 0.5f;
            c._mainCamera = Ref<Camera>(camera);
        });
        Step();  // Start
    }

    Vector2 Screen(Vector3 world) const {
        Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// Holds the finger on a world point for a frame and lifts it.
    void Touch(Vector3 world) {
        Input::FingerDown(0, Screen(world));
        Step();
        Input::FingerUp(0, Screen(world));
        Step();
    }
    const Mesh& mesh() const { return *ctrl->_currentMesh.value; }
    float Alpha(int i) const { return mesh().colors().at(i).a; }

    Camera* camera = nullptr;
    GameObject* surface = nullptr;
    CleaningController* ctrl = nullptr;
};

TEST_F(CleaningTest, StartReadsTheMeshAndLeavesItsColoursAlone) {
    Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, 1.0f, {Color::red(), Color::green(), Color::blue()});
    ASSERT_TRUE(ctrl->ready());
    EXPECT_EQ(ctrl->_currentMesh.value.get(), surface->GetComponent<MeshFilter>()->sharedMesh().get());
    EXPECT_EQ(ctrl->vertices.value, mesh().vertices());
    EXPECT_EQ(ctrl->colorVertices.value, std::vector<Color>(3, Color(1, 1, 1, 1)));
    EXPECT_EQ(ctrl->displaceColors.value, ctrl->colorVertices.value);
    EXPECT_EQ(mesh().colors(), (std::vector<Color>{Color::red(), Color::green(), Color::blue()}));
}

// The radius is strict: a vertex exactly rangeInput away stays dirty.
TEST_F(CleaningTest, CleansOnlyVerticesStrictlyInsideTheRadius) {
    struct Case {
        const char* what;
        Vector3 offset;  // local, from the cleaned point
        float alpha;
    } cases[] = {
        {"at the point", {0, 0, 0}, kAlphaClean},
        {"just inside", {0.4999f, 0, 0}, kAlphaClean},
        {"exactly at the radius along x", {0.5f, 0, 0}, kAlphaDirty},
        {"exactly at the radius along y", {0, -0.5f, 0}, kAlphaDirty},
        {"exactly at the radius along z", {0, 0, 0.5f}, kAlphaDirty},
        {"just outside", {-0.5001f, 0, 0}, kAlphaDirty},
        {"diagonal inside", {0.3f, 0.3f, 0}, kAlphaClean},
        {"diagonal outside", {0.36f, 0.36f, 0}, kAlphaDirty},
    };
    const Vector3 p{0.25f, -0.5f, 0.0f};
    std::vector<Vector3> points;
    for (const Case& c : cases) points.push_back(p + c.offset);
    Build(points);
    EXPECT_EQ(ctrl->CleanAround(p), 3);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Alpha(static_cast<int>(i)), cases[i].alpha) << cases[i].what;
}

// The touched point is taken into the surface's local space: on a surface scaled by 2 the radius
// of 0.5 reaches 1 world unit.
TEST_F(CleaningTest, TheRadiusIsInTheSurfacesLocalUnits) {
    Build({{0, 0, 0}, {0.45f, 0, 0}, {0, -0.55f, 0}, {0.7f, 0.7f, 0}}, {0.5f, -0.25f, 0}, 2.0f);
    Touch({0.5f, -0.25f, 0});
    EXPECT_EQ(Alpha(0), kAlphaClean);
    EXPECT_EQ(Alpha(1), kAlphaClean);  // 0.9 world units away
    EXPECT_EQ(Alpha(2), kAlphaDirty);  // 1.1
    EXPECT_EQ(Alpha(3), kAlphaDirty);
    EXPECT_EQ(ctrl->cleanedCount(), 2);
}

// The first touch that hits puts opaque white everywhere but the cleaned spots, whatever colours
// the model had; a touch that hits nothing writes nothing.
TEST_F(CleaningTest, FirstHitReplacesTheModelColoursWithWhite) {
    const std::vector<Color> model = {Color(0.2f, 0.4f, 0.6f, 0.5f), Color(1, 0, 0, 0), Color(0, 1, 0, 1)};
    Build({{0, 0, 0}, {1.5f, 0, 0}, {-1.5f, 1, 0}}, {}, 1.0f, model);
    Touch({0, 3.0f, 0});  // beside the collider
    EXPECT_EQ(mesh().colors(), model);
    Touch({0, 0, 0});
    EXPECT_EQ(mesh().colors(), (std::vector<Color>{Color(1, 1, 1, 0), Color(1, 1, 1, 1), Color(1, 1, 1, 1)}));
    EXPECT_EQ(ctrl->displaceColors.value, mesh().colors());
}

TEST_F(CleaningTest, FirstHitWritesTheColoursEvenWhenNothingIsInRange) {
    Build({{1.8f, 1.8f, 0}}, {}, 1.0f, {Color(1, 0, 0, 0.3f)});
    const uint64_t before = mesh().version();
    Touch({-1.5f, -1.5f, 0});
    EXPECT_EQ(mesh().colors(), std::vector<Color>{Color(1, 1, 1, 1)});
    EXPECT_NE(mesh().version(), before);
}

// A hit on any collider on the layers cleans the surface around the hit point, taken into the
// surface's local space; the surface need not be what was hit.
TEST_F(CleaningTest, AHitOnAnotherColliderCleansAroundItsPoint) {
    Build({{0, 0, 0}, {2.2f, 0, 0}, {2.6f, 0, 0}, {3.2f, 0, 0}}, {}, 1.0f);
    GameObject& frame = GameObject::Create("Frame");
    frame.transform().SetPosition({2.5f, 0, -0.2f});
    frame.AddComponent<BoxCollider>().SetSize({0.4f, 1.0f, 0.2f});
    Step();
    // The frame's front face is 0.3 in front of the surface: (2.5, 0, -0.3) in its local space.
    Touch({2.5f, 0, -0.3f});
    EXPECT_EQ(Alpha(0), kAlphaDirty);
    EXPECT_EQ(Alpha(1), kAlphaClean);  // 0.42 away
    EXPECT_EQ(Alpha(2), kAlphaClean);  // 0.32 away
    EXPECT_EQ(Alpha(3), kAlphaDirty);  // 0.76 away

    // Off the layers, the frame is passed through; here the ray then meets nothing.
    frame.layer = 3;
    ctrl->_layerCheck = Physics::DefaultRaycastLayers & ~(1 << 3);
    Touch({3.2f, 0, -0.3f});
    EXPECT_EQ(Alpha(3), kAlphaDirty);
}

// Cleaning is for good, and the colours are uploaded only in frames in which a vertex changed.
TEST_F(CleaningTest, RubbingACleanSpotChangesNothingAndUploadsNothing) {
    Build({{0, 0, 0}, {0.3f, 0, 0}, {1.0f, 0, 0}});
    Input::FingerDown(0, Screen({0, 0, 0}));
    Step();
    const uint64_t afterFirst = mesh().version();
    const auto colors = mesh().colors();
    Step(5);  // held still
    Input::FingerMove(0, Screen({0.1f, 0, 0}));
    Step(3);
    EXPECT_EQ(mesh().version(), afterFirst);
    EXPECT_EQ(mesh().colors(), colors);
    // Moving on to a dirty vertex cleans it: one more upload.
    Input::FingerMove(0, Screen({0.7f, 0, 0}));
    Step();
    EXPECT_NE(mesh().version(), afterFirst);
    EXPECT_EQ(Alpha(2), kAlphaClean);
    Input::FingerUp(0, Screen({0.7f, 0, 0}));
    Step();
    EXPECT_EQ(ctrl->displaceColors.value, (std::vector<Color>(3, Color(1, 1, 1, 0))));
}

TEST_F(CleaningTest, MissingPiecesLogALineAndCleanNothing) {
    GameObject& bare = GameObject::Create("Bare");
    bare.AddComponent<BoxCollider>();
    auto& lonely = bare.AddComponent<CleaningController>();
    lonely._mainCamera = Ref<Camera>(camera);
    Step();
    EXPECT_FALSE(lonely.ready());
    EXPECT_EQ(lonely.CleanAround(Vector3::zero()), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);

    Build({{0, 0, 0}});
    ctrl->_mainCamera = nullptr;
    lonely._mainCamera = nullptr;
    Input::FingerDown(0, Screen({0, 0, 0}));
    Step(3);
    EXPECT_EQ(mesh().colors().size(), 0u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);  // once for each controller, not once a frame
}

/// The shipped scene.
class CleaningSceneTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        BuildCleaningScene(SceneManager::GetActiveScene());
        Step(2);
        picker = FindObjectOfType<SurfacePicker>();
        bar = FindObjectOfType<ButtonBar>();
        for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
            for (Button* b : root->GetComponentsInChildren<Button>()) buttons.push_back(b);
    }
    CleaningController& Shown() {
        return *picker->surfaces[picker->shown()]->GetComponentInChildren<CleaningController>();
    }
    Vector2 Screen(Vector3 world) const {
        Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Click(int i) {
        Rect r = buttons.at(i)->GetComponent<RectTransform>()->screenRect();
        Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
        Input::FingerDown(0, c);
        Step();
        Input::FingerUp(0, c);
        Step();
    }
    int SwapSounds() const {
        int n = 0;
        for (auto& e : Trace::OfKind("sound")) n += e["clip"] == Art::kSurfaceSwap.name;
        return n;
    }

    SurfacePicker* picker = nullptr;
    ButtonBar* bar = nullptr;
    std::vector<Button*> buttons;
};

TEST_F(CleaningSceneTest, ShowsADenseDirtySurfaceThatCleansUnderTheFinger) {
    ASSERT_TRUE(picker && bar);
    ASSERT_EQ(picker->shown(), 0);
    CleaningController& door = Shown();
    ASSERT_TRUE(door.ready());
    EXPECT_GE(door.vertices.value.size(), 65536u);
    const auto& mat = door.GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(mat->shader, Shader::Dirt);
    for (const Color& c : door._currentMesh.value->colors()) ASSERT_EQ(c.a, 1.0f) << "starts dirty everywhere";

    Input::FingerDown(0, Screen(door.transform().position()));
    Step();
    Input::FingerMove(0, Screen(door.transform().position() + Vector3{0.8f, 0.5f, 0}));
    Step();
    Input::FingerUp(0, Screen(door.transform().position() + Vector3{0.8f, 0.5f, 0}));
    Step();
    EXPECT_GT(door.cleanedCount(), 500);
    EXPECT_LT(door.cleanedCount(), 65536 / 10);
    // The mask the coarse view draws with mirrors every vertex's alpha.
    const auto& mask = mat->GetTexture(Material::kDirtMask);
    ASSERT_TRUE(mask);
    const auto& colors = door._currentMesh.value->colors();
    ASSERT_EQ(mask->pixels().size(), colors.size() * 4);
    for (size_t i = 0; i < colors.size(); ++i)
        ASSERT_EQ(mask->pixels()[i * 4 + 3], colors[i].a == 0.0f ? 0 : 255) << "vertex " << i;

    Jobs::WaitIdle();  // the looks are painted by workers
    Step();
    EXPECT_NE(mat->mainTexture(), nullptr);
    EXPECT_NE(mat->GetTexture(Material::kDirtTex), nullptr);
}

// A surface button shows its surface alone, rings itself, squeaks (with sound on) and each
// surface keeps what was cleaned on it.
TEST_F(CleaningSceneTest, SurfaceButtonsSwitchSurfacesThatKeepTheirCleaning) {
    ASSERT_EQ(buttons.size(), 3u);
    Input::FingerDown(0, Screen(Shown().transform().position()));
    Step();
    Input::FingerUp(0, Screen(Shown().transform().position()));
    Step();
    const int doorCleaned = Shown().cleanedCount();
    ASSERT_GT(doorCleaned, 0);

    for (int i : {1, 2, 0, 2}) {
        SCOPED_TRACE(i);
        Click(i);
        EXPECT_EQ(picker->shown(), i);
        EXPECT_EQ(bar->selected(), i);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(picker->surfaces[k]->activeSelf(), k == i);
        EXPECT_EQ(std::string(Shown().gameObject().name), std::string(Art::SurfaceName(Art::kSurfaces[i])) + "Surface");
    }
    EXPECT_EQ(SwapSounds(), 4);
    EXPECT_EQ(picker->surfaces[0]->GetComponentInChildren<CleaningController>(true)->cleanedCount(), doorCleaned);
    EXPECT_EQ(Shown().cleanedCount(), 0) << "the button press below the tiles cleaned nothing";

    Click(2);  // the one shown: nothing happens
    EXPECT_EQ(SwapSounds(), 4);
    picker->Show(7);
    EXPECT_EQ(picker->shown(), 2);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);

    settings->SetIsSoundOn(false);
    Click(1);
    EXPECT_EQ(picker->shown(), 1);
    EXPECT_EQ(SwapSounds(), 4) << "no squeak with sound off";
}

TEST(CleaningArtTest, LooksDifferCleanFromDirtyAndIconIsRound) {
    for (Art::Surface s : Art::kSurfaces) {
        SCOPED_TRACE(Art::SurfaceName(s));
        // The dirt must read as dirt: clearly darker or duller than the clean look across the surface.
        float diff = 0.0f;
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                const float u = (i + 0.5f) / 8, v = (j + 0.5f) / 8;
                const Color a = Art::CleanAt(s, u, v), b = Art::DirtAt(s, u, v);
                diff += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            }
        EXPECT_GT(diff / 64.0f, 0.15f);
        auto mesh = Art::SurfaceMesh(s, 16);
        ASSERT_EQ(mesh->vertexCount(), 256);
        EXPECT_LT(mesh->normals()[8 * 16 + 8].z, -0.9f) << "faces the camera (−z)";
    }
    auto icon = Art::PaintIcon(96);
    EXPECT_LT(icon->GetPixel(0, 0).a, 0.1f);
    EXPECT_GT(icon->GetPixel(48, 48).a, 0.99f);
}

}  // namespace
}  // namespace fb
