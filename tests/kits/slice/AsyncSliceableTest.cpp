#include <gtest/gtest.h>

#include <thread>

#include "engine/jobs/Jobs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "kits/MeshChecks.h"
#include "kits/slice/AsyncSliceable.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using test::IsClosed;

/// A 2 x 1 x 1 box, scaled by 2 along x and moved to x = 3 under a parent, sliceable.
class AsyncSliceableTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent = &GameObject::Create("Food");
        GameObject& go = GameObject::Create("Loaf", &parent->transform());
        go.tag = "Item";
        go.transform().SetPosition({3, 0, 0});
        go.transform().SetLocalScale({2, 1, 1});
        go.AddComponent<MeshFilter>().SetSharedMesh(MeshGen::Box({2, 1, 1}));
        go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        go.AddComponent<BoxCollider>().SetSize({2, 1, 1});
        source = &go.AddComponent<AsyncSliceable>();
    }

    /// Lets every running cut finish and hands its completion to the next frame.
    void Finish() {
        Jobs::WaitIdle();
        Step();
    }

    std::shared_ptr<Material> material = Material::Lit(0xFFCC88, 0.3f);
    GameObject* parent = nullptr;
    AsyncSliceable* source = nullptr;
};

TEST_F(AsyncSliceableTest, CutCompletesOnTheMainThreadAndDeclinesASecondRequest) {
    int calls = 0;
    std::thread::id where;
    SliceObjects got;
    const Ref<AsyncSliceable> sourceRef(source);
    auto done = [&](const SliceObjects& r) {
        ++calls;
        where = std::this_thread::get_id();
        got = r;
    };
    // World x = 2.5 lies a quarter of the way along the 4-unit loaf.
    ASSERT_TRUE(source->Slice(Plane({1, 0, 0}, Vector3{2.5f, 0, 0}), 7, done));
    EXPECT_TRUE(source->isSlicing());
    EXPECT_FALSE(source->Slice(Plane({1, 0, 0}, Vector3{3.5f, 0, 0}), 8, done));
    EXPECT_EQ(source->sliceId(), 7);
    Finish();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
    ASSERT_TRUE(got.cut);
    ASSERT_TRUE(got.negative && got.positive);
    Step();  // the source goes at the end of the frame that built the pieces
    EXPECT_FALSE(sourceRef);

    // The pieces take the source's place under its parent, each with its own side of the loaf,
    // closed, its own materials and a collider fitted to it; each can be cut again.
    for (GameObject* piece : {got.negative.get(), got.positive.get()}) {
        EXPECT_EQ(piece->transform().parent(), &parent->transform());
        EXPECT_EQ(piece->tag, "Item");
        const Mesh& mesh = *piece->GetComponent<MeshFilter>()->sharedMesh();
        EXPECT_TRUE(IsClosed(MeshData::FromMesh(mesh)));
        EXPECT_NE(piece->GetComponent<MeshRenderer>()->sharedMaterial(), material);
        EXPECT_EQ(piece->GetComponent<BoxCollider>()->size(), mesh.bounds().size());
        EXPECT_FALSE(piece->GetComponent<AsyncSliceable>()->isSlicing());
    }
    const Bounds neg = got.negative->GetComponent<MeshFilter>()->sharedMesh()->bounds();
    const Bounds pos = got.positive->GetComponent<MeshFilter>()->sharedMesh()->bounds();
    EXPECT_NEAR(neg.min().x, -1.0f, 1e-5f);
    EXPECT_NEAR(neg.max().x, -0.25f, 1e-5f);
    EXPECT_NEAR(pos.min().x, -0.25f, 1e-5f);
    EXPECT_NEAR(pos.max().x, 1.0f, 1e-5f);

    int again = 0;
    ASSERT_TRUE(got.positive->GetComponent<AsyncSliceable>()->Slice(Plane({1, 0, 0}, Vector3{4.0f, 0, 0}), 0,
                                                                    [&](const SliceObjects& r) { again += r.cut; }));
    Finish();
    EXPECT_EQ(again, 1);
}

TEST_F(AsyncSliceableTest, ObjectDestroyedBeforeTheCutIsBackGetsNoCallback) {
    int calls = 0;
    ASSERT_TRUE(source->Slice(Plane({1, 0, 0}, Vector3{3.0f, 0, 0}), 0, [&](const SliceObjects&) { ++calls; }));
    GameObject::Destroy(parent);  // the whole food, as a new one replaces it
    Step();
    Finish();
    Step();
    EXPECT_EQ(calls, 0);
}

// A plane beside the loaf, or along a face a cut already made, leaves it whole and sliceable.
TEST_F(AsyncSliceableTest, PlaneThatMissesOrGrazesAFaceCutsNothing) {
    struct Case {
        const char* what;
        float x;
    } cases[] = {{"beside the loaf", 6.0f}, {"along its end face", 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        bool cut = true;
        ASSERT_TRUE(source->Slice(Plane({1, 0, 0}, Vector3{c.x, 0, 0}), 0, [&](const SliceObjects& r) {
            ++calls;
            cut = r.cut;
        }));
        Finish();
        Step();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(cut);
        ASSERT_TRUE(Ref<AsyncSliceable>(source));
        EXPECT_FALSE(source->isSlicing());
    }
}

}  // namespace
}  // namespace fb
