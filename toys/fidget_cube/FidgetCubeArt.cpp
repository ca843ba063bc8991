/*
 * Builds the meshes, icon and sounds of a cube with a different control on each of its six faces.
 * Round parts come from generators that work about +y, and FaceOut turns them to stand along +z;
 * boxes are built in the face's own axes. Sizes here must agree with the colliders, pivots and
 * travel set in FidgetCubeScene.cpp. Sounds are mixed from bursts and tones, then saturated;
 * one-shots end in a fade, while loops are made to join their own start.
 */
#include "toys/fidget_cube/FidgetCubeArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/Shapes2D.h"
#include "toys/kit/IconPaint.h"

namespace fb::Game_22::FidgetCubeArt {

namespace {

constexpr float kPi = 3.14159265f;

// The generators build about +y (lathes, domes, slabs); the controls stand out along +z.
std::shared_ptr<Mesh> FaceOut(std::shared_ptr<Mesh> mesh, const char* name, float lift = 0.0f) {
    // The rotation applies first and carries +y onto +z, so lift moves the part along the face
    // normal. The mesh is changed in place: pass a fresh one, since a second pass would turn it
    // again.
    MeshGen::TransformMesh(*mesh, Matrix4x4::Translate({0, 0, lift}) * Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0)));
    mesh->RecalculateBounds();
    mesh->name = name;
    return mesh;
}

// Keeps the colour in the vertices, so differently coloured parts can be combined into one mesh
// under a single white material.
std::shared_ptr<Mesh> Coloured(std::shared_ptr<Mesh> mesh, Color c) {
    MeshGen::ApplyVertexColor(*mesh, c);
    return mesh;
}

Outline GearOutline(int teeth, float outer, float inner) {
    // Trapezoid teeth: the flank leans in so neighbouring teeth leave a rounded valley.
    Outline o;
    const float step = 2.0f * kPi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const float a = i * step;
        // Angle and radius of a tooth's four corners. With 14 teeth a step is about 25.7 degrees:
        // the tip spans 18 to 48 percent of it, and from 66 percent on it is valley floor.
        const float pts[4][2] = {
            {a, inner}, {a + step * 0.18f, outer}, {a + step * 0.48f, outer}, {a + step * 0.66f, inner}};
        for (const auto& p : pts) o.push_back({p[1] * std::cos(p[0]), p[1] * std::sin(p[0])});
    }
    return Shapes2D::RoundCorners(o, 0.018f, 2);
}

}  // namespace

// ---- Models ----

std::shared_ptr<Mesh> BodyMesh() {
    // The 0.42 edge radius is repeated as a literal in PanelMesh; change both together so the
    // panel still fits the flat area.
    auto mesh = MeshGen::RoundedBox({kCubeSize, kCubeSize, kCubeSize}, 0.42f, 7);
    mesh->name = "FidgetCubeBody";
    return mesh;
}

std::shared_ptr<Mesh> PanelMesh() {
    // Inside the flat part of a face (the rounded edges take 0.42 either side), its top at z = 0.
    const float w = kCubeSize - 2.0f * 0.42f - 0.06f;
    // w comes to 3.2 - 0.84 - 0.06 = 2.3. The box is twice the panel's thickness, so after the
    // shift it spans z -0.16 to 0: the lower half is buried in the body and 0.08 shows.
    auto mesh = MeshGen::RoundedBox({w, w, 2.0f * kPanelThickness}, kPanelThickness, 4);
    MeshGen::TransformMesh(*mesh, Matrix4x4::Translate({0, 0, -kPanelThickness}));
    mesh->RecalculateBounds();
    mesh->name = "FacePanel";
    return mesh;
}

