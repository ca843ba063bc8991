#include "kits/slice/CapTriangulator.h"

#include <algorithm>
#include <cmath>

namespace fb {
namespace {

double Cross(CapPoint o, CapPoint a, CapPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool Same(CapPoint a, CapPoint b) { return a.x == b.x && a.y == b.y; }

double SignedArea(std::span<const CapPoint> p, uint32_t begin, uint32_t end) {
    double a = 0;
    for (uint32_t i = begin; i < end; ++i) {
        CapPoint q = p[i], r = p[i + 1 < end ? i + 1 : begin];
        a += q.x * r.y - r.x * q.y;
    }
    return 0.5 * a;
}

// Even-odd crossing test of a point against a loop.
bool InsideLoop(std::span<const CapPoint> p, uint32_t begin, uint32_t end, CapPoint q) {
    bool in = false;
    for (uint32_t i = begin, j = end - 1; i < end; j = i++) {
        CapPoint a = p[i], b = p[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// The side rule both point-in-triangle tests share: the point is inside, or on an edge or a
// corner, unless an edge seen from it turns against the normal. side(a, b) is (a - p) x (b - p)
// taken along the normal.
template <class Point, class Side>
bool InsideBySides(Point t0, Point t1, Point t2, Side side) {
    return !(side(t0, t1) < 0) && !(side(t1, t2) < 0) && !(side(t2, t0) < 0);
}

}  // namespace

bool IsPointInsideTriangle(Vector3 point, Vector3 t0, Vector3 t1, Vector3 t2, Vector3 n) {
    if (Vector3::Cross(t1 - t0, t2 - t0) == Vector3::zero()) return false;
    return InsideBySides(t0, t1, t2,
                         [&](Vector3 a, Vector3 b) { return Vector3::Dot(Vector3::Cross(a - point, b - point), n); });
}

bool IsPointInsideTriangle(Vector3 point, Vector3 t0, Vector3 t1, Vector3 t2) {
    return IsPointInsideTriangle(point, t0, t1, t2, Vector3::Cross(t1 - t0, t2 - t0));
}

bool IsPointInsideTriangle2D(CapPoint p, CapPoint a, CapPoint b, CapPoint c) {
    // Seen along the triangle's own normal (its signed area), so either winding works; exact
    // zero marks the degenerate triangle, as the points are in double precision.
    const double area = Cross(a, b, c);
    if (area == 0.0) return false;
    return InsideBySides(a, b, c, [&](CapPoint u, CapPoint v) { return Cross(p, u, v) * area; });
}

void CapTriangulator::Triangulate(std::span<const CapPoint> points, std::span<const uint32_t> loopStart,
                                  std::vector<uint32_t>& out) {
    if (loopStart.size() < 2) return;
    const size_t loops = loopStart.size() - 1;
    area_.assign(loops, 0.0);
    size_t largest = 0;
    for (size_t l = 0; l < loops; ++l) {
        area_[l] = loopStart[l + 1] - loopStart[l] >= 3 ? SignedArea(points, loopStart[l], loopStart[l + 1]) : 0.0;
        if (std::fabs(area_[l]) > std::fabs(area_[largest])) largest = l;
    }
    const double sign = area_[largest] < 0 ? -1.0 : 1.0;
    // Each hole belongs to the smallest outer loop around its first point; a hole outside every
    // outer loop (only from an open surface) is filled on its own.
    owner_.assign(loops, -1);
    for (size_t h = 0; h < loops; ++h) {
        if (area_[h] * sign > 0 || loopStart[h + 1] - loopStart[h] < 3) continue;
        double best = 0;
        for (size_t o = 0; o < loops; ++o) {
            if (area_[o] * sign <= 0 || loopStart[o + 1] - loopStart[o] < 3) continue;
            double a = std::fabs(area_[o]);
            if (owner_[h] >= 0 && a >= best) continue;
            // A hole may touch its outer loop at a point; any of its corners strictly inside will do.
            bool inside = false;
            for (uint32_t i = loopStart[h]; i < loopStart[h + 1] && !inside; ++i)
                inside = InsideLoop(points, loopStart[o], loopStart[o + 1], points[i]);
            if (inside) {
                owner_[h] = static_cast<int32_t>(o);
                best = a;
            }
        }
    }
    for (size_t o = 0; o < loops; ++o) {
        const uint32_t count = loopStart[o + 1] - loopStart[o];
        if (count < 3) continue;
        bool outer = area_[o] * sign > 0;
        if (!outer && owner_[o] >= 0) continue;
        polygon_.clear();
        for (uint32_t i = loopStart[o]; i < loopStart[o + 1]; ++i) polygon_.push_back(i);
        if (outer) {
            // Holes nearest the right go in first, so a later bridge never crosses an earlier one.
            holes_.clear();
            for (size_t h = 0; h < loops; ++h)
                if (owner_[h] == static_cast<int32_t>(o)) holes_.push_back(static_cast<uint32_t>(h));
            auto maxX = [&](uint32_t h) {
                double m = -INFINITY;
                for (uint32_t i = loopStart[h]; i < loopStart[h + 1]; ++i) m = std::max(m, points[i].x);
                return m;
            };
            std::sort(holes_.begin(), holes_.end(), [&](uint32_t a, uint32_t b) { return maxX(a) > maxX(b); });
            for (uint32_t h : holes_) Bridge(points, polygon_, loopStart[h], loopStart[h + 1], sign);
        }
        ClipEars(points, polygon_, outer ? sign : -sign, out);
    }
}

// Joins a hole to the polygon through a pair of opposite edges from the hole's rightmost point M
// to a polygon vertex it sees: along the ray from M to +x, the nearest polygon edge, then the
// vertex of that edge or a reflex vertex in the way that lies closest in angle to the ray.
void CapTriangulator::Bridge(std::span<const CapPoint> points, std::vector<uint32_t>& polygon, uint32_t holeBegin,
                             uint32_t holeEnd, double sign) {
    uint32_t m = holeBegin;
    for (uint32_t i = holeBegin; i < holeEnd; ++i)
        if (points[i].x > points[m].x || (points[i].x == points[m].x && points[i].y < points[m].y)) m = i;
    const CapPoint M = points[m];
    const size_t n = polygon.size();
    double bestX = INFINITY;
    size_t bestEdge = n;
    for (size_t i = 0; i < n; ++i) {
        CapPoint a = points[polygon[i]], b = points[polygon[(i + 1) % n]];
        if ((a.y > M.y) == (b.y > M.y) && a.y != M.y && b.y != M.y) continue;
        double x;
        if (a.y == b.y)
            x = std::max(std::min(a.x, b.x), M.x);
        else
            x = a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x >= M.x && x < bestX) {
            bestX = x;
            bestEdge = i;
        }
    }
    size_t at;  // index into polygon of the vertex the bridge reaches
    if (bestEdge == n) {
        // Nothing to the right (the hole is not inside after all): the nearest vertex still keeps
        // the fill closed.
        at = 0;
        double bd = INFINITY;
        for (size_t i = 0; i < n; ++i) {
            CapPoint p = points[polygon[i]];
            double d = (p.x - M.x) * (p.x - M.x) + (p.y - M.y) * (p.y - M.y);
            if (d < bd) bd = d, at = i;
        }
    } else {
        size_t ia = bestEdge, ib = (bestEdge + 1) % n;
        CapPoint a = points[polygon[ia]], b = points[polygon[ib]];
        at = a.x > b.x ? ia : ib;
        if (a.y == M.y && a.x == bestX)
            at = ia;
        else if (b.y == M.y && b.x == bestX)
            at = ib;
        else {
            CapPoint I{bestX, M.y}, P = points[polygon[at]];
            double bestTan = INFINITY, bestD = INFINITY;
            for (size_t i = 0; i < n; ++i) {
                CapPoint q = points[polygon[i]];
                if (i == at || Same(q, P)) continue;
                CapPoint pr = points[polygon[(i + n - 1) % n]], nx = points[polygon[(i + 1) % n]];
                if (sign * Cross(pr, q, nx) > 0) continue;  // only reflex vertices can hide P
                if (!IsPointInsideTriangle2D(q, M, I, P)) continue;
                double dy = std::fabs(q.y - M.y), dx = q.x - M.x;
                double t = dx > 0 ? dy / dx : INFINITY;
                double d = dx * dx + dy * dy;
                if (t < bestTan || (t == bestTan && d < bestD)) bestTan = t, bestD = d, at = i;
            }
        }
    }
    // A vertex already used by a bridge appears twice; take the copy whose corner opens towards M.
    const uint32_t target = polygon[at];
    for (size_t i = 0; i < n; ++i) {
        if (!Same(points[polygon[i]], points[target])) continue;
        CapPoint pr = points[polygon[(i + n - 1) % n]], q = points[polygon[i]], nx = points[polygon[(i + 1) % n]];
        bool convex = sign * Cross(pr, q, nx) > 0;
        bool l1 = sign * Cross(pr, q, M) >= 0, l2 = sign * Cross(q, nx, M) >= 0;
        if (convex ? (l1 && l2) : (l1 || l2)) {
            at = i;
            break;
        }
    }
    spliced_.clear();
    spliced_.insert(spliced_.end(), polygon.begin(), polygon.begin() + at + 1);
    for (uint32_t k = 0; k <= holeEnd - holeBegin; ++k)
        spliced_.push_back(holeBegin + (m - holeBegin + k) % (holeEnd - holeBegin));
    spliced_.insert(spliced_.end(), polygon.begin() + at, polygon.end());
    polygon.swap(spliced_);
}

void CapTriangulator::ClipEars(std::span<const CapPoint> points, const std::vector<uint32_t>& polygon, double sign,
                               std::vector<uint32_t>& out) {
    const int n = static_cast<int>(polygon.size());
    if (n < 3) return;
    prev_.resize(n);
    next_.resize(n);
    reflex_.resize(n);
    for (int i = 0; i < n; ++i) {
        prev_[i] = (i + n - 1) % n;
        next_[i] = (i + 1) % n;
    }
    auto P = [&](int i) { return points[polygon[i]]; };
    // Not strictly convex counts as reflex: a straight corner can still touch an ear's edge.
    auto updateReflex = [&](int i) { reflex_[i] = sign * Cross(P(prev_[i]), P(i), P(next_[i])) <= 0; };
    int reflexCount = 0;
    for (int i = 0; i < n; ++i) {
        updateReflex(i);
        reflexCount += reflex_[i];
    }
    auto isEar = [&](int i) {
        if (reflex_[i]) return false;
        if (reflexCount == 0) return true;
        int a = prev_[i], c = next_[i];
        CapPoint pa = P(a), pb = P(i), pc = P(c);
        for (int j = next_[c]; j != a; j = next_[j]) {
            if (!reflex_[j]) continue;
            CapPoint q = P(j);
            if (Same(q, pa) || Same(q, pb) || Same(q, pc)) continue;
            if (IsPointInsideTriangle2D(q, pa, pb, pc)) return false;
        }
        return true;
    };
    int remaining = n, i = 0, sinceEar = 0;
    while (remaining > 3) {
        bool ear = isEar(i);
        if (!ear && sinceEar >= remaining) {
            // No proper ear left (a degenerate remnant): clip the least bad corner so every loop
            // edge still gets its triangle and the fill stays closed.
            int best = i;
            double bestCross = -INFINITY;
            int j = i;
            do {
                double c = sign * Cross(P(prev_[j]), P(j), P(next_[j]));
                if (c > bestCross) bestCross = c, best = j;
                j = next_[j];
            } while (j != i);
            i = best;
            ear = true;
        }
        if (!ear) {
            i = next_[i];
            ++sinceEar;
            continue;
        }
        int a = prev_[i], c = next_[i];
        out.insert(out.end(), {polygon[a], polygon[i], polygon[c]});
        next_[a] = c;
        prev_[c] = a;
        --remaining;
        reflexCount -= reflex_[a] + reflex_[c] + reflex_[i];
        updateReflex(a);
        updateReflex(c);
        reflexCount += reflex_[a] + reflex_[c];
        i = a;
        sinceEar = 0;
    }
    int a = prev_[i], c = next_[i];
    out.insert(out.end(), {polygon[a], polygon[i], polygon[c]});
}

}  // namespace fb
