/*
 * Builds closed 2D outlines, measures and tidies them, places cells inside them and fills them
 * with triangles. Outlines close implicitly: the last point joins the first. The shape generators
 * send their points through RoundCorners, which relies on Cleaned for distinct points in
 * counter-clockwise order, both on the way in and on the way out. LayoutCells asks many point
 * queries of one outline, so it first builds an OutlineField, whose constructor sorts the edges
 * into a cell grid for distances and into horizontal bands for containment. Triangulate joins the
 * holes to the outer ring by bridges and then clips ears off the single ring that results.
 */
#include "engine/render/gen/Shapes2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace fb::Shapes2D {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Size of the outline, for tolerances that scale with it.
float Extent(const Outline& o) {
    Vector2 lo, hi;
    GetBounds(o, lo, hi);
    // The floor keeps tolerances above zero when all points coincide or the outline is empty.
    return std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
}

// Squared, so a search takes one root for its nearest edge (the root keeps the order, so that
// gives the same least distance).
float SegmentDistanceSquared(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Projects p onto the line and clamps to the ends; a segment of no length counts as the point
    // a instead of dividing by zero. For a = (0,0), b = (4,0), p = (6,1), t is 24/16 = 1.5,
    // clamped to 1, so the squared distance is 4 + 1 = 5.
    float t = len2 > 0.0f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return (a + ab * t - p).sqrMagnitude();
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) { return std::sqrt(SegmentDistanceSquared(p, a, b)); }

// Whether the edge from a to b crosses the ray from p towards +x (the even-odd test's step).
bool CrossesRay(Vector2 a, Vector2 b, Vector2 p) {
    // The strict comparison on both ends counts a vertex level with p once where the outline
    // passes through it. It also rejects level edges first, so the division never meets b.y ==
    // a.y.
    return (a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
}

}  // namespace

Outline Circle(float radius, int segments) {
    segments = std::max(3, segments);
    Outline o;
    o.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        // For a positive radius the points run counter-clockwise and stop one step short of the
        // first, which must not be repeated.
        float a = 2.0f * Mathf::PI * i / segments;
        o.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return o;
}

