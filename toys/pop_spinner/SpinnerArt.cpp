#include "toys/pop_spinner/SpinnerArt.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Shapes2D.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_6::SpinnerArt {

namespace {

constexpr float kPi = Mathf::PI;

using IconPaint::Capsule;
using IconPaint::Circle;
using IconPaint::FillShape;
using IconPaint::RoundBox;

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// A glossy dome seen from the front: darker towards the lower right, a soft highlight up left.
Color DomeShade(Color base, Vector2 p, Vector2 c, float r) {
    Vector2 q = (p - c) * (1.0f / r);
    float light = 1.0f - 0.22f * Mathf::Clamp01((q.x - q.y) * 0.5f + 0.5f) * q.magnitude();
    float spot = Mathf::Clamp01(1.0f - (q - Vector2{-0.35f, 0.38f}).magnitude() / 0.45f);
    return Mix(Shade(base, light), Color::white(), spot * spot * 0.75f);
}

}  // namespace

const std::vector<Color>& Rainbow() {
    static const std::vector<Color> colors = {
        Color::Hex(0xFF9AAE), Color::Hex(0xFFB88C), Color::Hex(0xFFE08A), Color::Hex(0xB8EB94),
        Color::Hex(0x8FE0C8), Color::Hex(0x8CCBFF), Color::Hex(0xA9A8FF), Color::Hex(0xE0A6F5),
    };
    return colors;
}

std::shared_ptr<Texture> RainbowSwatch(int size) {
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "rainbow_swatch";
    const Vector2 c{0.5f, 0.5f};
    const auto& hues = Rainbow();
    FillShape(
        *t, [&](Vector2 p) { return Circle(p, c, 0.5f); },
        [&](Vector2 p) {
            // Clockwise from the top, as the cells run round the disc.
            float turn = std::atan2(p.x - c.x, p.y - c.y) / (2.0f * Mathf::PI);
            float at = (turn < 0 ? turn + 1.0f : turn) * static_cast<float>(hues.size());
            return hues[static_cast<size_t>(at) % hues.size()];
        });
    t->MarkChanged();
    return t;
}

Layout MakeLayout() {
    Layout l;
    // Six cells round the hub and twelve on the outer ring, staggered so no two line up.
    const float inner = 1.0f, outer = 1.78f;
    for (int i = 0; i < 6; ++i) {
        float a = kPi / 2 - i * kPi / 3;
        l.cells.push_back({inner * std::cos(a), inner * std::sin(a)});
        l.hue.push_back((i * 8) / 6);
    }
    for (int i = 0; i < 12; ++i) {
        float a = kPi / 2 - kPi / 12 - i * kPi / 6;
        l.cells.push_back({outer * std::cos(a), outer * std::sin(a)});
        l.hue.push_back((i * 8) / 12);
    }
    return l;
}

std::shared_ptr<Mesh> DiscMesh(const Layout& l) {
    ExtrudeDesc d;
    d.depth = l.discDepth;
    // Small: the bevel widens every hole on the caps, and the rings' holes sit close together.
    d.bevel = 0.025f;
    d.bevelSegments = 2;
    // Holes a hair wider than the cells so the domes never z-fight with the hole walls.
    d.holes = Shapes2D::CircleHoles(l.cells, l.cellRadius + 0.006f, 40);
    auto mesh = MeshGen::Extrude(Shapes2D::Circle(l.discRadius, 96), d);
    // Extrude lies in XZ facing +y; stand it up so its faces look along +-z (outline y -> world y).
    MeshGen::TransformMesh(*mesh, Matrix4x4::Rotate(Quaternion::Euler(-90, 0, 0)));
    return mesh;
}

std::shared_ptr<Mesh> CellMesh(const Layout& l) {
    DomeDesc d;
    d.radius = l.cellRadius;
    d.height = 0.24f;
    // The rim lies on the face round the hole, hiding its edge like a moulded cell.
    d.rimWidth = 0.05f;
    d.thickness = 0.04f;
    d.radialSegments = 28;
    d.rings = 7;
    auto mesh = MeshGen::Dome(d);
    // The dome grows along +y; turn it to grow along +z (the cell's forward axis) and lift its base
    // just above the front face. Mirrored through z = 0, the same cell sits on the back face.
    const float base = l.discDepth * 0.5f + 0.004f;
    MeshGen::TransformMesh(*mesh, Matrix4x4::TRS({0, 0, base}, Quaternion::Euler(90, 0, 0), Vector3::one()));
    return mesh;
}

std::shared_ptr<Mesh> HubMesh(const Layout& l) {
    auto mesh = MeshGen::UVSphere(l.hubRadius, 40, 20);
    // Flattened into a lens that stands out of both faces of the disc.
    MeshGen::TransformMesh(*mesh, Matrix4x4::Scale({1.0f, 1.0f, 0.62f}));
    return mesh;
}

