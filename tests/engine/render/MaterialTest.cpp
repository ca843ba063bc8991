#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace fb {
namespace {

class MaterialTest : public test::RenderTest {};

TEST_F(MaterialTest, PropertiesByNameAndDefaults) {
    Material m(Shader::Gradient, Color::red());
    auto tex = std::make_shared<Texture>(2, 2);
    m.SetColor("_Color2", Color::blue());
    m.SetFloat("_PointY", -0.1f);
    m.SetTexture("_BumpMap", tex);
    EXPECT_EQ(m.color(), Color::red());
    EXPECT_EQ(m.GetColor("_Color2"), Color::blue());
    EXPECT_FLOAT_EQ(m.GetFloat("_PointY"), -0.1f);
    EXPECT_EQ(m.GetTexture("_BumpMap"), tex);
    // Same name, same id; unknown names read as defaults.
    EXPECT_EQ(Material::PropertyToID("_PointY"), Material::PropertyToID(std::string("_PointY")));
    EXPECT_EQ(Material::PropertyToID("_Color2"), Material::kColor2);
    EXPECT_FALSE(m.HasProperty("_PointX"));
    EXPECT_FLOAT_EQ(m.GetFloat("_PointX"), 0.0f);
    EXPECT_EQ(m.GetColor("_Tint"), Color::clear());
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    // A colour and a float of the same name are different properties.
    m.SetFloat("_Color2", 3.0f);
    EXPECT_EQ(m.GetColor("_Color2"), Color::blue());
}

TEST_F(MaterialTest, OwnInstancesVersusSharedMaterials) {
    auto shared = Material::Create(Shader::Lit, Color::white());
    shared->name = "Plastic";
    auto second = Material::Create(Shader::Unlit, Color::green());
    GameObject& a = MakeShape("a", MeshGen::Box({1, 1, 1}), shared, {0, 0, 5});
    GameObject& b = MakeShape("b", MeshGen::Box({1, 1, 1}), shared, {0, 0, 5});
    auto& ra = *a.GetComponent<MeshRenderer>();
    auto& rb = *b.GetComponent<MeshRenderer>();
    ra.SetSharedMaterials({shared, second});

    // Changing the shared material shows on both.
    shared->SetColor(Color::red());
    EXPECT_EQ(rb.sharedMaterial()->color(), Color::red());

    // a's own instances: copies of every material, made once.
    auto ownFirst = ra.material();
    EXPECT_NE(ownFirst, shared);
    EXPECT_EQ(ra.material(), ownFirst);
    ASSERT_EQ(ra.materials().size(), 2u);
    EXPECT_NE(ra.materials()[1], second);
    EXPECT_EQ(ra.materials()[1]->shader, Shader::Unlit);
    EXPECT_EQ(ownFirst->name, "Plastic (Instance)");
    ownFirst->SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(rb.sharedMaterial()->color(), Color::red());
    EXPECT_EQ(ra.sharedMaterial(), ownFirst);  // the object now shows its own

    // A renderer with nothing gets a fresh material on first access.
    GameObject& c = GameObject::Create("c");
    auto& rc = c.AddComponent<MeshRenderer>();
    EXPECT_EQ(rc.sharedMaterial(), nullptr);
    EXPECT_NE(rc.material(), nullptr);
    EXPECT_EQ(rc.sharedMaterials().size(), 1u);
}

TEST_F(MaterialTest, ClonesShareUntilTheyAskForTheirOwn) {
    auto shared = Material::Create();
    GameObject& tmpl = MakeShape("cell", MeshGen::Box({1, 1, 1}), shared, {0, 0, 5});
    auto& tmplFilter = *tmpl.GetComponent<MeshFilter>();
    // The template's own copies ...
    auto tmplMesh = tmplFilter.mesh();
    auto tmplMat = tmpl.GetComponent<MeshRenderer>()->material();
    GameObject& clone = GameObject::Instantiate(tmpl);
    auto& cf = *clone.GetComponent<MeshFilter>();
    auto& cr = *clone.GetComponent<MeshRenderer>();
    // ... are what the clone shows at first ...
    EXPECT_EQ(cf.sharedMesh(), tmplMesh);
    EXPECT_EQ(cr.sharedMaterial(), tmplMat);
    // ... and asking gives the clone copies of its own.
    EXPECT_NE(cf.mesh(), tmplMesh);
    EXPECT_NE(cf.mesh()->id(), tmplMesh->id());
    EXPECT_EQ(cf.mesh()->vertexCount(), tmplMesh->vertexCount());
    EXPECT_NE(cr.material(), tmplMat);

    // SetMesh adopts a mesh as the object's own: no copy on the next access.
    auto mine = MeshGen::UVSphere(1, 8, 4);
    cf.SetMesh(mine);
    EXPECT_EQ(cf.mesh(), mine);
    cf.SetSharedMesh(mine);
    EXPECT_NE(cf.mesh(), mine);

    // A filter without a mesh makes an empty one of its own.
    GameObject& empty = GameObject::Create("empty");
    auto& ef = empty.AddComponent<MeshFilter>();
    EXPECT_EQ(ef.sharedMesh(), nullptr);
    EXPECT_EQ(ef.mesh()->vertexCount(), 0);
}

TEST_F(MaterialTest, MeshVersionsGrowAndCopiesGetNewIdentities) {
    Mesh a;
    uint64_t v0 = a.version();
    a.SetVertices({{0, 0, 0}});
    EXPECT_GT(a.version(), v0);
    Mesh b = a;
    EXPECT_NE(b.id(), a.id());
    EXPECT_EQ(b.version(), a.version());
    // An assigned mesh keeps its identity, and its version never repeats one it had before.
    uint64_t idB = b.id();
    b.MarkChanged();
    uint64_t uploaded = b.version();
    b = a;
    EXPECT_EQ(b.id(), idB);
    EXPECT_NE(b.version(), uploaded);
}

// The bend's line is read from the two named properties; it is off until the line is set or
// while the strength is 0, so a material only bends once a toy starts driving it.
TEST_F(MaterialTest, BendLineComesFromItsPropertiesAndIsOffUntilSet) {
    Material m;
    m.bendBaseProperty = "_PointX";
    m.bendLineProperty = "_PointY";
    m.bendLineScale = 4.0f;
    m.SetFloat("_PointX", 0.5f);
    EXPECT_EQ(m.bendLine().strength, 0.0f);  // no strength
    m.bendStrength = 2.0f;
    EXPECT_EQ(m.bendLine().strength, 0.0f);  // no line yet
    m.SetFloat("_PointY", -0.1f);
    EXPECT_FLOAT_EQ(m.bendLine().height, 0.5f - 0.4f);
    EXPECT_FLOAT_EQ(m.bendLine().strength, 2.0f);
    // An instance carries the bend with it.
    EXPECT_FLOAT_EQ(m.Instantiate()->bendLine().height, 0.1f);
}

}  // namespace
}  // namespace fb