Outline RegularPolygon(int sides, float radius, float rotationDeg) {
    sides = std::max(3, sides);
    Outline o;
    o.reserve(sides);
    for (int i = 0; i < sides; ++i) {
        float a = rotationDeg * Mathf::Deg2Rad + 2.0f * Mathf::PI * i / sides;
        o.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return o;
}

Outline RoundedRect(float width, float height, float cornerRadius, int cornerSegments) {
    float hx = std::fabs(width) * 0.5f, hy = std::fabs(height) * 0.5f;
    // Counter-clockwise from the lower left; the absolute sizes above keep that order for negative
    // input.
    Outline rect{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    if (cornerRadius <= 0.0f) return rect;
    // A 4 x 2 rectangle with radius 5 gets radius 1: the arcs meet in the middle of the short
    // sides, and RoundCorners merges the points they share.
    return RoundCorners(rect, std::min(cornerRadius, std::min(hx, hy)), cornerSegments);
}

Outline Hexagon(float radius, float cornerRadius, int cornerSegments) {
    // The radius reaches to the corners. With no rotation two corners lie on the x axis, so the
    // top and bottom edges are level.
    Outline hex = RegularPolygon(6, radius, 0.0f);
    return cornerRadius > 0.0f ? RoundCorners(hex, cornerRadius, cornerSegments) : hex;
}

Outline Star(int points, float outerRadius, float innerRadius, float cornerRadius, int cornerSegments) {
    points = std::max(2, points);
    Outline o;
    o.reserve(points * 2);
    for (int i = 0; i < points * 2; ++i) {
        // Starts with an outer point straight up and alternates outer and inner; 5 points give 10
        // vertices 36 degrees apart.
        float a = Mathf::PI * 0.5f + Mathf::PI * i / points;
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        o.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return cornerRadius > 0.0f ? RoundCorners(o, cornerRadius, cornerSegments) : o;
}

Outline Heart(float size, int segments) {
    // A square standing on a corner with a half disc on each upper side: a clean notch and tip
    // (unlike the usual parametric heart, whose cusp is too sharp to bevel), both then rounded.
    segments = std::max(16, segments);
    int arcSteps = std::max(4, segments / 2);
    const float s = 1.0f / std::sqrt(2.0f);
    // The square has side 1, so each half disc has radius 0.5. At left and right the circle's
    // tangent continues the lower side, which makes that joint smooth.
    Vector2 bottom{0, 0}, right{s, s}, top{0, 2 * s}, left{-s, s};
    Outline o;
    o.push_back(bottom);
    auto halfDisc = [&](Vector2 from, Vector2 to) {
        Vector2 c = (from + to) * 0.5f;
        Vector2 d = from - c;
        float r = d.magnitude(), a0 = std::atan2(d.y, d.x);
        // Stops before `to`, because the next half disc starts there; the last end point, left, is
        // added by hand after both calls.
        for (int k = 0; k < arcSteps; ++k) {
            float a = a0 + Mathf::PI * k / arcSteps;  // counter-clockwise, bulging outwards
            o.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
        }
    };
    halfDisc(right, top);
    halfDisc(top, left);
    o.push_back(left);
    // Rounded at unit scale, before resizing, so the notch and tip keep the same proportions at
    // every size.
    o = RoundCorners(o, 0.12f, 5);
    Vector2 lo, hi;
    GetBounds(o, lo, hi);
    // The longer side of the bounding box becomes `size`, and the box's centre, not the tip, ends
    // up on the origin.
    float scale = size / std::max(hi.x - lo.x, hi.y - lo.y);
    Vector2 centre = (lo + hi) * 0.5f;
    for (Vector2& p : o) p = (p - centre) * scale;
    return Cleaned(o);
}

Outline Flower(int petals, float radius, float petalDepth, int segmentsPerPetal) {
    petals = std::max(3, petals);
    segmentsPerPetal = std::max(4, segmentsPerPetal);
    // The notches lie at radius * (1 - petalDepth), so the upper limit leaves them at 5% of the
    // radius and the petals never meet at the centre.
    petalDepth = Mathf::Clamp(petalDepth, 0.01f, 0.95f);
    int n = petals * segmentsPerPetal;
    Outline o;
    o.reserve(n);
    // Start on a notch so every notch is sampled exactly (they are the sharp points).
    float start = Mathf::PI * 0.5f + Mathf::PI / petals;
    for (int i = 0; i < n; ++i) {
        float a = start + 2.0f * Mathf::PI * i / n;
        // Each petal advances the phase by half a turn of the cosine, and the absolute value makes
        // every lobe point outwards. With 5 petals the start is 90 + 36 = 126 degrees, where the
        // phase is 90 degrees and the radius is smallest; a petal tip points straight up.
        float phase = (a - Mathf::PI * 0.5f) * petals * 0.5f;
        float r = radius * (1.0f - petalDepth + petalDepth * std::fabs(std::cos(phase)));
        o.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return o;
}

Outline RoundCorners(const Outline& input, float radius, int segments) {
    // Cleaning first removes zero-length edges, which the divisions by l1 and l2 depend on, and
    // makes the ring counter-clockwise, so that a left turn below means a convex corner.
    Outline src = Cleaned(input);
    size_t n = src.size();
    if (n < 3 || radius <= 0.0f) return src;
    segments = std::max(1, segments);
    Outline o;
    o.reserve(n * (segments + 1));
    for (size_t i = 0; i < n; ++i) {
        Vector2 p0 = src[(i + n - 1) % n], p1 = src[i], p2 = src[(i + 1) % n];
        Vector2 e1 = p1 - p0, e2 = p2 - p1;
        float l1 = e1.magnitude(), l2 = e2.magnitude();
        Vector2 d1 = e1 / l1, d2 = e2 / l2;
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // hence the clamp.
        float turn = std::acos(Mathf::Clamp(Vector2::Dot(d1, d2), -1.0f, 1.0f));
        // Nearly straight corners would divide by a tangent close to 0, and full reversals have a
        // tangent without bound, so both keep their point as it is.
        if (turn < 1e-3f || turn > Mathf::PI - 1e-3f) {
            o.push_back(p1);
            continue;
        }
        // Tangent length along each edge; at most half an edge so neighbouring arcs never cross.
        float tanHalf = std::tan(turn * 0.5f);
        float t = std::min(radius * tanHalf, 0.5f * std::min(l1, l2));
        // When the edges are too short, the radius shrinks with the tangent length. A right-angle
        // turn with radius 0.3 between edges 0.4 long gets t = 0.2 and r = 0.2.
        float r = t / tanHalf;
        Vector2 a = p1 - d1 * t;
        float side = Cross(d1, d2) > 0.0f ? 1.0f : -1.0f;  // left turn: convex corner
        Vector2 leftNormal{-d1.y, d1.x};
        // The centre lies left of the edge at a convex corner and right of it at a reflex one; the
        // same sign sets the sweep direction below.
        Vector2 c = a + leftNormal * (r * side);
        Vector2 ca = a - c;
        float a0 = std::atan2(ca.y, ca.x);
        // Both tangent points are included, so a corner yields segments + 1 points.
        for (int k = 0; k <= segments; ++k) {
            float ang = a0 + side * turn * k / segments;
            o.push_back(c + Vector2{std::cos(ang), std::sin(ang)} * r);
        }
    }
    // Arcs that each use half of a shared edge end on the same point; this pass removes the
    // repeat.
    return Cleaned(o);
}

// Shoelace sum, positive for counter-clockwise rings. It adds up in double because the terms of a
// small shape far from the origin are large and nearly cancel.
float SignedArea(const Outline& o) {
    double a = 0.0;
    for (size_t i = 0, n = o.size(); i < n; ++i) {
        const Vector2& p = o[i];
        const Vector2& q = o[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}

// Even-odd test: each edge crossed by the ray towards +x flips the answer. For an empty outline n
// - 1 wraps round, but the loop never runs and the result is false.
bool Contains(const Outline& o, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, n = o.size(), j = n - 1; i < n; j = i++)
        if (CrossesRay(o[i], o[j], p)) inside = !inside;
    return inside;
}

// The distance is unsigned, the same inside and outside; an empty outline gives the largest float.
float DistanceToEdge(const Outline& o, Vector2 p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0, n = o.size(); i < n; ++i) best = std::min(best, SegmentDistance(p, o[i], o[(i + 1) % n]));
    return best;
}

void GetBounds(const Outline& o, Vector2& lo, Vector2& hi) {
    if (o.empty()) {
        lo = hi = Vector2::zero();
        return;
    }
    lo = hi = o[0];
    for (const Vector2& p : o) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
}

// Drops repeated and collinear points and returns the ring counter-clockwise. Input below 3 points
// comes back untouched, and a ring with no area can shrink below 3, so callers have to check the
// size.
Outline Cleaned(const Outline& input) {
    Outline o = input;
    if (o.size() < 3) return o;
    float tol = Extent(o) * 1e-6f;
    bool changed = true;
    // Removing a point gives its neighbours a new edge, which may make them removable too, so
    // passes repeat until one changes nothing.
    while (changed && o.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < o.size() && o.size() >= 3; ++i) {
            size_t n = o.size();
            Vector2 a = o[(i + n - 1) % n], b = o[i], c = o[(i + 1) % n];
            Vector2 ab = b - a, bc = c - b;
            bool duplicate = ab.magnitude() <= tol;
            // Straight through (or a zero-width spike back): the point adds nothing.
            bool straight = std::fabs(Cross(ab, bc)) <= 1e-6f * ab.magnitude() * bc.magnitude();
            if (duplicate || straight) {
                o.erase(o.begin() + static_cast<long>(i));
                changed = true;
                // Looks at the same position again, now holding the next point. At 0 the unsigned
                // index wraps and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    if (SignedArea(o) < 0.0f) std::reverse(o.begin(), o.end());
    return o;
}

Outline Transformed(const Outline& o, Vector2 scale, Vector2 offset) {
    Outline r;
    r.reserve(o.size());
    for (const Vector2& p : o) r.push_back({p.x * scale.x + offset.x, p.y * scale.y + offset.y});
    if (scale.x * scale.y < 0.0f) std::reverse(r.begin(), r.end());  // a mirror would flip the turn
    return r;
}

// Tries the grid in four positions, shifted by half a step along x, y or both, and keeps the one
// that fits the most cells. A tie keeps the earlier position, so the centred grid wins when
// nothing beats it.
std::vector<Vector2> LayoutCells(const Outline& outline, float spacing, float clearance, CellGrid grid) {
    std::vector<Vector2> best;
    if (outline.size() < 3 || spacing <= 0.0f) {
        Log::Warning("LayoutCells: needs an outline of 3 or more points and a spacing above 0");
        return best;
    }
    Vector2 lo, hi;
    GetBounds(outline, lo, hi);
    const OutlineField field(outline);
    Vector2 centre = (lo + hi) * 0.5f;
    // Hex neighbours in adjacent rows are half a spacing apart in x and 0.866 in y, which makes
    // their distance exactly one spacing.
    float rowStep = grid == CellGrid::Hex ? spacing * std::sqrt(3.0f) * 0.5f : spacing;
    // The extra row and column cover the half-step shifts, so no position leaves a strip of the
    // bounds untried.
    int rowsHalf = static_cast<int>(std::ceil((hi.y - lo.y) * 0.5f / rowStep)) + 1;
    int colsHalf = static_cast<int>(std::ceil((hi.x - lo.x) * 0.5f / spacing)) + 1;
    for (int phase = 0; phase < 4; ++phase) {
        float ox = (phase & 1) ? spacing * 0.5f : 0.0f;
        float oy = (phase & 2) ? rowStep * 0.5f : 0.0f;
        std::vector<Vector2> cells;
        // Cells come out row by row from the top, left to right within a row.
        for (int j = rowsHalf; j >= -rowsHalf; --j) {
            float y = centre.y + oy + j * rowStep;
            float shift = (grid == CellGrid::Hex && (j & 1)) ? spacing * 0.5f : 0.0f;
            for (int i = -colsHalf; i <= colsHalf; ++i) {
                Vector2 p{centre.x + ox + shift + i * spacing, y};
                // The distance is capped at the clearance, so a point far from any edge returns
                // exactly the clearance; the comparison must therefore accept equality.
                if (field.Contains(p) && field.Distance(p, clearance) >= clearance) cells.push_back(p);
            }
        }
        if (cells.size() > best.size()) best = std::move(cells);
    }
    return best;
}

std::vector<Outline> CircleHoles(const std::vector<Vector2>& centres, float radius, int segments) {
    std::vector<Outline> holes;
    holes.reserve(centres.size());
    Outline unit = Circle(radius, segments);
    for (Vector2 c : centres) {
        Outline h;
        h.reserve(unit.size());
        for (auto it = unit.rbegin(); it != unit.rend(); ++it) h.push_back(*it + c);  // clockwise
        holes.push_back(std::move(h));
    }
    return holes;
}

// Returns counter-clockwise triangles as indices into the outer points followed by the points of
// every hole in the given order.
std::vector<uint32_t> Triangulate(const Outline& outer, const std::vector<Outline>& holes) {
    std::vector<uint32_t> tris;
    std::vector<Vector2> pts(outer.begin(), outer.end());
    if (outer.size() < 3) return tris;
    const float scale = Extent(outer);
    // Compared with cross products, which are areas, so it scales with the square of the size.
    const float eps = scale * scale * 1e-12f;

    std::vector<uint32_t> poly(outer.size());
    for (uint32_t i = 0; i < poly.size(); ++i) poly[i] = i;
    // Only the index order is reversed; the points stay put so the returned indices still match
    // the caller's.
    if (SignedArea(outer) < 0.0f) std::reverse(poly.begin(), poly.end());

    struct Hole {
        std::vector<uint32_t> idx;
        uint32_t rightmost = 0;  // position in idx
    };
    std::vector<Hole> hs;
    for (const Outline& h : holes) {
        uint32_t base = static_cast<uint32_t>(pts.size());
        // Added before the size check, so a skipped hole still takes up its indices and later
        // holes keep the right ones.
        pts.insert(pts.end(), h.begin(), h.end());
        if (h.size() < 3) continue;
        Hole hole;
        for (uint32_t k = 0; k < h.size(); ++k) hole.idx.push_back(base + k);
        if (SignedArea(h) > 0.0f) std::reverse(hole.idx.begin(), hole.idx.end());  // holes run clockwise
        for (uint32_t k = 1; k < hole.idx.size(); ++k)
            if (pts[hole.idx[k]].x > pts[hole.idx[hole.rightmost]].x) hole.rightmost = k;
        hs.push_back(std::move(hole));
    }
    // Rightmost holes first: their bridges run to the outer boundary without crossing later ones.
    std::sort(hs.begin(), hs.end(), [&](const Hole& a, const Hole& b) {
        return pts[a.idx[a.rightmost]].x > pts[b.idx[b.rightmost]].x;
    });

    auto P = [&](uint32_t i) { return pts[i]; };
    for (const Hole& h : hs) {
        Vector2 m = P(h.idx[h.rightmost]);
        size_t n = poly.size();
        float bestX = std::numeric_limits<float>::max();
        long edge = -1;
        for (size_t i = 0; i < n; ++i) {
            Vector2 a = P(poly[i]), b = P(poly[(i + 1) % n]);
            // A level edge would divide by zero below; its neighbours share its end points, so the
            // ray still finds them.
            if (a.y == b.y) continue;
            if ((a.y <= m.y && b.y >= m.y) || (b.y <= m.y && a.y >= m.y)) {
                float x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x >= m.x && x < bestX) {
                    bestX = x;
                    edge = static_cast<long>(i);
                }
            }
        }
        if (edge < 0) {
            Log::Warning("Triangulate: a hole lies outside the outline and was left out");
            continue;
        }
        Vector2 hit{bestX, m.y};
        size_t ea = static_cast<size_t>(edge), eb = (ea + 1) % n;
        // Takes the end of the hit edge further along +x as the first bridge candidate.
        size_t pick = P(poly[ea]).x > P(poly[eb]).x ? ea : eb;
        // A vertex inside the triangle (m, hit, candidate) would block the bridge; the one at the
        // smallest angle from the ray is visible from m.
        Vector2 c = P(poly[pick]);
        float bestAngle = std::numeric_limits<float>::max(), bestDist = bestAngle;
        size_t blocker = pick;
        for (size_t i = 0; i < n; ++i) {
            Vector2 v = P(poly[i]);
            if (v == c || v.x < m.x) continue;
            float d1 = Cross(hit - m, v - m), d2 = Cross(c - hit, v - hit), d3 = Cross(m - c, v - c);
            bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            // Mixed signs mean v lies outside the triangle. Points on its border pass, since a
            // bridge touching a vertex is blocked as well.
            if (neg && pos) continue;
            float ang = std::atan2(std::fabs(v.y - m.y), v.x - m.x);
            float dist = (v - m).sqrMagnitude();
            // Equal angles go to the nearer vertex, otherwise the bridge would run straight
            // through it.
            if (ang < bestAngle - 1e-6f || (std::fabs(ang - bestAngle) <= 1e-6f && dist < bestDist)) {
                bestAngle = ang;
                bestDist = dist;
                blocker = i;
            }
        }
        pick = blocker;
        // Earlier bridges repeat vertices; take the copy whose corner opens towards m.
        uint32_t target = poly[pick];
        for (size_t i = 0; i < n; ++i) {
            if (!(P(poly[i]) == P(target))) continue;
            Vector2 a = P(poly[(i + n - 1) % n]), p = P(poly[i]), b = P(poly[(i + 1) % n]);
            bool convex = Cross(p - a, b - p) >= 0.0f;
            bool l1 = Cross(p - a, m - a) > 0.0f, l2 = Cross(b - p, m - p) > 0.0f;
            // Inside a convex corner m must lie left of both edges; a reflex corner opens more
            // than half a turn, so left of either is enough.
            if (convex ? (l1 && l2) : (l1 || l2)) {
                pick = i;
                break;
            }
        }
        std::vector<uint32_t> merged;
        merged.reserve(n + h.idx.size() + 2);
        merged.insert(merged.end(), poly.begin(), poly.begin() + static_cast<long>(pick) + 1);
        // The `<=` repeats the hole's first vertex, and the picked vertex follows again, so the
        // ring walks the bridge out and back. An outer ring of 4 with a hole of 8 becomes 4 + 8 +
        // 2 = 14 entries.
        for (size_t k = 0; k <= h.idx.size(); ++k) merged.push_back(h.idx[(h.rightmost + k) % h.idx.size()]);
        merged.push_back(poly[pick]);
        merged.insert(merged.end(), poly.begin() + static_cast<long>(pick) + 1, poly.end());
        poly = std::move(merged);
    }

    // Ear clipping over a linked ring.
    size_t n = poly.size();
    std::vector<uint32_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = static_cast<uint32_t>((i + n - 1) % n);
        next[i] = static_cast<uint32_t>((i + 1) % n);
    }
    // A ring of n vertices gives at most n - 2 triangles; the outer ring has at least 3, so this
    // cannot underflow.
    tris.reserve((n - 2) * 3);
    auto at = [&](uint32_t node) { return P(poly[node]); };
    auto convexArea = [&](uint32_t node) {
        return Cross(at(node) - at(prev[node]), at(next[node]) - at(node));
    };
    // A uniform grid over the points, so an ear test only looks at the vertices near its triangle
    // (sheets with dozens of holes have thousands of vertices).
    Vector2 glo = at(0), ghi = at(0);
    for (uint32_t i = 0; i < n; ++i) {
        Vector2 p = at(i);
        glo = {std::min(glo.x, p.x), std::min(glo.y, p.y)};
        ghi = {std::max(ghi.x, p.x), std::max(ghi.y, p.y)};
    }
    // About two vertices per cell: 800 vertices give a 20 x 20 grid.
    const int cells = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(n) * 0.5f)));
    Vector2 span{std::max(ghi.x - glo.x, 1e-12f), std::max(ghi.y - glo.y, 1e-12f)};
    auto cellOf = [&](float v, float lo, float size) {
        // The largest coordinate would land one past the last cell; the clamp brings it back.
        return Mathf::Clamp(static_cast<int>((v - lo) / size * cells), 0, cells - 1);
    };
    std::vector<std::vector<uint32_t>> grid(static_cast<size_t>(cells) * cells);
    for (uint32_t i = 0; i < n; ++i)
        grid[static_cast<size_t>(cellOf(at(i).y, glo.y, span.y)) * cells + cellOf(at(i).x, glo.x, span.x)].push_back(i);
    std::vector<char> removed(n, 0);
    auto isEar = [&](uint32_t node) {
        Vector2 a = at(prev[node]), b = at(node), c = at(next[node]);
        // Reflex and flat corners are never ears.
        if (convexArea(node) <= eps) return false;
        int x0 = cellOf(std::min({a.x, b.x, c.x}), glo.x, span.x), x1 = cellOf(std::max({a.x, b.x, c.x}), glo.x, span.x);
        int y0 = cellOf(std::min({a.y, b.y, c.y}), glo.y, span.y), y1 = cellOf(std::max({a.y, b.y, c.y}), glo.y, span.y);
        for (int gy = y0; gy <= y1; ++gy)
            for (int gx = x0; gx <= x1; ++gx)
                for (uint32_t j : grid[static_cast<size_t>(gy) * cells + gx]) {
                    // The grid is not updated as ears are cut, so clipped vertices are skipped by
                    // their flag.
                    if (removed[j] || j == node || j == prev[node] || j == next[node]) continue;
                    Vector2 v = at(j);
                    // Bridges put several nodes at the same position; without this a twin of a
                    // corner would count as inside and block the ear.
                    if (v == a || v == b || v == c) continue;
                    if (Cross(b - a, v - a) >= 0 && Cross(c - b, v - b) >= 0 && Cross(a - c, v - c) >= 0) return false;
                }
        return true;
    };
    // The removed node keeps its own links, so the callers can still step on through next[node].
    auto removeNode = [&](uint32_t node) {
        next[prev[node]] = next[node];
        prev[next[node]] = prev[node];
        removed[node] = 1;
    };
    size_t remaining = n;
    uint32_t cur = 0;
    size_t stall = 0;
    bool forced = false;
    while (remaining > 3) {
        if (isEar(cur)) {
            tris.insert(tris.end(), {poly[prev[cur]], poly[cur], poly[next[cur]]});
            removeNode(cur);
            cur = next[cur];
            --remaining;
            stall = 0;
            continue;
        }
        cur = next[cur];
        // `stall` counts the nodes tried since the last cut; reaching `remaining` means the whole
        // ring was tried in vain.
        if (++stall < remaining) continue;
        // A full round without an ear: drop a flat vertex if there is one (it spans no area),
        // otherwise clip the most convex corner so the fill still completes.
        uint32_t bestNode = cur;
        float bestArea = -std::numeric_limits<float>::max();
        uint32_t node = cur;
        bool dropped = false;
        for (size_t k = 0; k < remaining; ++k, node = next[node]) {
            float a = convexArea(node);
            if (std::fabs(a) <= eps) {
                removeNode(node);
                cur = next[node];
                --remaining;
                dropped = true;
                break;
            }
            if (a > bestArea) {
                bestArea = a;
                bestNode = node;
            }
        }
        if (!dropped) {
            forced = true;
            tris.insert(tris.end(), {poly[prev[bestNode]], poly[bestNode], poly[next[bestNode]]});
            removeNode(bestNode);
            cur = next[bestNode];
            --remaining;
        }
        stall = 0;
    }
    if (remaining == 3 && convexArea(cur) > eps) tris.insert(tris.end(), {poly[prev[cur]], poly[cur], poly[next[cur]]});
    if (forced) Log::Warning("Triangulate: the outline crosses itself; its fill may overlap");
    return tris;
}

}  // namespace fb::Shapes2D