std::shared_ptr<Mesh> JoystickCollarMesh() {
    // Points are radius and height. Starting and ending on the axis closes the solid; the dish
    // bottoms out at 0.035, where the stick is planted.
    const Vector2 profile[] = {{0.0f, 0.0f},  {0.5f, 0.0f},  {0.54f, 0.04f}, {0.53f, 0.1f}, {0.47f, 0.14f},
                               {0.4f, 0.13f}, {0.3f, 0.07f}, {0.14f, 0.04f}, {0.0f, 0.035f}};
    return FaceOut(MeshGen::Lathe(profile, 40, false), "JoystickCollar");
}

// The shaft's foot is at the origin, so rotating the object leans the stick about its base.
std::shared_ptr<Mesh> JoystickStickMesh() {
    // Shaft, a flare under the cap, the cap with a shallow thumb dish on top.
    const Vector2 profile[] = {{0.0f, 0.0f},   {0.1f, 0.0f},   {0.1f, 0.3f},   {0.16f, 0.38f},
                               {0.3f, 0.44f},  {0.35f, 0.5f},  {0.35f, 0.58f}, {0.31f, 0.64f},
                               {0.22f, 0.66f}, {0.1f, 0.635f}, {0.0f, 0.63f}};
    return FaceOut(MeshGen::Lathe(profile, 40, false), "JoystickStick");
}

std::shared_ptr<Mesh> StudMesh() {
    DomeDesc d;
    d.radius = 0.085f;
    d.height = 0.05f;
    d.rimWidth = 0.0f;
    d.thickness = 0.0f;
    d.radialSegments = 16;
    d.rings = 4;
    return FaceOut(MeshGen::Dome(d), "Stud");
}

std::shared_ptr<Mesh> GearWheelMesh(Color wheel, Color hub) {
    ExtrudeDesc slab;
    slab.depth = 0.22f;
    slab.bevel = 0.022f;
    slab.bevelSegments = 3;
    // Five windows round the hub show the wheel's turn at a glance.
    std::vector<Vector2> windows;
    // Each window spans radii 0.37 to 0.67, clear of the hub at 0.26 and the tooth valleys at
    // 0.78.
    for (int i = 0; i < 5; ++i) {
        const float a = i * 2.0f * kPi / 5.0f + 0.3f;
        windows.push_back({0.52f * std::cos(a), 0.52f * std::sin(a)});
    }
    slab.holes = Shapes2D::CircleHoles(windows, 0.15f, 28);
    auto body =
        Coloured(FaceOut(MeshGen::Extrude(GearOutline(14, kGearRadius, 0.78f), slab), "GearSlab", 0.11f), wheel);
    auto cap = Coloured(FaceOut(MeshGen::Cylinder(0.26f, 0.14f, 32), "GearHub", 0.25f), hub);
    auto knob = Coloured(FaceOut(MeshGen::UVSphere(0.13f, 20, 10), "GearKnob"), hub);
    // Scaling applies first, flattening the sphere about its own centre without shrinking the 0.32
    // lift. Its lower half is hidden in the hub.
    MeshGen::TransformMesh(*knob, Matrix4x4::Translate({0, 0, 0.32f}) * Matrix4x4::Scale({1, 1, 0.55f}));
    auto mesh = MeshGen::Combine({{body}, {cap}, {knob}});
    mesh->name = "GearWheel";
    return mesh;
}

std::shared_ptr<Mesh> SwitchSlotMesh() {
    auto mesh = MeshGen::RoundedBox({0.4f, 0.78f, 0.1f}, 0.05f, 4);
    mesh->name = "SwitchSlot";
    return mesh;
}

// The foot starts 0.02 below the pivot. At the scene's 28 degree tilt its raised edge reaches
// about 0.048 above the face, just under the slot plate's top at 0.05.
std::shared_ptr<Mesh> SwitchLeverMesh() {
    // A bat-handle toggle: a slim stem widening into a rounded grip.
    const Vector2 profile[] = {{0.0f, -0.02f}, {0.075f, -0.02f}, {0.08f, 0.28f}, {0.125f, 0.36f},
                               {0.14f, 0.45f}, {0.12f, 0.52f},   {0.06f, 0.55f}, {0.0f, 0.555f}};
    return FaceOut(MeshGen::Lathe(profile, 28, false), "SwitchLever");
}

