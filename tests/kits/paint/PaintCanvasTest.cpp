/*
 * Stamps brushes onto a textured floor tile and checks which texels of the canvas changed. The
 * fixture builds the tile, steps one frame so that the canvas has its texture, and keeps a copy of
 * the untouched pixels; the helpers compare the live texture with that copy. Frames matter as much
 * as positions here: stamps in neighbouring frames join into one stroke, so the tests call Step,
 * EndStroke or Restart to decide what belongs together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gen/MeshGen.h"
#include "kits/paint/PaintCanvas.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

// The texture, the canvas and the index arithmetic in the helpers share this size; if they
// differed, Texel would read the wrong place.
constexpr int kSize = 128;

// A 2 × 2 floor tile at the origin, a light grey texture, a mesh collider and a canvas.
class PaintCanvasTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& go = GameObject::Create("tile");
        mesh = MeshGen::Plane(2.0f, 2.0f, 4, 4);
        go.AddComponent<MeshFilter>().SetMesh(mesh);
        auto material = std::make_shared<Material>();
        material->SetMainTexture(std::make_shared<Texture>(kSize, kSize, Color(0.8f, 0.8f, 0.8f, 1.0f)));
        go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        // The collider shares the filter's mesh, so the triangle index of a ray hit refers to the
        // same triangles that are drawn.
        go.AddComponent<MeshCollider>().SetMesh(mesh);
        canvas = &go.AddComponent<PaintCanvas>();
        canvas->size = kSize;
        Step();
        ASSERT_TRUE(canvas->texture());
        // A copy, not a reference, so later stamps leave it untouched.
        original = canvas->texture()->pixels();
    }
    // Four bytes per texel, row after row: texel (3, 2) starts at byte (2 * 128 + 3) * 4 = 1036.
    // Nothing checks the range, so callers must stay within 0 to 127.
    const uint8_t* Texel(int x, int y) const { return &canvas->texture()->pixels()[(size_t(y) * kSize + x) * 4]; }
    // Compares the red byte alone, so a test colour must differ from the 0.8 grey in red to be
    // noticed.
    bool Painted(int x, int y) const { return Texel(x, y)[0] != original[(size_t(y) * kSize + x) * 4]; }
    // The texel that changed most since the original.
    std::pair<int, int> MostChanged() const {
        // Starting below zero lets the first texel win even without a difference, so an unchanged
        // canvas gives (0, 0). On a tie the first texel in row order stays.
        int best = -1, bx = -1, by = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                int d = std::abs(int(Texel(x, y)[0]) - int(original[(size_t(y) * kSize + x) * 4]));
                if (d > best) best = d, bx = x, by = y;
            }
        return {bx, by};
    }
    void Restart() {
        canvas->Clear();
        Step();
    }

    std::shared_ptr<Mesh> mesh;
    PaintCanvas* canvas = nullptr;
    std::vector<uint8_t> original;
};

// The default red lifts the red channel from 0.8 to 1, which is the change Painted looks for.
PaintBrush Hard(float radius, Color color = Color::red()) {
    PaintBrush b;
    b.shape = BrushShape::RoundHard;
    b.radius = radius;
    b.color = color;
    return b;
}

TEST_F(PaintCanvasTest, TheFourOperationsLandOnTheSameTexelForTheSameSurfacePoint) {
    const Vector3 point(0.31f, 0.0f, -0.47f);
    const SurfacePoint s = canvas->NearestSurfacePoint(point);
    ASSERT_TRUE(s.found);
    const Vector2 texel = canvas->TexelOf(s.uv);
    // TexelOf gives fractional positions; rounding picks the texel closest to the centre of the
    // stamp.
    const std::pair<int, int> expected{int(std::lround(texel.x)), int(std::lround(texel.y))};
    PaintBrush brush;  // round soft: one texel at the centre changes most
    brush.radius = 3.0f;
    brush.color = Color::black();

    // The ray falls straight down at the point's own x and z, so it meets the tile at the same
    // surface point the other operations use.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({point.x, 3.0f, point.z}, Vector3::down()), hit));
    ASSERT_GE(hit.triangleIndex, 0);
    EXPECT_TRUE(canvas->Paint(brush, hit));
    EXPECT_EQ(MostChanged(), expected) << "ray-hit record";
    Restart();
    EXPECT_TRUE(canvas->Paint(brush, point));
    EXPECT_EQ(MostChanged(), expected) << "world point";
    Restart();
    EXPECT_TRUE(canvas->PaintNearestSurfacePoint(brush, point + Vector3(0, 0.4f, 0)));
    EXPECT_EQ(MostChanged(), expected) << "nearest surface point";
    Restart();
    EXPECT_TRUE(canvas->PaintUV(brush, s.uv));
    EXPECT_EQ(MostChanged(), expected) << "texture coordinate";

    // A world point well off the surface is not on the model; the nearest point always is.
    Restart();
    EXPECT_FALSE(canvas->Paint(brush, point + Vector3(0, 0.5f, 0)));
    EXPECT_EQ(canvas->texture()->pixels(), original);
}

TEST_F(PaintCanvasTest, ARayHitThroughAnotherColliderUsesItsPoint) {
    // A box collider over the tile: its hit has no texture coordinate, only a point on the tile.
    GameObject& cover = GameObject::Create("cover");
    // Thin enough for the hit point to count as on the tile, while the ray still meets the box
    // first.
    cover.AddComponent<BoxCollider>().SetSize({2.0f, 0.001f, 2.0f});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 3.0f, 0.5f}, Vector3::down()), hit));
    ASSERT_EQ(hit.gameObject, &cover);
    EXPECT_TRUE(canvas->Paint(Hard(2.0f), hit));
    const Vector2 texel = canvas->TexelOf(canvas->NearestSurfacePoint({0.5f, 0, 0.5f}).uv);
    EXPECT_TRUE(Painted(int(std::lround(texel.x)), int(std::lround(texel.y))));
}

TEST_F(PaintCanvasTest, ErasingTakesEveryTexelBackToTheOriginal) {
    PaintBrush soft;
    soft.radius = 10.0f;
    soft.color = Color(0.1f, 0.4f, 0.9f, 1.0f);
    PaintBrush glow = soft;
    glow.blend = BrushBlend::Additive;
    // The stamps form a cross through the centre, one arm mixed normally and the other additively,
    // so erasing has to undo both kinds of blending.
    for (float u = 0.2f; u < 0.8f; u += 0.05f) {
        canvas->PaintUV(soft, {u, 0.5f});
        canvas->PaintUV(glow, {0.5f, u});
        Step();
    }
    ASSERT_NE(canvas->texture()->pixels(), original);
    // A weak eraser goes over it again and again: it must arrive, not stall a level short.
    PaintBrush eraser = Hard(64.0f);
    // At this strength a difference of one level calls for a step of only 0.3, which plain
    // rounding would turn into no change at all.
    eraser.strength = 0.3f;
    canvas->EndStroke();
    for (int pass = 0; pass < 40; ++pass) {
        canvas->EraseUV(eraser, {0.5f, 0.5f});
        // Makes each pass a stroke of its own without stepping a frame.
        canvas->EndStroke();
    }
    EXPECT_EQ(canvas->texture()->pixels(), original);
}

TEST_F(PaintCanvasTest, AFastDragLeavesAContinuousLineAndAGapStartsANewStroke) {
    const PaintBrush brush = Hard(2.0f);
    const int row = int(std::lround(canvas->TexelOf({0, 0.5f}).y));
    auto paintedAcross = [&](int from, int to) {
        int n = 0;
        // Both ends are included, so a full line from x0 to x1 counts x1 - x0 + 1.
        for (int x = from; x <= to; ++x) n += Painted(x, row);
        return n;
    };
    const int x0 = int(std::lround(canvas->TexelOf({0.1f, 0.5f}).x));
    const int x1 = int(std::lround(canvas->TexelOf({0.2f, 0.5f}).x));
    const int x2 = int(std::lround(canvas->TexelOf({0.35f, 0.5f}).x));
    // The two stamps lie about 13 texels apart with a radius of 2, so only a joined stroke can
    // fill the texels between them.
    canvas->PaintUV(brush, {0.1f, 0.5f});
    Step();
    canvas->PaintUV(brush, {0.2f, 0.5f});  // the next frame: joined
    EXPECT_EQ(paintedAcross(x0, x1), x1 - x0 + 1);
    Step(2);
    canvas->PaintUV(brush, {0.35f, 0.5f});  // a frame without a stamp between: a new stroke
    // Leaving out 3 texels at each end keeps the stamps themselves out of the count. The range
    // then holds x2 - x1 - 5 texels, and a smaller count proves a gap.
    EXPECT_LT(paintedAcross(x1 + 3, x2 - 3), x2 - x1 - 5);
    // A jump of over a quarter of the canvas is a seam, not a stroke.
    canvas->PaintUV(brush, {0.9f, 0.5f});
    // No frame passes before this stamp, so the distance alone, 0.55 of the width, must break the
    // stroke.
    const int x3 = int(std::lround(canvas->TexelOf({0.9f, 0.5f}).x));
    EXPECT_EQ(paintedAcross(x2 + 3, x3 - 3), 0);
}

TEST_F(PaintCanvasTest, AStampAtTheEdgeIsClippedAndOnlyTheChangedTexelsGoUp) {
    // Discards the changes pending from the setup, so the next call reports the corner stamp
    // alone.
    canvas->texture()->TakeChanged();
    const PaintBrush brush = Hard(6.0f);
    EXPECT_TRUE(canvas->PaintUV(brush, {0.0f, 0.0f}));  // on the lower-left corner
    EXPECT_TRUE(Painted(0, 0));
    EXPECT_TRUE(Painted(4, 0));
    EXPECT_FALSE(Painted(8, 8));
    TextureRect r = canvas->texture()->TakeChanged();
    EXPECT_EQ(std::tie(r.x, r.y), std::make_tuple(0, 0));
    // With the centre on the corner, a radius of 6 reaches texels 0 to 6 at most, hence 7.
    EXPECT_LE(r.width, 7);
    EXPECT_LE(r.height, 7);
    // Texture coordinates outside [0, 1) wrap onto the canvas; non-finite ones paint nothing.
    EXPECT_TRUE(canvas->PaintUV(brush, {1.5f, 2.5f}));
    const Vector2 t = canvas->TexelOf({0.5f, 0.5f});
    EXPECT_TRUE(Painted(int(std::lround(t.x)), int(std::lround(t.y))));
    canvas->EndStroke();
    EXPECT_FALSE(canvas->PaintUV(brush, {NAN, 0.5f}));
    PaintBrush none = brush;
    none.radius = 0;
    EXPECT_FALSE(canvas->PaintUV(none, {0.5f, 0.5f}));
}

TEST_F(PaintCanvasTest, BrushShapesCoverWhatTheyShould) {
    struct Case {
        const char* name;
        BrushShape shape;
        std::shared_ptr<const BrushMask> mask;
        bool rimHalfway;  // a texel halfway out from the centre covered fully
    } cases[] = {
        {"soft", BrushShape::RoundSoft, nullptr, false},
        {"hard", BrushShape::RoundHard, nullptr, true},
        {"star", BrushShape::Textured, BrushMask::Star(64), true},
        {"textured without a mask", BrushShape::Textured, nullptr, false},
    };
    const Vector2 c = canvas->TexelOf({0.5f, 0.5f});
    const int cx = int(std::lround(c.x)), cy = int(std::lround(c.y));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the previous shape, whose paint would otherwise pass for this one's.
        Restart();
        PaintBrush b;
        b.shape = k.shape;
        b.mask = k.mask;
        b.radius = 20.0f;
        b.color = Color::black();
        canvas->PaintUV(b, {0.5f, 0.5f});
        EXPECT_LT(Texel(cx, cy)[0], 5) << "the centre is covered";
        // About 10 texels out of 20: a hard edge is still at full cover there, a soft one has
        // already faded. A textured brush without a mask is expected to fade like the soft one.
        EXPECT_EQ(Texel(cx + 10, cy + 1)[0] < 5, k.rimHalfway);
        // Rounding moves the centre by half a texel at most, so this texel is at least 20.5 away,
        // outside the radius of 20.
        EXPECT_FALSE(Painted(cx + 21, cy)) << "nothing beyond the radius";
    }
}

}  // namespace
}  // namespace fb
