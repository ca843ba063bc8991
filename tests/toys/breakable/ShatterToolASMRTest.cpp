/*
 * Drives the slicing variant of the shatter tool with a fake knife whose edge the tests move by
 * hand. A food on a board is split in two; the first piece leaves the board and follows the edge,
 * bending its vertices each time the edge reaches a new or equal low. When the stroke is finished
 * that piece falls and is removed. The fixture has to create the knife before any food is split,
 * since the pieces read their edge from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Mesh.h"
#include "toys/breakable/BreakableFixture.h"
#include "toys/breakable/KnifeStroke.h"
#include "toys/breakable/ShatterToolASMR.h"

namespace fb::test {
namespace {

using Breakable::KnifeStroke;
using Breakable::ShatterToolASMR;

/// Stands in for the slicing controller: an edge point the test moves, and a finish flag.
class FakeKnife : public Component, public KnifeStroke {
public:
    // A Ref, so it reads as null once the edge object is destroyed.
    Ref<Transform> edge;
    bool finished = false;
    int nextFoodCalls = 0;
    Transform* PointSlicing() override { return edge.get(); }
    bool FinishSlice() override { return finished; }
    void OnSetUpAfterTime() override { ++nextFoodCalls; }
};

// The edge starts at height 2, well above the unit cube, so no vertex is over it until a test
// lowers it with EdgeAt.
class ShatterToolASMRTest : public BreakableTest {
protected:
    void SetUp() override {
        BreakableTest::SetUp();
        GameObject& go = GameObject::Create("Knife");
        knife = &go.AddComponent<FakeKnife>();
        GameObject& edge = GameObject::Create("Edge", &go.transform());
        edge.transform().SetPosition({0, 2, 0});
        knife->edge = &edge.transform();
        board = &GameObject::Create("Board").transform();
    }
    /// A food under the board, split into its halves by a level plane; returns the knife's half.
    ShatterToolASMR& Slice() {
        // The food is made kinematic so that it stays at the origin, and world heights in the
        // tests can be worked out from the cube's own size.
        ShatterToolASMR& food = Make<ShatterToolASMR>("Carrot");
        food.GetComponent<Rigidbody>()->SetIsKinematic(true);
        food.transform().SetParent(board, true);
        food.Split({Plane(Vector3::right(), 0.0f)});
        pieces = SplitsOf(food).pieces;
        EXPECT_EQ(pieces.size(), 2u);
        Step();  // the pieces start
        // Index 0 is the half on the positive x side, the first in the split's list, and the one
        // that takes the knife.
        return *pieces[0]->GetComponent<ShatterToolASMR>();
    }
    void EdgeAt(float y) { knife->edge->SetPosition({0, y, 0}); }

    FakeKnife* knife = nullptr;
    Transform* board = nullptr;
    std::vector<GameObject*> pieces;
};

TEST_F(ShatterToolASMRTest, FirstPieceFollowsTheKnifeOthersStayOnTheBoard) {
    ShatterToolASMR& slice = Slice();
    EXPECT_EQ(slice.transform().parent(), nullptr);
    EXPECT_TRUE(slice._isSlice.value);
    EXPECT_EQ(slice._pointSlice.value.get(), knife->edge.get());
    EXPECT_FLOAT_EQ(slice.yPointSlice.value, 2.0f);
    EXPECT_EQ(slice.vertices.value, slice.currentMesh.value->vertices());
    auto& rest = *pieces[1]->GetComponent<ShatterToolASMR>();
    EXPECT_EQ(rest.transform().parent(), board);
    EXPECT_FALSE(rest._isSlice.value);
    EXPECT_EQ(rest.currentMesh.value, nullptr);
    EXPECT_EQ(knife->nextFoodCalls, 0);
}

// Going down lifts the vertices above the edge by 0.005 of their height over it; going up
// changes nothing until the edge comes back to the lowest height.
TEST_F(ShatterToolASMRTest, VerticesAboveTheEdgeRiseAsItGoesDown) {
    ShatterToolASMR& slice = Slice();
    // A copy, because the expected heights must be worked out from the unbent vertices after the
    // mesh has changed.
    const std::vector<Vector3> rest = slice.vertices.value;
    EdgeAt(0.1f);
    Step();
    const auto& shown = slice.currentMesh.value->vertices();
    for (size_t i = 0; i < rest.size(); ++i) {
        const float world = slice.transform().TransformPoint(rest[i]).y;
        // With the edge at 0.1, a vertex at world height 0.5 rises by 0.4 * 0.005 = 0.002, and one
        // at or below 0.1 stays put.
        const float expected = world > 0.1f ? rest[i].y + (world - 0.1f) * 0.005f : rest[i].y;
        EXPECT_NEAR(shown[i].y, expected, 1e-6f) << i;
        EXPECT_EQ(shown[i].x, rest[i].x);
    }
    const std::vector<Vector3> afterDown = shown;
    // The version shows whether the mesh was written at all, which comparing vertices alone would
    // not.
    const uint64_t version = slice.currentMesh.value->version();
    EdgeAt(0.3f);
    Step();
    EXPECT_EQ(slice.currentMesh.value->version(), version) << "a rising knife leaves the piece alone";
    EXPECT_FLOAT_EQ(slice.yPointSlice.value, 0.1f);
    EdgeAt(0.1f);
    Step();
    // The lift is worked out from the rest vertices each time; if it were added to the shown ones,
    // this second pass at 0.1 would raise them further.
    EXPECT_EQ(slice.currentMesh.value->vertices(), afterDown) << "equal height passes, with the same lift";
}

// The first lower-or-equal frame after the stroke finished drops the piece; 2 s later it is gone.
TEST_F(ShatterToolASMRTest, FinishedStrokeDropsThePieceAndRemovesItAfterTwoSeconds) {
    ShatterToolASMR& slice = Slice();
    EdgeAt(0.0f);
    Step();
    knife->finished = true;
    EdgeAt(0.5f);
    Step();
    EXPECT_TRUE(slice._isSlice.value) << "the knife above the lowest height skips the finish check";
    EdgeAt(0.0f);
    Step();
    EXPECT_FALSE(slice._isSlice.value);
    EXPECT_FALSE(slice._pointSlice.value);
    EXPECT_FALSE(slice.GetComponent<Rigidbody>()->isKinematic());
    // A Ref turns false when the object is destroyed, so it can be tested after the piece is gone.
    Ref<GameObject> piece = &slice.gameObject();
    // At 60 frames a second the 2 s are 120 frames: the piece must still be there after 118 and be
    // gone after 121.
    Step(118);
    EXPECT_TRUE(piece);
    Step(3);
    EXPECT_FALSE(piece);
}

// One piece or none asks for the next food.
TEST_F(ShatterToolASMRTest, ASplitThatLeavesOnePieceAsksForTheNextFood) {
    ShatterToolASMR& food = Make<ShatterToolASMR>("Carrot");
    // The plane lies 40 units from the cube, so it cuts nothing and the split yields a single
    // piece.
    food.Split({Plane(Vector3::right(), 40.0f)});
    EXPECT_EQ(SplitsOf(food).pieces.size(), 1u);
    EXPECT_EQ(knife->nextFoodCalls, 1);
}

// The source is a slice in the middle of a stroke, so its runtime fields are filled and an empty
// field in the copy shows that it was not carried over.
TEST_F(ShatterToolASMRTest, CloneCopiesTheSavedFieldsOnly) {
    ShatterToolASMR& slice = Slice();
    slice.generationLimit = 7;
    ShatterToolASMR& copy = *GameObject::Instantiate(slice.gameObject()).GetComponent<ShatterToolASMR>();
    EXPECT_EQ(copy.generationLimit, 7);
    EXPECT_TRUE(copy.sendPostSplitMessage);
    EXPECT_FALSE(copy._isSlice.value);
    EXPECT_FALSE(copy._pointSlice.value);
    EXPECT_TRUE(copy.vertices.value.empty());
    EXPECT_EQ(copy.currentMesh.value, nullptr);
    EXPECT_EQ(copy.hull.value, nullptr);
}

}  // namespace
}  // namespace fb::test
