/*
 * Tests a joint that holds a crate in the air beside a kinematic post, by stepping the simulation
 * and reading back poses and flags. SetUp builds the scene and keeps raw pointers to the post, the
 * crate, the joint and a listener that records break messages. The tests then load, deactivate,
 * destroy or clone these parts. Two flags tell the outcomes apart: a joint that lost its other
 * body is neither holding nor broken.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsFixture.h"

namespace fb::test {
namespace {

/// Counts the "OnJointBreak" messages its object gets.
struct BreakEar : Component {
    int breaks = 0;
    float impulse = 0;
    void Awake() override {
        // The payload must be exactly a float: any_cast throws std::bad_any_cast for another type,
        // even double.
        OnMessage("OnJointBreak", [this](const std::any& a) {
            ++breaks;
            impulse = std::any_cast<float>(a);
        });
    }
};

class FixedJointTest : public PhysicsTest {
protected:
    // A kinematic post with a crate held out to its side, nothing under the crate.
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        post = &Box("post", {0, 3, 0}).gameObject().AddComponent<Rigidbody>();
        post->SetIsKinematic(true);
        crate = &Box("crate", {1, 3, 0}).gameObject().AddComponent<Rigidbody>();
        ear = &crate->gameObject().AddComponent<BreakEar>();
        // The joint sits on the crate and points at the post, so when it lets go the crate falls
        // while the kinematic post stays put.
        joint = &crate->gameObject().AddComponentWith<FixedJoint>([&](FixedJoint& j) {
            j.connectedBody = post;
            j.SetBreakImpulse(3.0f);
        });
    }
    // A ball of 1 kg flying at the crate's side from the front.
    void Shoot(float speed) {
        auto& ball = Sphere("ball", {1, 3, -2}, 0.2f).gameObject().AddComponent<Rigidbody>();
        ball.SetUseGravity(false);
        ball.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        ball.SetVelocity({0, 0, speed});
    }

    Rigidbody* post = nullptr;
    Rigidbody* crate = nullptr;
    BreakEar* ear = nullptr;
    FixedJoint* joint = nullptr;
};

TEST_F(FixedJointTest, HoldsItsBodyOutAgainstGravity) {
    // Bodies sleep after two seconds at rest.
    Steps(200);
    EXPECT_TRUE(joint->holding());
    EXPECT_FALSE(joint->broken());
    // Without the joint the crate would end on the floor at y = 0.5, far outside this tolerance.
    EXPECT_LT((crate->position() - Vector3(1, 3, 0)).magnitude(), 0.05f);
    EXPECT_TRUE(crate->IsSleeping()) << "a held body at rest costs nothing";
}

TEST_F(FixedJointTest, BreaksOnlyWhenAHitNeedsMoreThanItsImpulse) {
    struct Case {
        float speed;
        bool breaks;
    };
    for (Case c : {Case{0.5f, false}, Case{30.0f, true}}) {
        SCOPED_TRACE(c.speed);
        // The framework has already run SetUp once, so each case first tears that scene down, and
        // the framework's own TearDown closes the last one. SetUp also reassigns the member
        // pointers, which must not be used between the two calls.
        TearDown();
        SetUp();
        Steps(5);
        Shoot(c.speed);
        Steps(100);
        EXPECT_EQ(joint->broken(), c.breaks);
        EXPECT_EQ(joint->holding(), !c.breaks);
        EXPECT_EQ(ear->breaks, c.breaks ? 1 : 0);
        if (c.breaks) {
            // The message carries the limit of 3, not the 30 kg m/s that the ball brings along.
            EXPECT_FLOAT_EQ(ear->impulse, 3.0f);
            EXPECT_LT(crate->position().y, 1.0f) << "a broken joint lets its body fall";
        } else {
            EXPECT_GT(crate->position().y, 2.9f);
        }
    }
}

TEST_F(FixedJointTest, TakesHoldAgainInTheFirstPoseAfterItsBodyComesBack) {
    Steps(10);
    crate->gameObject().SetActive(false);
    crate->transform().SetPosition({1, 1.5f, 0});
    Steps(10);
    EXPECT_FALSE(joint->holding());
    // The crate is back in its first pose before it is activated, so the joint takes hold there
    // and not at y = 1.5.
    crate->transform().SetPosition({1, 3, 0});
    crate->gameObject().SetActive(true);
    Steps(60);
    EXPECT_TRUE(joint->holding());
    EXPECT_LT((crate->position() - Vector3(1, 3, 0)).magnitude(), 0.05f);

    // With its other body gone it holds nothing, and its own body falls.
    GameObject::Destroy(&post->gameObject());
    // Sixty steps of 0.02 s are 1.2 s; the 2.5 m drop to the floor takes about 0.7 s.
    Steps(60);
    EXPECT_FALSE(joint->holding());
    EXPECT_FALSE(joint->broken());
    EXPECT_LT(crate->position().y, 1.0f);
}

TEST_F(FixedJointTest, CloneHoldsTheClonesBody) {
    GameObject& root = Make("pair", Vector3::zero());
    // The order of these two calls fixes the child indices used below: the post is child 0, the
    // crate child 1.
    post->transform().SetParent(&root.transform());
    crate->transform().SetParent(&root.transform());
    root.SetActive(false);
    GameObject& copy = GameObject::Instantiate(root, {5, 0, 0}, Quaternion::identity());
    copy.SetActive(true);
    Steps(60);
    auto* copyJoint = copy.transform().GetChild(1).gameObject().GetComponent<FixedJoint>();
    ASSERT_NE(copyJoint, nullptr);
    // The copied reference has to lead to the copy's own post, not to the one in the inactive
    // original.
    EXPECT_EQ(copyJoint->connectedBody.get(), copy.transform().GetChild(0).gameObject().GetComponent<Rigidbody>());
    EXPECT_TRUE(copyJoint->holding());
    EXPECT_LT((copy.transform().GetChild(1).position() - Vector3(6, 3, 0)).magnitude(), 0.05f);
}

TEST_F(FixedJointTest, IgnoresABreakImpulseThatIsNotPositive) {
    joint->SetBreakImpulse(0.0f);
    joint->SetBreakImpulse(-1.0f);
    EXPECT_FLOAT_EQ(joint->breakImpulse(), 3.0f);
    // The whole log is counted: one line for each refused value, and none from the setup.
    EXPECT_EQ(Log::Lines().size(), 2u);
}

}  // namespace
}  // namespace fb::test
