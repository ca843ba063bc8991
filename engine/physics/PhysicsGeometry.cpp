/*
 * Answers ray, closest-point, bounds, volume and overlap questions about collider shapes with
 * plain vector math, and leaves rays against non-convex meshes to RaycastMeshLocal. RaycastShape,
 * ClosestPointOnShape, ShapeBounds and ShapeVolume switch on WorldShape::kind and hand the shape's
 * fields to primitive tests that know nothing of WorldShape. Convex meshes go through the hull
 * cached in the CookedMesh, so BuildHull has to run before hullPoints or hullIndices are read. The
 * ray tests read the ray parameter as a distance, which holds for a direction of unit length. Out
 * parameters mean something after a true result and may be half written after a false one.
 */
#include "engine/physics/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/CookedMesh.h"

namespace fb::physics_detail {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The mesh's world vertices are needed by several tests; meshes are small enough to map on the fly.
Vector3 MeshVertex(const WorldShape& s, const std::vector<Vector3>& v, int i) {
    return s.MeshPoint(v[static_cast<size_t>(i)]);
}

// Walks the whole triangle list and keeps the nearest hit, mapping the corners to world space as
// it goes. hit.triangle becomes the position in idx, which the caller must translate or drop.
bool RayMeshTriangles(const WorldShape& s, const std::vector<Vector3>& verts, const std::vector<int>& idx, Vector3 o,
                      Vector3 d, float maxDist, bool hitBackfaces, bool convexHull, ShapeHit& hit) {
    float best = kInf;
    bool bestFront = true;
    int bestTri = -1;
    float bu = 0, bv = 0;
    // A mirroring scale turns the winding of the mapped triangles around.
    bool mirrored = s.scale.x * s.scale.y * s.scale.z < 0;
    // An empty list, or one or two leftover indices at the end, yields no triangle and so leaves
    // bestTri at -1.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector3 a = MeshVertex(s, verts, idx[i]), b = MeshVertex(s, verts, idx[i + 1]),
                c = MeshVertex(s, verts, idx[i + 2]);
        float t, u, v;
        bool front;
        // The strict order keeps the first of two equally near triangles. Hits at 5, 3 and 4 set
        // best to 5, then 3, and reject 4.
        if (!RayTriangle(o, d, a, b, c, t, u, v, front) || t > maxDist || t >= best) continue;
        if (mirrored) front = !front;
        // Hull back faces are kept whatever hitBackfaces says, because the check after the loop
        // needs them to notice a ray that starts inside.
        if (!front && !hitBackfaces && !convexHull) continue;
        best = t;
        bestFront = front;
        bestTri = static_cast<int>(i / 3);
        bu = u;
        bv = v;
    }
    if (bestTri < 0) return false;
    // The first hull face met from outside faces the ray; a back face first means the ray starts inside.
    if (convexHull && !bestFront && !s.mesh->hullFlat) return false;
    size_t base = static_cast<size_t>(bestTri) * 3;
    Vector3 a = MeshVertex(s, verts, idx[base]), b = MeshVertex(s, verts, idx[base + 1]),
            c = MeshVertex(s, verts, idx[base + 2]);
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    // Winding and mirroring may leave the normal on either side, so it is turned against the ray
    // here.
    if (Vector3::Dot(n, d) > 0) n = -n;
    hit.distance = best;
    hit.normal = n;
    hit.triangle = bestTri;
    // The weights belong to corners a, b and c in that order. With u = 0.2 and v = 0.3 corner a
    // gets 0.5.
    hit.barycentric = {1.0f - bu - bv, bu, bv};
    return true;
}

}  // namespace

// An axis outside 0 to 2 is clamped, so 5 selects z and -1 selects x instead of indexing past the
// vector.
Vector3 WorldShape::AxisDirection() const {
    Vector3 a;
    a[std::clamp(axis, 0, 2)] = 1.0f;
    return rotation * a;
}