std::shared_ptr<Mesh> SliderTrackMesh() {
    // The length is 2 * 0.78 + 0.6 = 2.16. At an end stop the 0.5 wide knob reaches 1.03, inside
    // the track's end at 1.08.
    auto mesh = MeshGen::RoundedBox({2.0f * kSliderTravel + 0.6f, 0.34f, 0.1f}, 0.05f, 4);
    mesh->name = "SliderTrack";
    return mesh;
}

std::shared_ptr<Mesh> SliderKnobMesh() {
    std::vector<MeshPart> parts;
    parts.push_back({MeshGen::RoundedBox({0.5f, 0.56f, 0.28f}, 0.1f, 4), Matrix4x4::Translate({0, 0, 0.14f})});
    // Three grip ridges across the top.
    for (int i = -1; i <= 1; ++i)
        parts.push_back(
            {MeshGen::RoundedBox({0.07f, 0.46f, 0.08f}, 0.035f, 3), Matrix4x4::Translate({0.12f * i, 0, 0.29f})});
    auto mesh = MeshGen::Combine(parts);
    mesh->name = "SliderKnob";
    return mesh;
}

// The lift is just under the tube radius, so the ring dips slightly into the panel. Its inner
// edge, 0.315, clears the cap's 0.28 dome.
std::shared_ptr<Mesh> ButtonRingMesh() { return FaceOut(MeshGen::Torus(0.37f, 0.055f, 40, 12), "ButtonRing", 0.05f); }

std::shared_ptr<Mesh> ButtonCapMesh() {
    DomeDesc d;
    d.radius = 0.28f;
    d.height = 0.13f;
    d.rimWidth = 0.02f;
    d.thickness = 0.05f;
    d.radialSegments = 36;
    d.rings = 8;
    // The 0.06 lift is baked into the vertices, so the press clip can use local position zero as
    // the rest pose.
    return FaceOut(MeshGen::Dome(d), "ButtonCap", 0.06f);
}

std::shared_ptr<Mesh> PadMesh(Color inner, Color outer) {
    DomeDesc d;
    d.radius = 0.66f;
    d.height = 0.12f;
    d.rimWidth = 0.06f;
    d.thickness = 0.05f;
    d.radialSegments = 48;
    d.rings = 12;
    // FaceOut has to run before the colouring, which measures radius in x and y: that is the face
    // plane only after the turn.
    auto mesh = FaceOut(MeshGen::Dome(d), "VibrationPad", 0.05f);
    // Soft rings moulded into the cushion, like ripples of its hum.
    MeshGen::ApplyVertexColor(*mesh, [&](Vector3 p, Vector3) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        // Rings repeat every 0.16. At r = 0 the blend is 0.8 towards outer; at r = 0.08 it drops
        // to 0.024, almost pure inner. The r * 0.3 term favours outer near the rim.
        const float ring = 0.5f + 0.5f * std::cos(r * 2.0f * kPi / 0.16f);
        return Color::Lerp(inner, outer, Mathf::Clamp01(ring * 0.8f + r * 0.3f));
    });
    return mesh;
}

