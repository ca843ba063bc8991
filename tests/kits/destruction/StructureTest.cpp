#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "kits/destruction/DestructionBody.h"
#include "kits/destruction/Structure.h"
#include "support/EngineFixture.h"

namespace fb::test {
namespace {

using Destruction::BreakEvent;
using Destruction::DestructionBody;
using Destruction::Fragment;
using Destruction::Structure;

constexpr float kBlock = 0.5f;

class StructureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        blocks.clear();
        GameObject& floor = GameObject::Create("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({30, 1, 30});
    }
    // A wall of columns × rows half-unit blocks standing on the floor, its left end at x = 0.
    Structure& Wall(int columns, int rows, float strength = 0.5f) {
        GameObject& root = GameObject::Create("wall");
        structure = &root.AddComponent<Structure>();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) Block(root, {kBlock * (c + 0.5f), kBlock * (r + 0.5f), 0}, strength);
        return *structure;
    }
    GameObject& Block(GameObject& root, Vector3 p, float strength) {
        GameObject& go = GameObject::Create("block", &root.transform());
        go.transform().SetPosition(p);
        go.AddComponent<BoxCollider>().SetSize(Vector3::one() * kBlock);
        go.AddComponent<Rigidbody>().SetMass(0.3f);
        go.AddComponentWith<Fragment>([&](Fragment& f) {
            f.size = Vector3::one() * kBlock;
            f.strength = strength;
        });
        blocks.push_back(&go);
        return go;
    }
    // A 1 kg ball flying along +z into the point (x, y) of the wall's front face.
    void Shoot(float x, float y, float speed) {
        GameObject& ball = GameObject::Create("ball");
        ball.transform().SetPosition({x, y, -1.5f});
        ball.AddComponent<SphereCollider>().SetRadius(0.2f);
        ball.AddComponent<Rigidbody>().SetMass(1.0f);
        ball.AddComponent<DestructionBody>().physicsData()->SetVelocity({0, 0, speed});
    }
    static float Moved(GameObject* go, Vector3 from) { return (go->transform().position() - from).magnitude(); }

    Structure* structure = nullptr;
    std::vector<Ref<GameObject>> blocks;
};

TEST_F(StructureTest, GlueJoinsBlocksThatShareAFaceOnly) {
    Wall(3, 2);
    GameObject& root = structure->gameObject();
    // One apart from the rest, one touching only the corner of the top right block.
    Block(root, {5, 0.25f, 0}, 0.5f);
    Block(root, {kBlock * 3.5f, kBlock * 2.5f, 0}, 0.5f);
    // Three pairs side by side in each of two rows, three pairs one above the other.
    EXPECT_EQ(Structure::Glue(root), 2 * 2 + 3);
    EXPECT_EQ(structure->fragments.size(), 8u);
    for (const Ref<FixedJoint>& j : structure->joints) EXPECT_FLOAT_EQ(j->breakImpulse(), 0.5f);
}

TEST_F(StructureTest, GlueTakesTheWeakerFragmentsStrength) {
    GameObject& root = GameObject::Create("pair");
    structure = &root.AddComponent<Structure>();
    Block(root, {0, 0.25f, 0}, 5.0f);
    Block(root, {kBlock, 0.25f, 0}, 1.5f);
    ASSERT_EQ(Structure::Glue(root), 1);
    EXPECT_FLOAT_EQ(structure->joints[0]->breakImpulse(), 1.5f);
}

TEST_F(StructureTest, AHardHitKnocksBlocksLooseASoftOneDoesNotAndTheRestStands) {
    struct Case {
        float speed;
        bool breaks;
    };
    for (Case c : {Case{1.0f, false}, Case{25.0f, true}}) {
        SCOPED_TRACE(c.speed);
        TearDown();
        SetUp();
        Wall(6, 4);
        Structure::Glue(structure->gameObject());
        std::vector<BreakEvent> breaks;
        structure->onBreak = [&](const BreakEvent& e) { breaks.push_back(e); };
        std::vector<Vector3> start;
        for (auto& b : blocks) start.push_back(b->transform().position());
        Step(30);
        EXPECT_EQ(structure->jointCount(), 6 * 3 + 5 * 4);
        EXPECT_EQ(structure->looseCount(), 0);
        // At the left end, low: the blocks there take the blow.
        Shoot(kBlock * 0.5f, kBlock * 1.0f, c.speed);
        Step(120);
        EXPECT_EQ(structure->brokenCount() > 0, c.breaks);
        EXPECT_EQ(static_cast<int>(breaks.size()), structure->brokenCount());
        EXPECT_EQ(structure->jointCount(), 6 * 3 + 5 * 4 - structure->brokenCount());
        float nearMoved = 0;
        for (int k : {0, 6}) nearMoved = std::max(nearMoved, Moved(blocks[static_cast<size_t>(k)].get(), start[k]));
        if (c.breaks)
            EXPECT_GT(nearMoved, 0.3f) << "the hit blocks were knocked away";
        else
            EXPECT_LT(nearMoved, 0.05f);
        // The far end of the wall stands where it was (the blow may nudge it a few centimetres),
        // upright and still in one piece.
        for (int k : {4, 5, 10, 11, 16, 17, 22, 23}) {
            SCOPED_TRACE(k);
            const GameObject* b = blocks[static_cast<size_t>(k)].get();
            EXPECT_LT(Moved(blocks[static_cast<size_t>(k)].get(), start[k]), 0.1f);
            EXPECT_GT(Vector3::Dot(b->transform().up(), Vector3::up()), 0.99f);
            for (const auto* j : b->GetComponents<FixedJoint>()) EXPECT_TRUE(j->holding());
        }
    }
}

TEST_F(StructureTest, LooseFragmentsSettleAndThoseOffTheStageAreRemoved) {
    Wall(4, 3);
    structure->floorY = -2.0f;
    // The floor reaches 15 out: what is knocked loose stays on it.
    structure->radius = 14.0f;
    Structure::Glue(structure->gameObject());
    Step(10);
    Shoot(kBlock * 0.5f, kBlock * 2.5f, 12.0f);
    Step(20);
    EXPECT_GT(structure->looseCount(), 0);
    EXPECT_GT(structure->movingCount(), 0);
    // Six more seconds: what came loose lies still, asleep.
    Step(360);
    EXPECT_EQ(structure->movingCount(), 0);
    EXPECT_EQ(structure->fragmentCount(), 12);

    // A block carried off the stage goes, with its joints; the structure counts what is left.
    blocks[11]->transform().SetPosition({20, 3, 0});
    Step(2);
    EXPECT_FALSE(blocks[11]);
    EXPECT_EQ(structure->fragmentCount(), 11);
    int holding = 0;
    for (const Ref<FixedJoint>& j : structure->joints) {
        if (!j) continue;
        holding += j->holding();
        if (!j->connectedBody) {
            EXPECT_FALSE(j->holding());
        }
    }
    EXPECT_EQ(structure->jointCount(), holding);
}

TEST_F(StructureTest, GlueWithoutAStructureOrBodiesWarnsAndMakesNothing) {
    GameObject& bare = GameObject::Create("bare");
    EXPECT_EQ(Structure::Glue(bare), 0);
    GameObject& root = GameObject::Create("root");
    root.AddComponent<Structure>();
    GameObject& ghost = GameObject::Create("ghost", &root.transform());
    ghost.AddComponent<Fragment>();
    EXPECT_EQ(Structure::Glue(root), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace fb::test
