#include <gtest/gtest.h>

#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "kits/hull/Hull.h"
#include "kits/hull/UvMapper.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

class UvMapperTest : public test::EngineTest {};

// The shatter components look the mapper up by its abstract type, and every piece is a clone of
// the object: the projection must come along, or the pieces' cut faces would change texture.
TEST_F(UvMapperTest, IsFoundByItsKindAndClonedWithItsProjection) {
    GameObject& candy = GameObject::Create("Candy");
    candy.AddComponent<PlanarUvMapper>().projection = PlanarProjection(4.0f, {0.25f, 0.75f});
    GameObject& piece = GameObject::Instantiate(candy);
    UvMapper* mapper = piece.GetComponent<UvMapper>();
    ASSERT_NE(mapper, nullptr);

    auto hull = Hull::Build(*MeshGen::Box({1, 1, 1}));
    auto pieces = hull->Split({0, 0, 0}, {0, 1, 0}, true, mapper);
    // The cut face of the upper piece looks down (-y): its u runs along the plane's first axis
    // at 4 per unit from 0.25.
    const MeshData& top = pieces.first->surface();
    Vector3 u, v;
    PlaneAxes({0, 1, 0}, u, v);
    int seen = 0;
    for (size_t i = 0; i < top.positions.size(); ++i) {
        if (top.normals[i] != Vector3::down()) continue;
        ++seen;
        EXPECT_NEAR(top.uv[i].x, 4.0f * Vector3::Dot(top.positions[i], u) + 0.25f, 1e-5f);
        EXPECT_NEAR(top.uv[i].y, 4.0f * Vector3::Dot(top.positions[i], v) + 0.75f, 1e-5f);
    }
    EXPECT_GE(seen, 4);
}

}  // namespace
}  // namespace fb
