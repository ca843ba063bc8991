/*
 * Checks the conversion of a world plane to an object's local frame by sampling random local
 * points and comparing their side of the plane in both frames.
 */
#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "toys/breakable/ShatterBase.h"

namespace fb::test {
namespace {

class ShatterPlaneTest : public EngineTest {};

// A world plane taken into a moved, turned and unevenly scaled object's frame keeps every local
// point on the side its world image is on.
TEST_F(ShatterPlaneTest, LocalPlaneKeepsTheSidesOfPoints) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({1, -2, 0.5f});
    parent.transform().SetEulerAngles({10, 70, 0});
    GameObject& go = GameObject::Create("Bowl", &parent.transform());
    go.transform().SetLocalPosition({0.3f, 1, -1});
    go.transform().SetLocalEulerAngles({25, -40, 15});
    go.transform().SetLocalScale({2, 0.5f, 1.5f});
    // The normal passed in is not of unit length (about 1.2), while the local one must come out as
    // 1.
    const Plane world(Vector3(0.3f, 1, -0.6f), Vector3(1.2f, -0.8f, 0.1f));
    Vector3 point, normal;
    Breakable::PlaneToLocal(go.transform(), world, point, normal);
    EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(world.GetDistanceToPoint(go.transform().TransformPoint(point)), 0.0f, 1e-4f);
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        Vector3 local = Random::insideUnitSphere() * 3.0f;
        float w = world.GetDistanceToPoint(go.transform().TransformPoint(local));
        // Points almost on the plane are left out, because rounding alone could flip their sign.
        if (std::fabs(w) < 1e-3f) continue;
        float l = Vector3::Dot(local - point, normal);
        EXPECT_EQ(w > 0, l > 0) << "point " << i;
        ++checked;
    }
    // Guards against a loop that skips nearly everything and so passes without having compared
    // anything.
    EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace fb::test
