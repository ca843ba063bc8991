/*
 * Checks the effect that moves a cell's vertices between an original and a target shape. A cell
 * binds the effect to its mesh filter in Start, so tests run a frame before they set targets or
 * read shapes. Push then starts the animation, LateUpdate writes the mesh, and a callback reports
 * the end. Other tests cover which vertices a mirror rule moves, which side may be pressed, and
 * how bad input is turned down.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "toys/kit/PopCellEffect.h"
#include "toys/kit/PopCellMesh.h"

namespace fb::test {
namespace {

// A cell that drives the effect the way the pop toys do: mesh written in LateUpdate while animating.
struct TestCell : Component {
    PopCellEffect effect;
    bool pushed = false;
    bool isChange = false;
    int done = 0;
    void Start() override { effect.Bind(*GetComponent<MeshFilter>()); }
    // The flag flips before Play, and the first callback reads the member each time it is called,
    // so the effect sees the new direction. isChange stays true until the second callback clears
    // it.
    void Push(float duration) {
        pushed = !pushed;
        isChange = true;
        effect.Play(
            *this, {.duration = duration}, [this] { return pushed; },
            [this] {
                isChange = false;
                ++done;
            });
    }
    void LateUpdate() override { effect.WriteMesh(isChange); }
};

class PopCellEffectTest : public EngineTest {
protected:
    TestCell& MakeCell(std::vector<Vector3> verts) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(verts);
        std::vector<uint32_t> tris;
        // Each three vertices in a row form one triangle, so three give {0, 1, 2}. One or two left
        // over at the end are in no triangle.
        for (uint32_t i = 0; i + 2 < verts.size(); i += 3) tris.insert(tris.end(), {i, i + 1, i + 2});
        mesh->SetTriangles(tris);
        GameObject& go = GameObject::Create("Cell");
        go.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        shared = mesh;
        return go.AddComponent<TestCell>();
    }
    std::shared_ptr<Mesh> shared;
};

TEST_F(PopCellEffectTest, MirrorRulesPickTheRightVertices) {
    const std::vector<Vector3> verts = {{0, -0.3f, 0.5f}, {0, 0.05f, -0.7f}, {0, 0.2f, -0.95f}};
    struct Case {
        MirrorRule rule;
        std::vector<Vector3> expected;
    };
    // A rule holds the axis (1 is y, 2 is z), the mirror plane, the way to pick vertices and the
    // limit for picking. A picked coordinate becomes twice the plane minus itself: 2 * 0.05 + 0.3
    // = 0.4 in the first row, 2 * -0.9 - 0.5 = -2.3 in the second.
    const Case cases[] = {
        // dome below y = 0.05 (strictly): only the first vertex moves
        {{1, 0.05f, MirrorRule::Pick::Below, 0.05f}, {{0, 0.4f, 0.5f}, verts[1], verts[2]}},
        // z >= -0.6 mirrored through z = -0.9; the vertex between -0.9 and -0.6 stays
        {{2, -0.9f, MirrorRule::Pick::AtOrAbove, -0.6f}, {{0, -0.3f, -2.3f}, verts[1], verts[2]}},
        // everything through z = 0
        {{2, 0.0f, MirrorRule::Pick::All, 0.0f}, {{0, -0.3f, -0.5f}, {0, 0.05f, 0.7f}, {0, 0.2f, 0.95f}}},
    };
    for (const Case& c : cases) {
        // A new cell for each rule keeps the targets of one from carrying over into the next.
        TestCell& cell = MakeCell(verts);
        Step();
        cell.effect.MirrorTargets(c.rule);
        ASSERT_EQ(cell.effect.targetVertices().size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(cell.effect.targetVertices()[i], c.expected[i]) << i;
        EXPECT_EQ(cell.effect.originalVertices(), verts);
    }
}

TEST_F(PopCellEffectTest, SideRuleAllowsBothAtTheLimit) {
    struct Case {
        bool pushed;
        float angle;
        // An unpushed cell accepts angles up to 90 degrees and a pushed one from 90 upwards, so
        // exactly 90 works for both.
        bool allowed;
    } cases[] = {{false, 0, true},     {false, 90, true}, {false, 90.5f, false},
                 {true, 89.5f, false}, {true, 90, true},  {true, 180, true}};
    for (auto c : cases)
        EXPECT_EQ(PopCellEffect::SideAllows(c.pushed, c.angle), c.allowed) << c.pushed << " " << c.angle;

    GameObject& go = GameObject::Create("Side");
    go.transform().SetPosition({0, 0, 5});
    // The cell's down axis looks at a camera straight below it; its forward axis is side-on.
    EXPECT_NEAR(PopCellEffect::SideAngle(go.transform(), Vector3::down(), {0, -10, 5}), 0.0f, 1e-3f);
    EXPECT_NEAR(PopCellEffect::SideAngle(go.transform(), Vector3::forward(), {0, -10, 5}), 90.0f, 1e-3f);
}

TEST_F(PopCellEffectTest, FinalShapeReachesTheMeshAndIdleCellsWriteNothing) {
    auto dome = PopCellMesh(DomeDesc{}, 0.05f);
    TestCell& cell = MakeCell(dome->vertices());
    // Swaps in the dome itself, with its real triangles, before the first frame: Start binds
    // whatever mesh the filter holds then.
    cell.GetComponent<MeshFilter>()->SetSharedMesh(dome);
    Step();
    cell.effect.MirrorTargets({1, 0.05f, MirrorRule::Pick::Below, 0.05f});
    const Mesh& own = *cell.effect.mesh();
    EXPECT_NE(&own, dome.get()) << "the cell deforms its own copy";

    // The version tells whether the mesh was written at all, which comparing vertices would miss
    // if the same values were written again.
    uint64_t idle = own.version();
    Step(5);
    EXPECT_EQ(own.version(), idle);

    cell.Push(0.25f);
    // The frames must outlast the 0.25 second animation; done shows that it ended. The exact
    // comparison then rules out a mesh left at the last step before the target.
    Step(30);
    EXPECT_EQ(cell.done, 1);
    EXPECT_EQ(own.vertices(), cell.effect.targetVertices());
    EXPECT_EQ(dome->vertices(), cell.effect.originalVertices()) << "shared model untouched";

    // The second push turns pushed back to false, so the same animation now runs towards the
    // original shape.
    cell.Push(0.25f);
    Step(30);
    EXPECT_EQ(own.vertices(), cell.effect.originalVertices());
    EXPECT_EQ(cell.done, 2);
}

TEST_F(PopCellEffectTest, WrongLengthShapesAreRefused) {
    TestCell& cell = MakeCell({{0, -1, 0}, {1, -1, 0}, {0, -1, 1}});
    Step();
    auto before = cell.effect.targetVertices();
    // One vertex and none are both wrong for a mesh of three. Each refusal returns false, logs a
    // warning and leaves the targets as they were.
    EXPECT_FALSE(cell.effect.SetTargets({{0, 0, 0}}));
    EXPECT_FALSE(cell.effect.SetDisplacedVertices({}));
    EXPECT_EQ(cell.effect.targetVertices(), before);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
    EXPECT_TRUE(cell.effect.SetTargets({{0, 1, 0}, {1, 1, 0}, {0, 1, 1}}));
}

TEST_F(PopCellEffectTest, EmptyMeshBindsToNothingWithOneLine) {
    GameObject& go = GameObject::Create("Empty");
    go.AddComponent<MeshFilter>();
    TestCell& cell = go.AddComponent<TestCell>();
    Step();
    EXPECT_FALSE(cell.effect.bound());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    // If the callback were skipped for an unbound effect, the cell's isChange would stay true for
    // good.
    cell.Push(0.1f);
    Step(10);
    EXPECT_EQ(cell.done, 1) << "the callback still runs";
}

}  // namespace
}  // namespace fb::test