// ---- Icon ----

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "icon_fidget_cube";
    t->wrap = TextureWrap::Clamp;
    using namespace IconPaint;
    const float s = static_cast<float>(size);
    FillShape(
        *t,
        [](Vector2 p) {
            return RoundBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.18f);
        },
        [](Vector2 p) { return Color::Lerp(Color::Hex(0xFFE1EE), Color::Hex(0xD9CCFF), p.y); });
    // The cube seen corner-on: top, left and right faces round the near corner c.
    const Vector2 c{0.5f, 0.45f};
    // e is the drawn edge length, and k scales the controls with it: 0.37 / 0.3 is about 1.23.
    const float e = 0.37f, k = e / 0.3f;
    const Vector2 up{0, e}, left{-e * 0.87f, e * 0.5f}, right{e * 0.87f, e * 0.5f};
    // FillOutline is given pixels while FillShape works in 0 to 1 coordinates, so face corners are
    // scaled here.
    auto px = [&](Vector2 p) { return Vector2{p.x * s, p.y * s}; };
    auto face = [&](Vector2 o, Vector2 a, Vector2 b, Color col) {
        FillOutline(*t, Outline{px(o), px(o + a), px(o + a + b), px(o + b)}, col);
    };
    face(c - up, left, up, Color::Hex(0x9FE3C8));   // left face, mint
    face(c - up, up, right, Color::Hex(0xA9CFFF));  // right face, sky
    face(c, left, right, Color::Hex(0xFFD9A0));     // top face, peach
    // Controls: a joystick on the right, a gear on the left, two buttons on top.
    const Vector2 rightMid = c - up * 0.5f + right * 0.5f, leftMid = c - up * 0.5f + left * 0.5f;
    FillShape(
        *t, [&](Vector2 p) { return Circle(p, rightMid, 0.075f * k); }, [](Vector2) { return Color::Hex(0x5B6B8C); });
    FillShape(
        *t,
        [&](Vector2 p) {
            return Circle(p, rightMid + Vector2{0.02f, 0.035f} * k, 0.06f * k);
        },
        [](Vector2) { return Color::Hex(0xFF7A6B); });
    FillShape(
        *t,
        [&](Vector2 p) {
            const Vector2 d = p - leftMid;
            const float a = std::atan2(d.y, d.x);
            // The radius varies with angle to give twelve teeth. Tripling and clamping the cosine
            // flattens tips and valleys: a tooth is full from 1/6 up and gone below -1/6.
            return Circle(p, leftMid, (0.08f + 0.012f * Mathf::Clamp01(std::cos(a * 12.0f) * 3.0f + 0.5f)) * k);
        },
        [](Vector2) { return Color::Hex(0xFFFFFF); });
    FillShape(
        *t, [&](Vector2 p) { return Circle(p, leftMid, 0.03f * k); }, [](Vector2) { return Color::Hex(0x7FC8AE); });
    const Vector2 topMid = c + (left + right) * 0.5f;
    for (float k : {-0.3f, 0.3f}) {
        const Vector2 b = topMid + (right - left) * k;
        FillShape(
            *t,
            [&](Vector2 p) {
                return RoundBox(p, b, Vector2{0.045f, 0.028f} * k, 0.026f * k);
            },
            [](Vector2) { return Color::Hex(0xFF8FB4); });
    }
    t->MarkChanged();
    return t;
}

// ---- Sounds ----