namespace fb {

// Collects the edges of all rings, sizes the grid and bands from them and fills both lookup
// tables. Queries only read these afterwards. Without edges the tables stay unbuilt, which is why
// the public queries test for that first.
OutlineField::OutlineField(const Outline& outer, const std::vector<Outline>& holes) {
    auto addRing = [&](const Outline& ring) {
        for (size_t i = 0, n = ring.size(); i < n; ++i) edges_.push_back({ring[i], ring[(i + 1) % n]});
    };
    addRing(outer);
    for (const Outline& h : holes) addRing(h);
    if (edges_.empty()) return;

    lo_ = hi_ = edges_[0].a;
    float perimeter = 0.0f;
    for (const Edge& e : edges_) {
        lo_ = {std::min(lo_.x, e.a.x), std::min(lo_.y, e.a.y)};
        hi_ = {std::max(hi_.x, e.a.x), std::max(hi_.y, e.a.y)};
        perimeter += (e.b - e.a).magnitude();
    }
    const float w = hi_.x - lo_.x, h = hi_.y - lo_.y, n = static_cast<float>(edges_.size());
    // Cells about as long as the mean edge hold a few edges each; no more cells than four per
    // edge, so outlines with long straight runs keep a small grid.
    cell_ = std::max(perimeter / n, std::sqrt(w * h / (4.0f * n)));
    // Reached when all points coincide; the negated test also catches NaN.
    if (!(cell_ > 0.0f)) cell_ = 1.0f;
    inverseCell_ = 1.0f / cell_;
    columns_ = std::clamp(static_cast<int>(w * inverseCell_) + 1, 1, 4096);
    rows_ = std::clamp(static_cast<int>(h * inverseCell_) + 1, 1, 4096);
    // Containment looks at the edges of one band; thin bands hold little more than the edges
    // that cross them.
    inverseBand_ = inverseCell_ * 4.0f;
    bands_ = std::clamp(static_cast<int>(h * inverseBand_) + 1, 1, 16384);
    // Rounding in a distance or a query's bounds stays far below this margin, so an edge that
    // could be nearest is always in a cell the query looks at.
    float size = std::max({std::fabs(lo_.x), std::fabs(lo_.y), std::fabs(hi_.x), std::fabs(hi_.y), w, h});
    // The smallest normal float keeps the margin above zero even for a single point at the origin.
    pad_ = 1e-5f * size + std::numeric_limits<float>::min();

    // Both tables in two passes: count per bucket, then fill (offsets are the running counts).
    auto build = [&](size_t buckets, std::vector<uint32_t>& start, std::vector<uint32_t>& items, auto&& forEachBucket) {
        // Bucket b owns items[start[b]] up to start[b + 1]. Counts of 2, 0 and 3 give the offsets
        // 0, 2, 2, 5.
        start.assign(buckets + 1, 0);
        for (uint32_t k = 0; k < edges_.size(); ++k) forEachBucket(k, [&](size_t b) { ++start[b + 1]; });
        for (size_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
        items.resize(start[buckets]);
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (uint32_t k = 0; k < edges_.size(); ++k) forEachBucket(k, [&](size_t b) { items[next[b]++] = k; });
    };
    build(static_cast<size_t>(columns_) * rows_, cellStart_, cellEdges_, [&](uint32_t k, auto&& add) {
        const Edge& e = edges_[k];
        // An edge is listed in every cell its padded bounding box touches, so a long diagonal
        // appears more often than needed; repeats cannot change a minimum.
        int c0 = Column(std::min(e.a.x, e.b.x) - pad_), c1 = Column(std::max(e.a.x, e.b.x) + pad_);
        int r0 = Row(std::min(e.a.y, e.b.y) - pad_), r1 = Row(std::max(e.a.y, e.b.y) + pad_);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) add(static_cast<size_t>(r) * columns_ + c);
    });
    // The ray test only ever counts an edge whose y range holds the point's y (never a level one),
    // and Band is monotonic, so the point's band lists every edge it could count.
    build(static_cast<size_t>(bands_), bandStart_, bandEdges_, [&](uint32_t k, auto&& add) {
        const Edge& e = edges_[k];
        if (e.a.y == e.b.y) return;
        // An edge appears once per band, which the parity count needs: a second entry would cancel
        // the first.
        for (int b = Band(std::min(e.a.y, e.b.y)), b1 = Band(std::max(e.a.y, e.b.y)); b <= b1; ++b) add(static_cast<size_t>(b));
    });
}

int OutlineField::Column(float x) const {
    float f = (x - lo_.x) * inverseCell_;
    // Limits are tested before the cast, since converting a float outside int's range is
    // undefined. Points outside the bounds use the border cells, and NaN goes to 0.
    if (!(f > 0.0f)) return 0;
    return f >= static_cast<float>(columns_) ? columns_ - 1 : static_cast<int>(f);
}

int OutlineField::Row(float y) const {
    float f = (y - lo_.y) * inverseCell_;
    if (!(f > 0.0f)) return 0;
    return f >= static_cast<float>(rows_) ? rows_ - 1 : static_cast<int>(f);
}

int OutlineField::Band(float y) const {
    float f = (y - lo_.y) * inverseBand_;
    if (!(f > 0.0f)) return 0;
    return f >= static_cast<float>(bands_) ? bands_ - 1 : static_cast<int>(f);
}

// Searches the cells touched by the square of half-width `reach` around p. Gives infinity if they
// hold no edge, and may return more than `reach`, when a farther edge could still be nearer; the
// caller has to check.
float OutlineField::Nearest(Vector2 p, float reach) const {
    // Widened by the rounding margin, and by what rounding in the query's own sums may cost.
    float r = reach + pad_ + 1e-5f * (std::fabs(p.x) + std::fabs(p.y) + reach);
    int c0 = Column(p.x - r), c1 = Column(p.x + r), r0 = Row(p.y - r), r1 = Row(p.y + r);
    float best = std::numeric_limits<float>::infinity();
    for (int row = r0; row <= r1; ++row)
        for (int c = c0; c <= c1; ++c) {
            size_t cell = static_cast<size_t>(row) * columns_ + c;
            for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                const Edge& e = edges_[cellEdges_[i]];
                best = std::min(best, Shapes2D::SegmentDistanceSquared(p, e.a, e.b));
            }
        }
    return std::sqrt(best);
}

