/*
 * Draws the icon set from distance formulas and keeps it as sprites in one registry. Each shape
 * combines primitives such as boxes, capsules and arcs into a signed distance for a point, and
 * Bake samples a function at every texel to fill the alpha of a white texture. Get and Names call
 * Generate first, so the registry is filled on first use whichever call comes first.
 */
#include "engine/ui/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/log/Log.h"

namespace fb {

namespace {

// Shapes as signed distances in texels (negative inside), so edges get one texel of smooth
// coverage whatever the shape.
using Field = std::function<float(Vector2)>;

float Length(Vector2 v) { return v.magnitude(); }

float Circle(Vector2 p, Vector2 c, float r) { return Length(p - c) - r; }

// Measures to a box shrunk by radius, then takes radius off again, which rounds the corners. With
// half {34, 28} and radius 6, a point 39 right of the centre has q = {11, -22} and a distance of
// 11 - 6 = 5. The second term supplies the negative depth inside.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
    Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    // The nearest point on the segment, as a fraction from a to b. The floor on the divisor keeps
    // a == b from dividing by zero; the shape is then a circle.
    float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(Vector2::Dot(ba, ba), 1e-6f));
    return Length(pa - ba * h) - r;
}

// Works on squared distances and takes one root at the end. Needs at least one vertex and no two
// equal neighbours, as each edge divides by its squared length. Concave outlines such as the star
// work too.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
        d = std::min(d, Vector2::Dot(b, b));
        // Flips the sign for each edge crossed by a horizontal ray from p. One end of the height
        // test is inclusive and the other is not, so a vertex shared by two edges isn't counted
        // twice.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A stroke along a circular arc centred on angle `dir` (radians), spanning ±halfAngle, round caps.
float Arc(Vector2 p, Vector2 c, float r, float dir, float halfAngle, float thickness) {
    Vector2 q = p - c;
    float a = std::atan2(q.y, q.x) - dir;
    // Wraps the difference into ±pi. For dir = pi, a point at angle -3.04 gives -6.18, which wraps
    // to 0.10; unwrapped, it would fall outside the arc's span.
    a = std::atan2(std::sin(a), std::cos(a));
    if (std::fabs(a) <= halfAngle) return std::fabs(Length(q) - r) - thickness * 0.5f;
    Vector2 e1 = c + Vector2{std::cos(dir + halfAngle), std::sin(dir + halfAngle)} * r;
    Vector2 e2 = c + Vector2{std::cos(dir - halfAngle), std::sin(dir - halfAngle)} * r;
    return std::min(Length(p - e1), Length(p - e2)) - thickness * 0.5f;
}

float Union(float a, float b) { return std::min(a, b); }
// Inside a and outside b. The sign stays right for cuts and unions, but away from the edge the
// value may no longer be the exact distance.
float Subtract(float a, float b) { return std::max(a, -b); }