std::shared_ptr<Texture> PaintHand(int size) {
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "hand";
    auto hand = [](Vector2 p) {
        float d = RoundBox(p, {0.53f, 0.37f}, {0.19f, 0.16f}, 0.09f);
        d = std::min(d, Capsule(p, {0.41f, 0.46f}, {0.41f, 0.87f}, 0.072f));
        d = std::min(d, Capsule(p, {0.56f, 0.47f}, {0.56f, 0.56f}, 0.068f));
        d = std::min(d, Capsule(p, {0.68f, 0.45f}, {0.68f, 0.52f}, 0.064f));
        d = std::min(d, Capsule(p, {0.78f, 0.41f}, {0.78f, 0.46f}, 0.055f));
        d = std::min(d, Capsule(p, {0.36f, 0.33f}, {0.24f, 0.47f}, 0.062f));
        return d;
    };
    const Color ink = Color::Hex(0x4A4E68), skin = Color::Hex(0xFFFFFF), cuff = Color::Hex(0x8CCBFF);
    // Soft shadow, outline, then the fill inset by the outline width.
    FillShape(
        *t,
        [&](Vector2 p) {
            return hand(p + Vector2{-0.025f, 0.03f}) - 0.02f;
        },
        [](Vector2) { return Color(0.1f, 0.12f, 0.25f, 0.22f); });
    FillShape(*t, hand, [&](Vector2) { return ink; });
    FillShape(
        *t, [&](Vector2 p) { return hand(p) + 0.022f; },
        [&](Vector2 p) { return Mix(skin, Color::Hex(0xE9ECF7), Mathf::Clamp01((0.6f - p.y) * 1.5f)); });
    // Crease lines between the folded fingers.
    for (float x : {0.625f, 0.735f})
        FillShape(
            *t,
            [x](Vector2 p) {
                return Capsule(p, {x, 0.44f}, {x, 0.5f}, 0.008f);
            },
            [&](Vector2) { return ink; });
    FillShape(
        *t,
        [](Vector2 p) {
            return RoundBox(p, {0.54f, 0.14f}, {0.17f, 0.075f}, 0.035f);
        },
        [&](Vector2) { return ink; });
    FillShape(
        *t,
        [](Vector2 p) {
            return RoundBox(p, {0.54f, 0.14f}, {0.17f, 0.075f}, 0.035f) + 0.02f;
        },
        [&](Vector2) { return cuff; });
    t->MarkChanged();
    return t;
}

std::shared_ptr<Texture> PaintIcon(int size, bool autoBadge) {
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = autoBadge ? "icon_pop_spinner_auto" : "icon_pop_spinner";
    const Color top = autoBadge ? Color::Hex(0xBDEFE0) : Color::Hex(0xD9CCFF);
    const Color bottom = autoBadge ? Color::Hex(0xFFF1C9) : Color::Hex(0xFFD6E8);
    FillShape(
        *t,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.18f);
        },
        [&](Vector2 p) { return Mix(bottom, top, p.y); });

    const Layout l = MakeLayout();
    const Vector2 c{0.5f, 0.49f};
    const float s = 0.41f / l.discRadius;
    FillShape(
        *t,
        [&](Vector2 p) {
            return Circle(p, c + Vector2{0.012f, -0.02f}, 0.41f);
        },
        [](Vector2) { return Color(0.25f, 0.2f, 0.45f, 0.18f); });
    FillShape(
        *t, [&](Vector2 p) { return Circle(p, c, 0.41f); },
        [&](Vector2 p) { return DomeShade(Color::Hex(0xFFF7FB), p, c, 0.41f * 2.5f); });
    for (size_t i = 0; i < l.cells.size(); ++i) {
        Vector2 cc = c + l.cells[i] * s;
        float r = l.cellRadius * s;
        Color base = Rainbow()[l.hue[i] % Rainbow().size()];
        FillShape(
            *t, [&](Vector2 p) { return Circle(p, cc, r * 1.12f); }, [&](Vector2) { return Shade(base, 0.82f); });
        FillShape(
            *t, [&](Vector2 p) { return Circle(p, cc, r); }, [&](Vector2 p) { return DomeShade(base, p, cc, r); });
    }
    const float hr = l.hubRadius * s;
    FillShape(
        *t, [&](Vector2 p) { return Circle(p, c, hr); },
        [&](Vector2 p) { return DomeShade(Color::Hex(0xFFE7A3), p, c, hr); });

    if (autoBadge) {
        // A turn-over arrow: three quarters of a ring with an arrow head, on a white badge.
        const Vector2 b{0.8f, 0.8f};
        const Color ink = Color::Hex(0x3FB58F);
        FillShape(
            *t, [&](Vector2 p) { return Circle(p, b, 0.15f); }, [](Vector2) { return Color::white(); });
        FillShape(
            *t,
            [&](Vector2 p) {
                Vector2 q = p - b;
                float ring = std::fabs(q.magnitude() - 0.085f) - 0.018f;
                // Cut the upper-right quarter out of the ring.
                float cut = std::min(q.x, q.y);
                return std::max(ring, cut);
            },
            [&](Vector2) { return ink; });
        FillShape(
            *t,
            [&](Vector2 p) {
                // Arrow head at the ring's end on the +x axis, pointing up.
                Vector2 q = p - (b + Vector2{0.085f, -0.005f});
                float d1 = Vector2::Dot(q, Vector2{0.894f, 0.447f}) - 0.02f;
                float d2 = Vector2::Dot(q, Vector2{-0.894f, 0.447f}) - 0.02f;
                float d3 = -q.y - 0.03f;
                return std::max(std::max(d1, d2), d3);
            },
            [&](Vector2) { return ink; });
    }
    t->MarkChanged();
    return t;
}

std::shared_ptr<Texture> PaintManualIcon(int size) { return PaintIcon(size, false); }
std::shared_ptr<Texture> PaintAutoIcon(int size) { return PaintIcon(size, true); }

}  // namespace fb::Game_6::SpinnerArt