namespace {

using namespace SynthKit;

// A small plastic toggle going over centre: the latch tick, the lever striking its stop.
Buf Toggle(Rng& rng, float pitch, float level) {
    Buf b(0.1, false);
    // level scales only the two latch layers; the 880 Hz body and the strike 11 ms later keep
    // their strength. pitch moves every layer: at 0.82, 5200 becomes 4264.
    AddBurst(b, rng, {.amp = 1.0f * level, .decay = 0.0009f, .center = 5200 * pitch, .q = 1.4f});
    AddTone(b, {.amp = 0.55f * level, .freq = 2600 * pitch, .decay = 0.004f, .attack = 0.0003f});
    AddTone(b,
            {.amp = 0.5f, .freq = 880 * pitch, .decay = 0.011f, .attack = 0.0006f, .glide = 1.3f, .glideTime = 0.003f});
    AddBurst(b, rng, {.start = 0.011, .amp = 0.55f, .decay = 0.0012f, .center = 3700 * pitch, .q = 1.1f});
    AddTone(b, {.start = 0.011, .amp = 0.3f, .freq = 1900 * pitch, .decay = 0.005f, .attack = 0.0003f});
    Saturate(b, 1.3f);
    RemoveDc(b);
    // The fade comes last, so no later step can lift the clip's end off silence and leave a click.
    FadeTail(b);
    return b;
}

Buf SliderSnap(Rng& rng) {
    Buf b(0.17, false);
    // The knob's run along the groove, then the detent catching it.
    AddBurst(b, rng, {.amp = 0.28f, .decay = 0.025f, .attack = 0.03f, .center = 2300, .q = 0.9f, .sweep = 1.5f});
    AddBurst(b, rng, {.start = 0.055, .amp = 0.9f, .decay = 0.001f, .center = 4300, .q = 1.3f});
    AddTone(b, {.start = 0.055, .amp = 0.45f, .freq = 1800, .decay = 0.005f, .attack = 0.0003f});
    AddTone(b, {.start = 0.055, .amp = 0.5f, .freq = 520, .decay = 0.014f, .attack = 0.0008f, .glide = 1.3f});
    Saturate(b, 1.2f);
    RemoveDc(b);
    FadeTail(b, 0.02);
    return b;
}

Buf ButtonClickClack(Rng& rng) {
    Buf b(0.13, false);
    // Down: the dome snapping under the cap; up: the cap coming back against its ring.
    AddBurst(b, rng, {.amp = 0.9f, .decay = 0.0012f, .center = 3600, .q = 1.2f});
    AddTone(b, {.amp = 0.5f, .freq = 1500, .decay = 0.005f, .attack = 0.0004f});
    AddTone(b, {.amp = 0.6f, .freq = 420, .decay = 0.012f, .attack = 0.0008f, .glide = 1.4f, .glideTime = 0.004f});
    // The clack at 58 ms follows the scene's press clip, which starts the cap back at 50 ms. Both
    // begin on the same press, so retime them together.
    AddBurst(b, rng, {.start = 0.058, .amp = 0.55f, .decay = 0.001f, .center = 3000, .q = 1.1f});
    AddTone(b, {.start = 0.058, .amp = 0.35f, .freq = 1250, .decay = 0.004f, .attack = 0.0004f});
    AddTone(b, {.start = 0.058, .amp = 0.3f, .freq = 520, .decay = 0.008f, .attack = 0.0008f});
    Saturate(b, 1.25f);
    RemoveDc(b);
    FadeTail(b);
    return b;
}

Buf JoystickThock(Rng& rng) {
    Buf b(0.15, false);
    AddTone(b, {.amp = 1.0f, .freq = 250, .decay = 0.022f, .attack = 0.0012f, .glide = 1.6f, .glideTime = 0.006f});
    AddTone(b, {.amp = 0.3f, .freq = 690, .decay = 0.008f, .attack = 0.0008f});
    AddBurst(b, rng, {.amp = 0.45f, .decay = 0.006f, .attack = 0.0005f, .center = 900, .q = 0.8f, .kind = Burst::Low});
    AddBurst(b, rng, {.amp = 0.22f, .decay = 0.0008f, .center = 4200, .q = 1.3f});
    Saturate(b, 1.5f);
    RemoveDc(b);
    FadeTail(b, 0.02);
    return b;
}

Buf GearRatchetLoop(Rng& rng) {
    // Twelve pawl clicks in 0.6 s (20 a second), each a little different; they sit between the
    // loop's ends so the join falls in the quiet between two clicks.
    const double L = 0.6, X = 0.08;
    constexpr int kClicks = 12;
    Buf clicks(L, false);
    for (int k = 0; k < kClicks; ++k) {
        // The half-step offset puts clicks at 0.025, 0.075 and so on to 0.575 s, so the gap across
        // the join is also 0.05 s.
        const double at = (k + 0.5) * L / kClicks;
        // Alternating strong and weak clicks needs an even kClicks: the last is weak and the first
        // strong, so the pattern carries on over the join.
        const float level = k % 2 ? 0.8f : 1.0f;
        AddBurst(clicks, rng,
                 {.start = at, .amp = level, .decay = 0.0014f, .center = rng.Range(3100, 3700), .q = 1.3f});
        AddTone(clicks,
                {.start = at, .amp = 0.4f * level, .freq = rng.Range(2050, 2250), .decay = 0.003f, .attack = 0.0003f});
        AddTone(clicks, {.start = at, .amp = 0.25f, .freq = 760, .decay = 0.006f, .attack = 0.0006f});
    }
    // Noise does not repeat, so it is made X longer than the loop and FoldLoop uses that extra
    // 0.08 s to hide the join.
    Buf whirr(L + X, false);
    Svf f;
    for (int i = 0; i < whirr.size(); ++i) whirr.l[i] = 0.06f * f.Run(rng.Noise(), 1300, 0.8f).bp;
    FoldLoop(whirr, X);
    clicks.Add(whirr);
    // No tail fade here, because it would be heard as a dip on each pass of the loop.
    Saturate(clicks, 1.2f);
    return clicks;
}

Buf PadBuzzLoop(Rng& rng) {
    const double L = 1.0, X = 0.1;
    // A small motor under a rubber cushion: 120 Hz with a 30 Hz flutter, both whole cycles in 1 s.
    Wavetable motor(Harmonics(120, 4000, 1.35f, 0.6f), rng), beat(Harmonics(121, 3000, 1.6f, 0.8f), rng);
    Buf tonal(L, false);
    for (int i = 0; i < tonal.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const float flutter = static_cast<float>(1.0 + 0.2 * std::sin(kTwoPi * 30.0 * t));
        // The two tables are 1 Hz apart, so they beat once a second, exactly one loop. A 0.5 s
        // loop would stop the 121 Hz table at 60.5 cycles and break the join.
        tonal.l[i] = flutter * (0.7f * motor.At(Cycles(120.0, i)) + 0.3f * beat.At(Cycles(121.0, i)));
    }
    Buf noise(L + X, false);
    Svf f;
    for (int i = 0; i < noise.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // The hiss pulses at the motor's 120 Hz. The extra 0.1 s holds 12 whole pulses, so the
        // folded part stays in step.
        const float pulse = static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 120.0 * t));
        noise.l[i] = 0.1f * pulse * f.Run(rng.Noise(), 1800, 1.0f).bp;
    }
    FoldLoop(noise, X);
    tonal.Add(noise);
    Saturate(tonal, 1.3f);
    return tonal;
}

}  // namespace