// Distance to the nearest edge, capped at maxDistance, which is also the answer without edges or
// with a cap of 0 or less.
float OutlineField::Distance(Vector2 p, float maxDistance) const {
    if (edges_.empty() || !(maxDistance > 0.0f)) return maxDistance;
    // Widen the searched square until it holds an edge nearer than its half-width (then no edge
    // outside it can be nearer), it reaches the cap, or it covers every cell.
    float gx = std::max({lo_.x - p.x, p.x - hi_.x, 0.0f}), gy = std::max({lo_.y - p.y, p.y - hi_.y, 0.0f});
    // Starts with the gap between p and the bounds plus one cell, so a distant point does not
    // begin with empty searches.
    float reach = std::min(maxDistance, std::sqrt(gx * gx + gy * gy) + cell_);
    for (;;) {
        float best = Nearest(p, reach);
        if (best < reach) return best;
        if (reach >= maxDistance) return maxDistance;
        // The square covers the whole bounds, so every edge was examined and the result is exact,
        // even beyond `reach`.
        if (p.x - reach <= lo_.x && p.x + reach >= hi_.x && p.y - reach <= lo_.y && p.y + reach >= hi_.y)
            return std::min(best, maxDistance);
        // Doubling keeps the rounds few: a first reach of 0.2 with a cap of 1 goes 0.2, 0.4, 0.8,
        // 1.
        reach = std::min(maxDistance, reach * 2.0f);
    }
}

bool OutlineField::Contains(Vector2 p) const {
    if (edges_.empty()) return false;
    bool inside = false;
    // A point above or below the bounds falls into a border band, where no edge spans its y, so it
    // comes out as outside.
    size_t band = static_cast<size_t>(Band(p.y));
    for (uint32_t i = bandStart_[band]; i < bandStart_[band + 1]; ++i) {
        const Edge& e = edges_[bandEdges_[i]];
        if (Shapes2D::CrossesRay(e.b, e.a, p)) inside = !inside;  // the order Shapes2D::Contains pairs them in
    }
    return inside;
}

}  // namespace fb