// Tests for NaN and infinity alone. Zero and negative sizes pass, and the vertices of a mesh are
// not looked at.
bool ShapeIsFinite(const WorldShape& s) {
    return Finite(s.center) && Finite(s.halfExtents) && Finite(s.radius) && Finite(s.halfSegment) && Finite(s.scale) &&
           std::isfinite(s.rotation.x) && std::isfinite(s.rotation.y) && std::isfinite(s.rotation.z) &&
           std::isfinite(s.rotation.w);
}

// Slab test in the box's own frame: each axis gives an interval of t between two faces, and the
// ray hits where the three intervals overlap. For half extents of 1 at the origin, o = (-5,0,0)
// and d = (1,0,0), x gives 4 to 6, so t is 4 and the normal is (-1,0,0).
bool RayBox(Vector3 o, Vector3 d, Vector3 c, Quaternion q, Vector3 h, float maxDist, float& tOut, Vector3& nOut) {
    Quaternion inv = Quaternion::Inverse(q);
    Vector3 lo = inv * (o - c), ld = inv * d;
    float tmin = -kInf, tmax = kInf;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It either lies between
        // them all the way or misses the box.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - lo[i]) / ld[i], t2 = (h[i] - lo[i]) / ld[i];
        float s = -1.0f;  // entering through the -h face while moving towards +
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // The box is entered at the latest of the near crossings, and that axis supplies the
        // normal. The exit is the earliest far crossing, so tmin passing tmax means a miss.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // axis stays -1 when the direction has no usable component. A negative tmin means the origin
    // is inside the box or the box lies behind it; both count as a miss.
    if (axis < 0 || tmin < 0 || tmin > maxDist) return false;
    Vector3 n;
    n[axis] = sign;
    nOut = q * n;
    tOut = tmin;
    return true;
}

// Solves t² + 2bt + cc = 0, whose leading factor is 1 because d has unit length. With o =
// (-5,0,0), d = (1,0,0) and r = 1 at the origin, b is -5, cc is 24, disc is 1 and t is 4.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxDist, float& t, Vector3& n) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = Vector3::Dot(m, m) - r * r;
    if (cc < 0 || b > 0) return false;  // starts inside, or points away
    float disc = b * b - cc;
    if (disc < 0) return false;
    // The near root cannot be negative on paper here; the clamp removes rounding error when the
    // origin sits on the surface.
    t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDist) return false;
    Vector3 p = o + d * t;
    // A sphere of radius zero has no outward direction to divide out, so the reversed ray stands
    // in as the normal.
    n = r > 0 ? (p - c) / r : -d;
    return true;
}

bool RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float maxDist, float& tOut, Vector3& nOut) {
    // The start is tested against the whole capsule first. RaySphere would reject a start inside
    // its own sphere, but from the middle of a long capsule it would report the far cap as an
    // entry.
    if ((o - ClosestOnSegment(o, a, b)).sqrMagnitude() < r * r) return false;
    // The capsule is the union of two spheres and a finite cylinder: the first entry is the earliest of theirs.
    float best = kInf;
    Vector3 bestN;
    float t;
    Vector3 n;
    if (RaySphere(o, d, a, r, maxDist, t, n) && t < best) best = t, bestN = n;
    if (RaySphere(o, d, b, r, maxDist, t, n) && t < best) best = t, bestN = n;
    Vector3 ba = b - a;
    float baba = Vector3::Dot(ba, ba);
    // When the cap centres coincide there is no cylinder, and the sphere tests above have already
    // answered.
    if (baba > 1e-12f) {
        Vector3 oa = o - a;
        float bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa), rdoa = Vector3::Dot(d, oa),
              oaoa = Vector3::Dot(oa, oa);
        float qa = baba - bard * bard;
        // qa equals baba times the squared sine of the angle between ray and axis. Near zero the
        // ray runs along the axis and can enter through a cap alone.
        if (qa > 1e-9f * baba) {
            float qb = baba * rdoa - baoa * bard;
            float qc = baba * oaoa - baoa * baoa - r * r * baba;
            float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                t = (-qb - std::sqrt(disc)) / qa;
                // y is the position along the axis scaled by the squared length, so 0 to baba
                // spans the cylinder. Outside that range the hit lies on the endless cylinder
                // beyond the caps, which the spheres cover.
                float y = baoa + t * bard;
                if (t >= 0 && t <= maxDist && y > 0 && y < baba && t < best) {
                    best = t;
                    Vector3 p = o + d * t;
                    bestN = (p - (a + ba * (y / baba))).normalized();
                }
            }
        }
    }
    if (best == kInf) return false;
    tOut = best;
    nOut = bestN;
    return true;
}