std::shared_ptr<Texture> Bake(const std::string& name, int size, const std::function<float(Vector2)>& alphaAt) {
    auto tex = std::make_shared<Texture>(size, size, Color(1, 1, 1, 0));
    tex->name = "ui-" + name;
    tex->filter = TextureFilter::Linear;
    tex->wrap = TextureWrap::Clamp;
    auto& px = tex->MutablePixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at texel centres. Only the alpha byte is written, because the texture starts
            // out white and fully transparent.
            float a = Mathf::Clamp01(alphaAt({x + 0.5f, y + 0.5f}));
            px[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> BakeShape(const std::string& name, const Field& f) {
    // Distance to coverage: -0.5 or less gives full alpha, 0 gives half, and 0.5 or more gives
    // none.
    return Bake(name, UiIcons::kIconSize, [&](Vector2 p) { return 0.5f - f(p); });
}

// The shapes below use literal coordinates on a 128-texel square, so changing kIconSize would not
// scale them.
constexpr float S = UiIcons::kIconSize;
const Vector2 kCentre{S * 0.5f, S * 0.5f};

float Home(Vector2 p) {
    // Grown by two texels so the roof's corners come out slightly round.
    float roof = Polygon(p, {{10, 60}, {64, 114}, {118, 60}}) - 2.0f;
    float body = Box(p, {64, 40}, {34, 28}, 6);
    float door = Box(p, {64, 24}, {11, 16}, 3);
    // The door reaches down to y = 8 and the body ends at 12, so the cut leaves the doorway open
    // at the bottom.
    return Subtract(Union(roof, body), door);
}

float Gear(Vector2 p) {
    Vector2 q = p - kCentre;
    float d = Circle(p, kCentre, 36);
    for (int k = 0; k < 8; ++k) {
        float a = k * Mathf::PI / 4;
        // Turns the point back by a instead of turning the tooth. The tooth spans 30 to 58 from
        // the centre, so it overlaps the disc of radius 36 and joins it without a gap.
        Vector2 r{q.x * std::cos(a) + q.y * std::sin(a), -q.x * std::sin(a) + q.y * std::cos(a)};
        d = Union(d, Box(r, {0, 44}, {10, 14}, 4));
    }
    return Subtract(d, Circle(p, kCentre, 15));
}

float Speaker(Vector2 p, float shift) {
    float body = Box(p, {30 + shift, 64}, {12, 17}, 3);
    float cone = Polygon(p, {{36 + shift, 47}, {62 + shift, 22}, {62 + shift, 106}, {36 + shift, 81}}) - 2.0f;
    return Union(body, cone);
}

float SpeakerOn(Vector2 p) {
    float d = Speaker(p, 0);
    d = Union(d, Arc(p, {62, 64}, 22, 0, 0.85f, 9));
    d = Union(d, Arc(p, {62, 64}, 42, 0, 0.85f, 9));
    return d;
}

float SpeakerOff(Vector2 p) {
    // The speaker moves 4 texels left to widen the space before the cross.
    float d = Speaker(p, -4);
    d = Union(d, Capsule(p, {78, 48}, {108, 80}, 5.5f));
    d = Union(d, Capsule(p, {78, 80}, {108, 48}, 5.5f));
    return d;
}

float Phone(Vector2 p) {
    // The absolute value turns the filled box into an outline 9 texels thick, centred on the box's
    // edge.
    float ring = std::fabs(Box(p, kCentre, {21, 37}, 9)) - 4.5f;
    float button = Box(p, {64, 36}, {5, 2.5f}, 2.5f);
    return Union(ring, button);
}

float VibrationOn(Vector2 p) {
    float d = Phone(p);
    for (float r : {35.0f, 49.0f}) {
        d = Union(d, Arc(p, kCentre, r, 0, 0.42f, 7.5f));
        d = Union(d, Arc(p, kCentre, r, Mathf::PI, 0.42f, 7.5f));
    }
    return d;
}

float VibrationOff(Vector2 p) {
    Vector2 a{22, 106}, b{106, 22};
    // The slash gets a clear gap around it so it reads against the phone outline.
    float d = Subtract(Phone(p), Capsule(p, a, b, 12));
    return Union(d, Capsule(p, a, b, 6));
}

float Star(Vector2 p) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = Mathf::PI * 0.5f + i * Mathf::PI / 5;
        // Outer and inner points alternate every 36 degrees, starting with an outer one straight
        // up.
        float r = i % 2 == 0 ? 54.0f : 22.0f;
        pts.push_back(Vector2{64, 60} + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return Polygon(p, pts) - 2.5f;
}

float Close(Vector2 p) { return Union(Capsule(p, {34, 34}, {94, 94}, 8.5f), Capsule(p, {34, 94}, {94, 34}, 8.5f)); }

float ArrowLeft(Vector2 p) {
    Vector2 tip{30, 64};
    float d = Capsule(p, tip, {100, 64}, 7.5f);
    d = Union(d, Capsule(p, tip, {60, 94}, 7.5f));
    return Union(d, Capsule(p, tip, {60, 34}, 7.5f));
}

float Camera(Vector2 p) {
    float body = Box(p, {64, 56}, {48, 32}, 10);
    float hump = Box(p, {64, 90}, {18, 10}, 4);
    float d = Union(body, hump);
    d = Subtract(d, Circle(p, {64, 56}, 21));
    // The lens disc must come after the cut of radius 21, which would otherwise remove it;
    // together they leave a ring-shaped gap.
    d = Union(d, Circle(p, {64, 56}, 12.5f));
    return Subtract(d, Circle(p, {96, 76}, 4));
}

// The transparent comparator lets Get search with a string_view without building a string.
std::map<std::string, Sprite, std::less<>>& Registry() {
    static std::map<std::string, Sprite, std::less<>> icons;
    return icons;
}

}  // namespace

void UiIcons::Generate() {
    auto& icons = Registry();
    if (!icons.empty()) return;
    auto add = [&](const std::string& name, const Field& f) { icons[name] = Sprite{BakeShape(name, f), {}, {}}; };
    add("home", Home);
    add("gear", Gear);
    add("speaker_on", SpeakerOn);
    add("speaker_off", SpeakerOff);
    add("vibration_on", VibrationOn);
    add("vibration_off", VibrationOff);
    add("star", Star);
    add("close", Close);
    add("arrow_left", ArrowLeft);
    add("arrow_right", [](Vector2 p) { return ArrowLeft({S - p.x, p.y}); });
    add("arrow_down", [](Vector2 p) {
        // Turn the left arrow a quarter about the centre so it points down.
        Vector2 q = p - kCentre;
        // The point {64, 30} has q = {0, -34} and samples {30, 64}, the left arrow's tip.
        return ArrowLeft(kCentre + Vector2{q.y, -q.x});
    });
    add("camera", Camera);
    add("circle", [](Vector2 p) { return Circle(p, kCentre, S * 0.5f - 1.0f); });

    // Nine-slice shapes: the border covers the rounded corners, the middle stretches.
    constexpr int kRound = 64;
    // The shape is inset by 1 and its corners have radius 24, so they end at 25, within the border
    // of 26. The middle 12 texels stretch.
    Sprite round{
        Bake("roundrect", kRound,
             [](Vector2 p) {
                 return 0.5f - Box(p, {kRound * 0.5f, kRound * 0.5f}, {kRound * 0.5f - 1, kRound * 0.5f - 1}, 24);
             }),
        {},
        {26, 26, 26, 26}};
    icons["roundrect"] = round;
    constexpr int kShadow = 96;
    Sprite shadow{Bake("shadow", kShadow,
                       [](Vector2 p) {
                           // Falls off smoothly over the border so a stretched shadow has no seams.
                           float d = Box(p, {kShadow * 0.5f, kShadow * 0.5f}, {14, 14}, 8);
                           float t = Mathf::Clamp01((d + 4.0f) / 32.0f);
                           // A smooth step from 0.9 down to 0: t = 0.5 gives 0.45. It reaches 0 at
                           // d = 28, which is 42 texels from the centre along an axis, before the
                           // texture ends at 48.
                           return (1.0f - t) * (1.0f - t) * (1.0f + 2.0f * t) * 0.9f;
                       }),
                  {},
                  {40, 40, 40, 40}};
    icons["shadow"] = shadow;
}

Sprite UiIcons::Get(std::string_view name) {
    Generate();
    auto& icons = Registry();
    auto it = icons.find(name);
    if (it != icons.end()) return it->second;
    static std::set<std::string, std::less<>> reported;
    // The insert succeeds only the first time a name is seen, so a caller asking every frame logs
    // one error per name.
    if (reported.insert(std::string(name)).second) {
        std::string known;
        for (auto& [n, s] : icons) known += (known.empty() ? "" : ", ") + n;
        Log::Error("UiIcons has no icon named \"" + std::string(name) + "\"; known icons: " + known + ".");
    }
    return {};
}

std::vector<std::string> UiIcons::Names() {
    Generate();
    std::vector<std::string> names;
    for (auto& [n, s] : Registry()) names.push_back(n);
    return names;
}

}  // namespace fb
