/*
 * Drives the engine with a backend that logs uploads, mesh releases and the last frame, then
 * checks from that log and the renderer's counters what each frame asked for. The fixture supplies
 * a main camera at the origin and one material; a test puts shapes before it, steps the engine and
 * reads the results. The upload lists grow through the whole test, while the last frame is
 * overwritten by each draw. Tests of uploads therefore compare running totals, and tests of draw
 * order read the frame straight after a step. The final test swaps in the null backend.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/ScreenShake.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace fb {
namespace {

class RendererTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The base SetUp has to run first, since it installs the recording renderer and readies
        // the engine in which this camera object is created.
        MakeCamera();
        mat = Material::Create();
    }
    // Counts by mesh id since the test began, so a mesh sent in its first frame and again after
    // one change gives 2.
    int UploadsOf(const Mesh& m) const {
        return static_cast<int>(std::count(log->uploads.begin(), log->uploads.end(), m.id()));
    }
    std::shared_ptr<Material> mat;
};

TEST_F(RendererTest, MeshesUploadOnlyInFramesInWhichTheyChanged) {
    GameObject& a = MakeShape("a", MeshGen::UVSphere(0.5f, 8, 4), mat, {0, 0, 5});
    GameObject& b = MakeShape("b", MeshGen::Box({1, 1, 1}), mat, {1, 0, 5});
    const Mesh& meshA = *a.GetComponent<MeshFilter>()->sharedMesh();
    Mesh& meshB = *b.GetComponent<MeshFilter>()->sharedMesh();

    struct Frame {
        const char* change;
        int uploadsA, uploadsB;  // totals after the frame
    };
    const Frame frames[] = {
        {"first frame uploads both", 1, 1},   {"nothing changed", 1, 1},
        {"b's vertices moved", 1, 2},         {"b moved twice in one frame: one upload", 1, 3},
        {"object moved, mesh did not", 1, 3},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(frames[f].change);
        // f is the row of the table above, so inserting a row there shifts what these conditions
        // select. Rows 2 and 3 both move a vertex; row 3 marks the mesh twice and may still take b
        // only from 2 uploads to 3.
        if (f == 2 || f == 3) {
            meshB.MutableVertices()[0].y += 0.1f;
            meshB.MarkChanged();
            if (f == 3) meshB.MarkChanged();
        }
        if (f == 4) b.transform().SetPosition({2, 0, 5});
        Step();
        EXPECT_EQ(UploadsOf(meshA), frames[f].uploadsA);
        EXPECT_EQ(UploadsOf(meshB), frames[f].uploadsB);
    }
    // One upload of a and three of b make 4. The per-frame counter is back at 0 because the last
    // step only moved an object.
    EXPECT_EQ(stats().meshUploads, 4u);
    EXPECT_EQ(stats().meshUploadsThisFrame, 0);
    EXPECT_EQ(stats().liveMeshes, 2);
}

TEST_F(RendererTest, SharedMeshUploadsOnceAndOwnCopiesSeparately) {
    auto shared = MeshGen::Box({1, 1, 1});
    GameObject& a = MakeShape("a", shared, mat, {0, 0, 5});
    MakeShape("b", shared, mat, {1, 0, 5});
    Step();
    // Two objects draw the same mesh, so one upload serves two draw calls.
    EXPECT_EQ(UploadsOf(*shared), 1);
    EXPECT_EQ(stats().drawCalls, 2);

    // a's own copy is a new mesh for the GPU; the shared one stays as it was.
    Mesh& own = *a.GetComponent<MeshFilter>()->mesh();
    EXPECT_NE(own.id(), shared->id());
    Step();
    EXPECT_EQ(UploadsOf(own), 1);
    EXPECT_EQ(UploadsOf(*shared), 1);
    // The shared box is still used by b and held by the local pointer, so it stays live next to
    // a's copy.
    EXPECT_EQ(stats().liveMeshes, 2);
}

TEST_F(RendererTest, GpuCopiesAreFreedWhenTheMeshDies) {
    GameObject& a = MakeShape("a", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    // The id is copied out while the object exists; after the destruction the log can still be
    // searched by it.
    uint64_t id = a.GetComponent<MeshFilter>()->sharedMesh()->id();
    Step();
    GameObject::Destroy(&a);
    Step();  // destroyed at the end of this frame
    Step();  // released at the start of the next render
    EXPECT_EQ(std::count(log->releases.begin(), log->releases.end(), id), 1);
    EXPECT_EQ(stats().liveMeshes, 0);
    EXPECT_EQ(stats().meshReleases, 1u);

    // A mesh replaced on a live object dies too.
    GameObject& b = MakeShape("b", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    Step();
    uint64_t oldId = b.GetComponent<MeshFilter>()->sharedMesh()->id();
    // The filter held the last reference to the box, so replacing it lets the old mesh die at
    // once. One step is enough here, where the destroyed object above needed two.
    b.GetComponent<MeshFilter>()->SetSharedMesh(MeshGen::UVSphere(1, 8, 4));
    Step();
    EXPECT_EQ(std::count(log->releases.begin(), log->releases.end(), oldId), 1);
    EXPECT_EQ(stats().liveMeshes, 1);
}

TEST_F(RendererTest, HiddenThingsAreNotDrawnOrUploaded) {
    GameObject& off = MakeShape("disabled renderer", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    off.GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject& inactive = MakeShape("inactive", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    inactive.SetActive(false);
    MakeShape("behind the camera", MeshGen::Box({1, 1, 1}), mat, {0, 0, -5});
    GameObject& layered = MakeShape("culled layer", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    layered.layer = 3;
    // Layer 3 is bit 3 of the mask, so clearing that bit hides the object from this camera and
    // leaves the other 31 layers visible.
    Camera::main()->cullingMask = ~(1u << 3);
    // MakeShape has already passed a null material; the empty list set afterwards replaces it, so
    // the renderer meets an object with no material slots.
    MakeShape("no material", MeshGen::Box({1, 1, 1}), nullptr, {0, 0, 5})
        .GetComponent<MeshRenderer>()
        ->SetSharedMaterials({});
    // Each of the six shapes has a mesh of its own, so the upload count below equals the number of
    // shapes that were uploaded.
    MakeShape("visible", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    Step();
    EXPECT_EQ(stats().drawCalls, 1);
    // Off-screen objects still upload (they may cast shadows or come into view); switched-off ones do not.
    EXPECT_EQ(log->uploads.size(), 3u);
}

TEST_F(RendererTest, SubMeshesDrawWithTheirMaterialsAndTransparentOnesLastFarToNear) {
    auto mesh = MeshGen::Box({1, 1, 1});
    std::vector<uint32_t> tris = mesh->triangles();
    // A box has 12 triangles, or 36 indices, so a cut at 18 gives each sub-mesh six whole
    // triangles. The second part then begins at index 18 of the joined list, which is the
    // firstIndex expected of the near glass below.
    std::vector<uint32_t> firstHalf(tris.begin(), tris.begin() + 18), secondHalf(tris.begin() + 18, tris.end());
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(firstHalf, 0);
    mesh->SetTriangles(secondHalf, 1);
    EXPECT_EQ(mesh->GetTriangles(1), secondHalf);
    EXPECT_EQ(mesh->triangles(), tris);

    auto glass = Material::Create(Shader::Transparent, Color(1, 1, 1, 0.5f));
    GameObject& twoParts = MakeShape("two parts", mesh, mat, {0, 0, 4});
    twoParts.GetComponent<MeshRenderer>()->SetSharedMaterials({mat, glass});
    MakeShape("far glass", MeshGen::Box({1, 1, 1}), glass, {0, 0, 9});
    Step();

    const FrameData& f = log->lastFrame;
    ASSERT_EQ(f.views.size(), 1u);
    const ViewData& v = f.views[0];
    // The counts are asserted because the items are indexed by them. A view's items form one run
    // from firstItem, opaque before transparent: the opaque half at +0, the glass at z = 9 at +1
    // and the glass half at z = 4 at +2.
    ASSERT_EQ(v.opaqueCount, 1u);
    ASSERT_EQ(v.transparentCount, 2u);
    const DrawItem& opaque = f.items[v.firstItem];
    EXPECT_EQ(opaque.material, mat.get());
    EXPECT_EQ(opaque.firstIndex, 0u);
    EXPECT_EQ(opaque.indexCount, 18u);
    const DrawItem& far = f.items[v.firstItem + 1];
    const DrawItem& near = f.items[v.firstItem + 2];
    EXPECT_GT(far.viewDepth, near.viewDepth);
    EXPECT_EQ(near.firstIndex, 18u);
    EXPECT_EQ(near.indexCount, static_cast<uint32_t>(secondHalf.size()));
    // Transparent parts cast no shadow.
    EXPECT_EQ(f.light.shadowItemCount, 1u);
}

TEST_F(RendererTest, ABadMeshIsDrawnSafelyWithOneWarning) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "broken";
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 2, 7, 1});  // an index past the end and a dangling index
    MakeShape("broken", mesh, mat, {0, 0, 5});
    // Three frames and then a marked change give the warning several chances to repeat, yet the
    // count must stay at 1.
    Step(3);
    mesh->MarkChanged();
    Step();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    const FrameData& f = log->lastFrame;
    ASSERT_EQ(f.views[0].opaqueCount, 1u);
    // The fourth index completes no triangle and is dropped, which leaves three to draw.
    EXPECT_EQ(f.items[f.views[0].firstItem].indexCount, 3u);
    EXPECT_EQ(log->uploadVertices.back(), 3u);
}

TEST_F(RendererTest, TexturesUploadWhenTheyChange) {
    auto tex = std::make_shared<Texture>(4, 4, Color::white());
    mat->SetMainTexture(tex);
    MakeShape("a", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    Step(2);
    // Two frames were rendered but the second found the texture unchanged, so only the first one
    // uploaded it.
    EXPECT_EQ(log->textureUploads.size(), 1u);
    tex->SetPixel(1, 1, Color::red());
    Step();
    EXPECT_EQ(log->textureUploads.size(), 2u);
    EXPECT_EQ(stats().liveTextures, 1);
}

// Rectangles noted between two uploads are joined and clipped; the upload sends just them.
TEST_F(RendererTest, ATexturePaintedInPartUploadsOnlyTheChangedTexels) {
    auto tex = std::make_shared<Texture>(64, 32, Color::white());
    mat->SetMainTexture(tex);
    MakeShape("a", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    Step(2);
    ASSERT_EQ(log->uploadRects.size(), 1u);
    EXPECT_EQ(log->uploadRects[0].width, 64);  // the first upload is whole
    tex->MarkChanged({10, 4, 3, 2});
    tex->MarkChanged({60, 30, 10, 10});  // runs off the corner
    Step();
    ASSERT_EQ(log->uploadRects.size(), 2u);
    const TextureRect r = log->uploadRects[1];
    // The first rectangle spans x 10 to 13 and y 4 to 6; the second, clipped to 64 × 32, spans x
    // 60 to 64 and y 30 to 32. Their common bounds are x 10 to 64 and y 4 to 32, hence 54 × 28.
    EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height), std::make_tuple(10, 4, 54, 28));
    tex->MarkChanged({-5, -5, 2, 2});  // wholly outside: nothing changed
    Step();
    EXPECT_EQ(log->uploadRects.size(), 2u);
    tex->SetPixel(0, 0, Color::red());  // a pixel write marks the whole texture
    Step();
    ASSERT_EQ(log->uploadRects.size(), 3u);
    EXPECT_EQ(log->uploadRects[2].width * log->uploadRects[2].height, 64 * 32);
    tex->SetPixel(63, 31, Color::red());  // also when a rectangle elsewhere was noted besides
    // The small rectangle comes after the pixel write and must not shrink the pending upload to 2
    // × 2.
    tex->MarkChanged({0, 0, 2, 2});
    Step();
    ASSERT_EQ(log->uploadRects.size(), 4u);
    EXPECT_EQ(log->uploadRects[3].width * log->uploadRects[3].height, 64 * 32);
}

TEST_F(RendererTest, KeyLightDefaultsAndScreenShake) {
    MakeShape("a", MeshGen::Box({1, 1, 1}), mat, {0, 0, 5});
    Step();
    // With no light object made yet, the frame falls back to the default rig, which casts shadows.
    EXPECT_EQ(log->lastFrame.light.direction, Light::DefaultRig().direction);
    EXPECT_TRUE(log->lastFrame.light.shadows);

    GameObject& sun = GameObject::Create("sun");
    // A light shines along its forward axis, and 90 degrees about x turns +z to straight down.
    sun.transform().SetEulerAngles({90, 0, 0});
    Light& light = sun.AddComponent<Light>();
    light.shadows = LightShadows::None;
    Step();
    EXPECT_EQ(log->lastFrame.light.direction, Vector3::down());
    EXPECT_FALSE(log->lastFrame.light.shadows);

    // A shake moves the picture for a moment, then it settles; switched off it never moves.
    const Matrix4x4 still = Camera::main()->projectionMatrix();
    // Looks for the shake in the two projection terms that shift the picture sideways and
    // vertically, against the matrix taken before the first kick. The small threshold keeps
    // rounding from counting as movement.
    auto shaken = [&] {
        const Matrix4x4& p = log->lastFrame.views[0].projection;
        return std::fabs(p(0, 2) - still(0, 2)) + std::fabs(p(1, 2) - still(1, 2)) > 1e-6f;
    };
    ScreenShake::Kick(0.01f, 0.1f);
    Step();
    EXPECT_TRUE(shaken());
    Step(10);
    EXPECT_FALSE(shaken());
    ScreenShake::SetEnabled(false);
    ScreenShake::Kick(0.01f, 0.1f);
    Step();
    EXPECT_FALSE(shaken());
    // The switch is static and would outlive this test, so it is put back on for the tests that
    // follow.
    ScreenShake::SetEnabled(true);
}

TEST_F(RendererTest, HeadlessScreenshotsSayTheyDrawNothing) {
    // The engine is restarted on the fixture's data directory, so the screenshot path stays inside
    // the test's own folder while the null backend takes the recording one's place.
    Engine::Shutdown();
    EngineConfig config;
    config.dataDir = dataDir;
    Engine::Init(config);
    InstallRenderer(CreateNullRenderBackend());
    Step();
    EXPECT_STREQ(Renderer::backendName(), "null");
    // A refusal has to show in three ways: a false result, one warning and no file on disk.
    EXPECT_FALSE(Renderer::RequestScreenshot(dataDir + "/shot.png"));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/shot.png"));
}

}  // namespace
}  // namespace fb
