/*
 * Builds the toy's outlines, meshes, icon and click from numbers in code. An outline from Shapes
 * feeds both BlockCentres, which lays out the blocks, and PlateMesh, which enlarges it for the
 * plate, so the two follow the same shape when an outline is edited. PaintIcon draws the heart
 * from that same layout. Mesh sizes stay in shape units; the scene scales them.
 */
#include "toys/fill/FillArt.h"

#include <cmath>

#include "engine/audio/SynthKit.h"
#include "engine/render/gen/MeshGen.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_14::FillArt {

namespace {

constexpr float kPi = 3.14159265f;

using namespace SynthKit;

Outline House() {
    // A square body under a roof that overhangs it a little, with a chimney.
    Outline o = {{-0.13f, -0.16f}, {0.13f, -0.16f}, {0.13f, 0.02f},  {0.18f, 0.02f},  {0.1f, 0.1f},
                 {0.1f, 0.16f},    {0.05f, 0.16f},  {0.05f, 0.15f},  {0.0f, 0.2f},    {-0.18f, 0.02f},
                 {-0.13f, 0.02f}};
    return Shapes2D::RoundCorners(o, 0.012f, 3);
}

Outline Fish() {
    // An oval body facing left and a forked tail.
    Outline o;
    // The angle runs from 0.18 pi to 1.82 pi, leaving a gap round a = 0 on the left. The outline's
    // closing edge spans it as a blunt snout at x = -0.167, from y = -0.054 to 0.054.
    for (int i = 0; i <= 24; ++i) {
        float a = kPi * 0.18f + i * (2.0f * kPi * 0.82f) / 24.0f;
        o.push_back({-0.04f - 0.15f * std::cos(a), 0.1f * std::sin(a)});
    }
    const Vector2 tail[] = {{0.17f, 0.11f}, {0.13f, 0.0f}, {0.17f, -0.11f}};
    // Step 12 of 24 lands on a = pi, the body's rightmost point (0.11, 0), so the tail goes in
    // right after it at index 13. A different step count needs a different index.
    o.insert(o.begin() + 13, std::begin(tail), std::end(tail));
    return Shapes2D::Cleaned(Shapes2D::RoundCorners(Shapes2D::Cleaned(o), 0.01f, 3));
}

Outline LetterF() {
    Outline o = {{-0.1f, -0.18f}, {-0.03f, -0.18f}, {-0.03f, -0.02f}, {0.08f, -0.02f}, {0.08f, 0.04f},
                 {-0.03f, 0.04f}, {-0.03f, 0.12f},  {0.12f, 0.12f},   {0.12f, 0.18f},  {-0.1f, 0.18f}};
    return Shapes2D::RoundCorners(o, 0.01f, 3);
}

Buf Click(Rng& rng) {
    // A soft silicone block giving way: a short rounded 'tock' with a little air.
    Buf b(0.09, false);
    AddTone(b, {.amp = 1.0f, .freq = 620, .decay = 0.012f, .attack = 0.0007f, .glide = 1.35f, .glideTime = 0.004f});
    AddTone(b, {.amp = 0.35f, .freq = 1480, .decay = 0.006f, .attack = 0.0005f});
    AddTone(b, {.amp = 0.45f, .freq = 190, .decay = 0.02f, .attack = 0.0012f, .glide = 1.5f, .glideTime = 0.006f});
    AddBurst(b, rng, {.amp = 0.2f, .decay = 0.0016f, .center = 2600, .q = 1.1f});
    Saturate(b, 1.3f);
    FadeTail(b);
    return b;
}

}  // namespace

const std::vector<ShapeDef>& Shapes() {
    // Built once, on the first call, and kept for the rest of the run, so callers may hold
    // references into it. The heart has to stay first: PaintIcon takes it by index 0.
    static const std::vector<ShapeDef> shapes = {
        {"Heart", Shapes2D::Heart(0.38f), Color::Hex(0xFF5C8A), Color::Hex(0xFFE3EC)},
        {"Star", Shapes2D::Star(5, 0.21f, 0.1f, 0.012f), Color::Hex(0xFFC93C), Color::Hex(0xFFF3D1)},
        {"House", House(), Color::Hex(0x4FA8F0), Color::Hex(0xDDEFFF)},
        {"Fish", Fish(), Color::Hex(0xFF8A3D), Color::Hex(0xFFE6D4)},
        {"LetterF", LetterF(), Color::Hex(0x9B6BF2), Color::Hex(0xECE2FF)},
    };
    return shapes;
}

std::vector<Vector2> BlockCentres(const ShapeDef& shape) {
    // A pitch of 0.024 against a block of 0.0205 leaves 0.0035 between neighbours in a row.
    return Shapes2D::LayoutCells(shape.outline, kPitch, kBlock * 0.42f, CellGrid::Square);
}

std::shared_ptr<Mesh> BlockMesh() {
    auto mesh = MeshGen::RoundedBox({kBlock, kHeight, kBlock}, 0.0055f, 4);
    mesh->name = "FillBlock";
    return mesh;
}

std::shared_ptr<Mesh> PlateMesh(const ShapeDef& shape) {
    ExtrudeDesc d;
    d.depth = 0.008f;
    d.bevel = 0.003f;
    auto mesh = MeshGen::Extrude(Shapes2D::Transformed(shape.outline, {1.12f, 1.12f}, {0, 0}), d);
    // Moves the slab's middle to -0.0045 - 0.004 = -0.0085, which counts on the extrusion being
    // centred on y = 0. A pressed block, centred at -0.0112 and 0.014 high, then has its top at
    // -0.0042, 0.0003 above the plate.
    MeshGen::TransformMesh(*mesh, Matrix4x4::Translate({0, kPlateTop - d.depth * 0.5f, 0}));
    mesh->name = "FillPlate_" + shape.name;
    return mesh;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "icon_fill";
    IconPaint::Tile(*t, Color::Hex(0xFFD0DE), Color::Hex(0xFFE9F0));
    // The heart's blocks, in icon units (y up), the three lowest rows pressed.
    const ShapeDef& heart = Shapes()[0];
    // The heart was made with size 0.38 and should take up 0.68 of the icon, so one shape unit
    // becomes about 1.79 icon units.
    const float scale = 0.68f / 0.38f;
    for (Vector2 c : BlockCentres(heart)) {
        Vector2 at{0.5f + c.x * scale, 0.49f + c.y * scale};
        const float half = kBlock * scale * 0.5f;
        const bool pressed = c.y < -0.07f;
        IconPaint::FillShape(
            *t, [at, half](Vector2 p) { return IconPaint::RoundBox(p, at + Vector2{0.006f, -0.008f}, {half, half}, 0.012f); },
            [](Vector2) { return Color(0.55f, 0.1f, 0.25f, 0.3f); });
        const Color face = pressed ? Color::Hex(0xE0406E) : Color::Hex(0xFF6F98);
        // The highlight grows from nothing at the block's middle to 0.6 at its top edge; the clamp
        // to zero leaves the lower half in the plain face colour.
        IconPaint::FillShape(
            *t, [at, half](Vector2 p) { return IconPaint::RoundBox(p, at, {half, half}, 0.012f); },
            [face, at, half](Vector2 p) { return Color::Lerp(face, Color::Hex(0xFFC2D4), std::max(0.0f, (p.y - at.y) / half) * 0.6f); });
    }
    return t;
}

constinit const ClipDef kClick{"fill_click", "a soft silicone block pressed down: a short rounded 'tock'", Click};

}  // namespace fb::Game_14::FillArt
