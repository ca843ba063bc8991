/*
 * Tests how the simulation follows changes to the scene's structure: bodies added, removed or
 * cloned, colliders moved under a body, shapes rescaled, and meshes used as ground or as moving
 * bodies. SetUp lays a floor whose top is at y = 0, so a unit box at rest has its centre at 0.5.
 * Most tests step the simulation, then compare the resting pose and often cast a ray to check that
 * queries see the same collider and body.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/render/Mesh.h"

namespace fb::test {
namespace {

// A flat 20 x 20 square in the xz plane facing up, as two triangles.
std::shared_ptr<Mesh> Ground() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
    // The winding makes the upper side the front, which downward rays need because back faces are
    // skipped by default. Triangle 0 covers z >= x, triangle 1 z <= x.
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

// A closed unit cube mesh (only its hull matters here).
std::shared_ptr<Mesh> Cube() {
    auto m = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    // The bits of i choose the signs of x, y and z in that order: i = 5 is binary 101 and gives
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    m->SetVertices(v);
    m->SetTriangles(
        {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
    return m;
}

class StructureTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    }
};

TEST_F(StructureTest, BodiesAddedAndRemovedAtRunTime) {
    auto& crate = Box("crate", {0, 5, 0});
    Steps(10);
    EXPECT_NEAR(crate.transform().position().y, 5.0f, 1e-6f);  // static until it gets a body
    Rigidbody& rb = crate.gameObject().AddComponent<Rigidbody>();
    EXPECT_EQ(crate.attachedRigidbody(), &rb);
    // Twenty steps are 0.4 s, a fall of about 0.8 m, so the crate is well below 4.5 but still far
    // from the floor.
    Steps(20);
    float y = crate.transform().position().y;
    EXPECT_LT(y, 4.5f);
    // Destroys only the component; the crate and its collider stay. From here on rb must not be
    // used.
    GameObject::Destroy(&rb);
    Steps(20);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    // A body still falling would drop more than 2 m further in these 0.4 s.
    EXPECT_NEAR(crate.transform().position().y, y, 0.05f);  // static again, where it was
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::down()), hit));
    EXPECT_EQ(hit.collider, &crate);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(StructureTest, ClonesGetTheirOwnBodiesAndColliders) {
    auto& source = Box("crate", {0, 5, 0});
    source.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& clone = GameObject::Instantiate(source.gameObject(), Vector3(3, 5, 0), Quaternion::identity());
    auto* rb = clone.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // Only the clone is made dynamic. If the two shared a body, the source would leave y = 5 as
    // well.
    rb->SetIsKinematic(false);
    Steps(100);
    EXPECT_NEAR(source.transform().position().y, 5.0f, 1e-6f);
    EXPECT_NEAR(clone.transform().position().y, 0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({3, 10, 0}, Vector3::down()), hit));
    EXPECT_EQ(hit.collider, clone.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject->name, "crate(Clone)");
}

TEST_F(StructureTest, AColliderPutUnderABodyMovesWithIt) {
    Physics::SetGravity(Vector3::zero());
    GameObject& cart = Make("cart", {0, 5, 0});
    Rigidbody& rb = cart.AddComponent<Rigidbody>();
    cart.AddComponent<BoxCollider>();
    auto& flag = Box("flag", {0, 7, 0}, {0.2f, 2, 0.2f});
    // Until this call the flag is a separate static box. The body already exists, so the collider
    // has to join it afterwards.
    flag.transform().SetParent(&cart.transform());
    rb.SetVelocity({1, 0, 0});
    // Fifty steps at 1 m/s are one second, hence x = 1.
    Steps(50);
    EXPECT_NEAR(flag.transform().position().x, 1.0f, 0.02f);
    EXPECT_EQ(flag.attachedRigidbody(), &rb);
    RaycastHit hit;
    // At y = 7.5 the ray passes above the cart's own box, which ends at 5.5, and can only meet the
    // flag, which spans 6 to 8.
    ASSERT_TRUE(Physics::Raycast(Ray({1, 7.5f, -5}, Vector3::forward()), hit));
    EXPECT_EQ(hit.collider, &flag);
    EXPECT_EQ(hit.rigidbody, &rb);
}

TEST_F(StructureTest, ScalingABodyResizesItsShape) {
    Rigidbody& rb = Box("crate", {0, 0.5f, 0}).gameObject().AddComponent<Rigidbody>();
    // The body is simulated for a while first, so the scaling has to change a shape already in
    // use.
    Steps(20);
    // Scaling about the centre at 0.5 puts the bottom at y = -1, inside the floor. The steps that
    // follow push the box up until its centre rests at 1.5.
    rb.transform().SetLocalScale({1, 3, 1});
    Steps(60);
    EXPECT_NEAR(rb.position().y, 1.5f, 0.02f);  // rests on its new, taller box
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::down()), hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 0.02f);
}

TEST_F(StructureTest, MeshCollidersInTheSimulation) {
    struct Case {
        const char* label;
        bool kinematicPlatform;
    };
    for (Case c : {Case{"static mesh ground", false}, Case{"mesh ground on a kinematic body", true}}) {
        SCOPED_TRACE(c.label);
        auto& ground = Make("meshGround", {0, 2, 0}).AddComponent<MeshCollider>();
        ground.SetMesh(Ground());
        if (c.kinematicPlatform) ground.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
        auto& ball = Sphere("ball", {0, 3, 0}, 0.25f);
        Rigidbody& rb = ball.gameObject().AddComponent<Rigidbody>();
        Steps(60);
        // The ball of radius 0.25 rests on the mesh at y = 2. Had it gone through, it would lie on
        // the floor at 0.25.
        EXPECT_NEAR(rb.position().y, 2.25f, 0.02f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({2, 5, 4}, Vector3::down()), hit));  // z > x: triangle 0
        EXPECT_EQ(hit.collider, &ground);
        EXPECT_EQ(hit.rigidbody != nullptr, c.kinematicPlatform);
        EXPECT_EQ(hit.triangleIndex, 0);
        // The next case builds the same objects in the same place, so both are destroyed and a
        // frame is run before it begins.
        GameObject::Destroy(&ground.gameObject());
        GameObject::Destroy(&ball.gameObject());
        Step();
    }
}

TEST_F(StructureTest, NonConvexMeshOnADynamicBodyCollidesAsItsHull) {
    auto& cube = Make("cube", {0, 3, 0}).AddComponent<MeshCollider>();
    cube.SetMesh(Cube());
    cube.gameObject().AddComponent<Rigidbody>();
    Steps(100);
    // The message is expected once for the whole run of 100 steps, not once per step.
    EXPECT_EQ(Log::Count("MeshCollider on 'cube' is not convex but moves with a dynamic Rigidbody; it collides as "
                         "its convex hull (set it convex or make the body kinematic)."),
              1);
    // Resting on its hull, a little above the floor by the hull margin.
    EXPECT_NEAR(cube.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace fb::test