// These constants hold builder functions rather than samples, and constinit fixes them before any
// dynamic initialisation, so nothing is synthesised at program start.
constinit const ClipDef kSwitchOn{"fidget_switch_on", "toggle snapping on: bright latch tick and the lever on its stop",
                                  [](Rng& r) { return Toggle(r, 1.0f, 1.0f); }};
constinit const ClipDef kSwitchOff{"fidget_switch_off", "toggle snapping back: the same double tick, lower and softer",
                                   [](Rng& r) { return Toggle(r, 0.82f, 0.8f); }};
constinit const ClipDef kSliderSnap{"fidget_slider_snap", "slider knob running along its groove into a detent click",
                                    SliderSnap};
constinit const ClipDef kButtonClick{"fidget_button_click", "button pressed and let go: tactile click, lighter clack",
                                     ButtonClickClack};
constinit const ClipDef kJoystickTick{"fidget_joystick_tick", "joystick springing back to centre: soft rubbery thock",
                                      JoystickThock};
constinit const ClipDef kGearRatchetLoop{"fidget_gear_ratchet_loop",
                                         "gear turning: pawl clicks 20 a second over a light whirr (0.6 s loop)",
                                         GearRatchetLoop};
constinit const ClipDef kPadBuzzLoop{"fidget_pad_buzz_loop",
                                     "vibration pad: soft low motor buzz with a flutter (1 s loop)", PadBuzzLoop};

}  // namespace fb::Game_22::FidgetCubeArt