// Knows no maximum distance, so callers compare t themselves. Points on an edge count as hits,
// which lets a ray through a shared edge meet both triangles. For a = (0,0,0), b = (1,0,0), c =
// (0,1,0), o = (0.25,0.25,-1) and d = (0,0,1), det is -1, u and v are 0.25, t is 1 and front is
// false.
bool RayTriangle(Vector3 o, Vector3 d, Vector3 a, Vector3 b, Vector3 c, float& t, float& u, float& v, bool& front) {
    Vector3 e1 = b - a, e2 = c - a;
    Vector3 p = Vector3::Cross(d, e2);
    float det = Vector3::Dot(e1, p);
    // A determinant near zero means the ray is parallel to the plane or the triangle has no area.
    // Either would make the division below meaningless.
    if (std::fabs(det) < 1e-14f) return false;
    float inv = 1.0f / det;
    Vector3 s = o - a;
    u = Vector3::Dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    Vector3 q = Vector3::Cross(s, e1);
    v = Vector3::Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = Vector3::Dot(e2, q) * inv;
    if (t < 0) return false;
    front = det > 0;  // det = -d·((b-a)×(c-a))
    return true;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment shrunk to a point would divide by zero, so its first end is the answer.
    if (len2 < 1e-20f) return a;
    // The clamp holds the result between the ends. For a = (0,0,0), b = (4,0,0) and p = (6,1,0)
    // the ratio 24/16 becomes 1, which gives b.
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Voronoi regions of the triangle, after Ericson's Real-Time Collision Detection 5.1.5.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    // Corner regions are tried before their edges, and the face comes last. Keep this order: each
    // later formula relies on the earlier regions having been ruled out.
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab, so the quotient is the fraction along the edge. With ab
    // = (4,0,0) and p one unit along it, d1 is 4, d3 is -12 and the fraction is 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = va + vb + vc;
    // The three values are proportional to sub-triangle areas. A sum near zero cannot be divided
    // by, so corner a is returned.
    if (std::fabs(denom) < 1e-30f) return a;
    float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

Vector3 ClosestOnBox(Vector3 p, Vector3 c, Quaternion q, Vector3 h) {
    Vector3 l = Quaternion::Inverse(q) * (p - c);
    Vector3 cl{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
    // An inside point comes back unchanged rather than through two rotations, so SphereOverlapsBox
    // sees a distance of exactly zero.
    if (cl == l) return p;
    return c + q * cl;
}

// Returns false at the first axis that shows a gap. The comparisons are strict, so boxes that just
// touch overlap.
bool BoxesOverlap(Vector3 c0, Quaternion q0, Vector3 h0, Vector3 c1, Quaternion q1, Vector3 h1) {
    // Separating axes: 3 + 3 face normals and 9 edge cross products (Ericson 4.4.1).
    Vector3 u0[3] = {q0 * Vector3::right(), q0 * Vector3::up(), q0 * Vector3::forward()};
    Vector3 u1[3] = {q1 * Vector3::right(), q1 * Vector3::up(), q1 * Vector3::forward()};
    float R[3][3], AR[3][3];
    // Two nearly parallel edges have a cross product near zero, where rounding alone could look
    // like a gap. The small addition widens the radii enough to prevent that.
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(u0[i], u1[j]);
            AR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vector3 d = c1 - c0;
    float t[3] = {Vector3::Dot(d, u0[0]), Vector3::Dot(d, u0[1]), Vector3::Dot(d, u0[2])};
    // On an axis of the first box its own reach is h0[i] and the other box's is rb. Two unrotated
    // boxes with half extents of 1 and centres 2.5 apart on x are separated, since 2.5 is more
    // than 1 + 1.
    for (int i = 0; i < 3; ++i) {
        float rb = h1[0] * AR[i][0] + h1[1] * AR[i][1] + h1[2] * AR[i][2];
        if (std::fabs(t[i]) > h0[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = h0[0] * AR[0][j] + h0[1] * AR[1][j] + h0[2] * AR[2][j];
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + h1[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is u0[i] crossed with u1[j]. Each box's edge along its own factor projects
            // to nothing, which leaves two extents per box.
            float ra = h0[i1] * AR[i2][j] + h0[i2] * AR[i1][j];
            float rb = h1[j1] * AR[i][j2] + h1[j2] * AR[i][j1];
            float tt = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tt) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereOverlapsBox(Vector3 sc, float r, Vector3 c, Quaternion q, Vector3 h) {
    return (ClosestOnBox(sc, c, q, h) - sc).sqrMagnitude() <= r * r;
}

bool TriangleOverlapsBox(Vector3 a, Vector3 b, Vector3 c, Vector3 bc, Quaternion bq, Vector3 h) {
    // Akenine-Möller's test in the box frame: box faces, triangle plane, 9 edge cross products.
    Quaternion inv = Quaternion::Inverse(bq);
    // In the box frame the box is centred on the origin, so its reach along any axis is the sum of
    // h times that axis's absolute components.
    Vector3 v[3] = {inv * (a - bc), inv * (b - bc), inv * (c - bc)};
    for (int k = 0; k < 3; ++k) {
        float lo = std::min({v[0][k], v[1][k], v[2][k]}), hi = std::max({v[0][k], v[1][k], v[2][k]});
        if (lo > h[k] || hi < -h[k]) return false;
    }
    Vector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    Vector3 n = Vector3::Cross(e[0], e[1]);
    float r = h.x * std::fabs(n.x) + h.y * std::fabs(n.y) + h.z * std::fabs(n.z);
    if (std::fabs(Vector3::Dot(n, v[0])) > r) return false;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (const Vector3& u : axes)
        for (const Vector3& f : e) {
            // An edge parallel to the box axis gives a zero vector. All projections and rr are
            // then zero, so such an axis cannot report a gap.
            Vector3 ax = Vector3::Cross(u, f);
            float p0 = Vector3::Dot(v[0], ax), p1 = Vector3::Dot(v[1], ax), p2 = Vector3::Dot(v[2], ax);
            float rr = h.x * std::fabs(ax.x) + h.y * std::fabs(ax.y) + h.z * std::fabs(ax.z);
            if (std::min({p0, p1, p2}) > rr || std::max({p0, p1, p2}) < -rr) return false;
        }
    return true;
}

bool RaycastShape(const WorldShape& s, Vector3 o, Vector3 d, float maxDist, bool hitBackfaces, ShapeHit& hit) {
    // Cleared first, so primitives report triangle -1 and no result of an earlier call survives.
    hit = ShapeHit{};
    float t = 0;
    Vector3 n;
    switch (s.kind) {
        case ShapeKind::Box:
            if (!RayBox(o, d, s.center, s.rotation, s.halfExtents, maxDist, t, n)) return false;
            break;
        case ShapeKind::Sphere:
            if (!RaySphere(o, d, s.center, s.radius, maxDist, t, n)) return false;
            break;
        case ShapeKind::Capsule: {
            Vector3 ax = s.AxisDirection() * s.halfSegment;
            if (!RayCapsule(o, d, s.center - ax, s.center + ax, s.radius, maxDist, t, n)) return false;
            break;
        }
        case ShapeKind::Mesh: {
            if (!s.mesh) return false;
            if (s.convex) {
                BuildHull(*s.mesh);
                if (!RayMeshTriangles(s, s.mesh->hullPoints, s.mesh->hullIndices, o, d, maxDist, true, true, hit))
                    return false;
                // Hull triangles do not correspond to triangles of the source mesh, so their index
                // and weights are withheld from the caller.
                hit.triangle = -1;
                hit.barycentric = Vector3::zero();
                return true;
            }
            // Into the mesh's unscaled space, where Bullet's triangle tree lives.
            Vector3 sc = s.scale;
            // A mesh flattened on some axis has no inverse mapping into its local space, so it is
            // treated as a miss.
            if (std::fabs(sc.x) < 1e-12f || std::fabs(sc.y) < 1e-12f || std::fabs(sc.z) < 1e-12f) return false;
            Bounds wb = ShapeBounds(s);
            // Nothing of the mesh lies farther away than its bounds centre plus half their
            // diagonal. Starting 10 away from extents of length 2 gives 13. This keeps the segment
            // finite when maxDist is infinite.
            float reach = (o - wb.center).magnitude() + wb.extents.magnitude() + 1.0f;
            float len = std::min(maxDist, reach);
            Quaternion inv = Quaternion::Inverse(s.rotation);
            auto toLocal = [&](Vector3 p) {
                Vector3 l = inv * (p - s.center);
                return Vector3{l.x / sc.x, l.y / sc.y, l.z / sc.z};
            };
            Vector3 from = toLocal(o), to = toLocal(o + d * len);
            float fraction;
            int tri;
            Vector3 ln;
            if (!RaycastMeshLocal(*s.mesh, from, to, hitBackfaces, fraction, tri, ln)) return false;
            // The fraction along the segment survives the scaled mapping while lengths do not, so
            // the distance comes from the world length.
            t = fraction * len;
            if (t > maxDist) return false;
            // Normals map with the inverse scale.
            n = (s.rotation * Vector3{ln.x / sc.x, ln.y / sc.y, ln.z / sc.z}).normalized();
            if (Vector3::Dot(n, d) > 0) n = -n;
            const CookedMesh& m = *s.mesh;
            size_t base = static_cast<size_t>(tri) * 3;
            Vector3 a = m.vertices[m.indices[base]], b = m.vertices[m.indices[base + 1]],
                    c = m.vertices[m.indices[base + 2]];
            Vector3 p = from + (to - from) * fraction;
            // Barycentric weights by areas (Ericson 3.4).
            Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
            float d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1),
                  d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
            float denom = d00 * d11 - d01 * d01;
            float bv = 0, bw = 0;
            if (std::fabs(denom) > 1e-30f) {
                bv = (d11 * d20 - d01 * d21) / denom;
                bw = (d00 * d21 - d01 * d20) / denom;
            }
            hit.barycentric = {1.0f - bv - bw, bv, bw};
            // The tree counts cooked triangles, and sourceTriangle turns that into the triangle
            // number reported to the caller.
            hit.triangle = m.sourceTriangle[static_cast<size_t>(tri)];
            if (!m.uv.empty()) {
                Vector2 ua = m.uv[m.indices[base]], ub = m.uv[m.indices[base + 1]], uc = m.uv[m.indices[base + 2]];
                hit.uv = ua * hit.barycentric.x + ub * hit.barycentric.y + uc * hit.barycentric.z;
            }
            hit.distance = t;
            hit.normal = n;
            return true;
        }
    }
    hit.distance = t;
    hit.normal = n;
    return true;
}

// A point inside a box, sphere, capsule or solid hull is returned as it is. A non-convex mesh has
// no inside here, so its nearest surface point is the answer.
Vector3 ClosestPointOnShape(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
        case ShapeKind::Box:
            return ClosestOnBox(p, s.center, s.rotation, s.halfExtents);
        case ShapeKind::Sphere: {
            Vector3 d = p - s.center;
            float m = d.magnitude();
            if (m <= s.radius) return p;
            return s.center + d / m * s.radius;
        }
        case ShapeKind::Capsule: {
            Vector3 ax = s.AxisDirection() * s.halfSegment;
            Vector3 q = ClosestOnSegment(p, s.center - ax, s.center + ax);
            Vector3 d = p - q;
            float m = d.magnitude();
            if (m <= s.radius) return p;
            return q + d / m * s.radius;
        }
        case ShapeKind::Mesh: {
            if (!s.mesh) return p;
            const std::vector<Vector3>* verts = &s.mesh->vertices;
            const std::vector<int>* idx = &s.mesh->indices;
            if (s.convex) {
                BuildHull(*s.mesh);
                verts = &s.mesh->hullPoints;
                idx = &s.mesh->hullIndices;
                // A flat hull encloses nothing, so the plane test is skipped and the nearest
                // triangle decides.
                bool inside = !idx->empty() && !s.mesh->hullFlat;
                for (size_t i = 0; inside && i + 2 < idx->size(); i += 3) {
                    Vector3 a = MeshVertex(s, *verts, (*idx)[i]), b = MeshVertex(s, *verts, (*idx)[i + 1]),
                            c = MeshVertex(s, *verts, (*idx)[i + 2]);
                    Vector3 n = Vector3::Cross(b - a, c - a);
                    // Scale mirrors flip the winding.
                    if (s.scale.x * s.scale.y * s.scale.z < 0) n = -n;
                    if (Vector3::Dot(n, p - a) > 0) inside = false;
                }
                if (inside) return p;
            }
            // With no triangles to search, p itself is returned.
            Vector3 best = p;
            float bestD = kInf;
            for (size_t i = 0; i + 2 < idx->size(); i += 3) {
                Vector3 q = ClosestOnTriangle(p, MeshVertex(s, *verts, (*idx)[i]), MeshVertex(s, *verts, (*idx)[i + 1]),
                                              MeshVertex(s, *verts, (*idx)[i + 2]));
                float d = (q - p).sqrMagnitude();
                if (d < bestD) bestD = d, best = q;
            }
            return best;
        }
    }
    return p;
}

Bounds ShapeBounds(const WorldShape& s) {
    Bounds b;
    switch (s.kind) {
        case ShapeKind::Box: {
            Vector3 ax = Abs(s.rotation * Vector3::right()) * s.halfExtents.x;
            Vector3 ay = Abs(s.rotation * Vector3::up()) * s.halfExtents.y;
            Vector3 az = Abs(s.rotation * Vector3::forward()) * s.halfExtents.z;
            b.center = s.center;
            // Each rotated half axis adds its absolute reach. A square of half extents 1 turned 45
            // degrees about z reaches 0.707 + 0.707 = 1.414 on x.
            b.extents = ax + ay + az;
            return b;
        }
        case ShapeKind::Sphere:
            b.center = s.center;
            b.extents = Vector3::one() * s.radius;
            return b;
        case ShapeKind::Capsule: {
            b.center = s.center;
            b.extents = Abs(s.AxisDirection()) * s.halfSegment + Vector3::one() * s.radius;
            return b;
        }
        case ShapeKind::Mesh: {
            if (!s.mesh) {
                b.center = s.center;
                return b;
            }
            Vector3 lo = s.mesh->bounds.min(), hi = s.mesh->bounds.max();
            bool first = true;
            // The three bits of i choose min or max per axis, giving the eight corners. Mapping
            // the box instead of the vertices is cheap but can give looser bounds on a rotated
            // mesh.
            for (int i = 0; i < 8; ++i) {
                Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
                Vector3 w = s.MeshPoint(corner);
                // The first corner replaces the default bounds; growing them instead would keep
                // their starting point in the result.
                if (first) {
                    b.SetMinMax(w, w);
                    first = false;
                } else {
                    b.Encapsulate(w);
                }
            }
            return b;
        }
    }
    return b;
}

// A mesh is weighed by its world bounding box, not its true volume. The result may be zero for a
// flat shape, so a caller that divides needs its own floor.
float ShapeVolume(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeKind::Sphere:
            return 4.0f / 3.0f * Mathf::PI * s.radius * s.radius * s.radius;
        case ShapeKind::Capsule:
            return Mathf::PI * s.radius * s.radius * (2.0f * s.halfSegment + 4.0f / 3.0f * s.radius);
        case ShapeKind::Mesh: {
            Vector3 size = ShapeBounds(s).size();
            return size.x * size.y * size.z;
        }
    }
    return 0;
}

}  // namespace fb::physics_detail
