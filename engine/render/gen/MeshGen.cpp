/*
 * Builds triangle meshes from code: grids, rounded boxes, spheres, domes, cylinders, tori, cones,
 * extruded outlines, mounds and lathed profiles, with helpers that merge, transform and colour
 * existing meshes. A shape function typically checks its sizes, feeds vertices and triangles to a
 * local Builder, and lets Finish turn them into a Mesh. Several round shapes describe a profile as
 * Sections, which Revolve sweeps about the y axis, while IcoSphere and Mound start from the
 * subdivided sphere of MakeIco. Triangles are ordered so that Cross(b - a, c - a) points out of
 * the surface. No state is kept here between calls.
 */
#include "engine/render/gen/MeshGen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/gen/Noise.h"

namespace fb::MeshGen {

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

// Parameters out of range are clamped with one warning line, never an error.
int AtLeast(int v, int lo, const char* what) {
    if (v >= lo) return v;
    Log::Warning(std::string("MeshGen: ") + what + " raised to " + std::to_string(lo));
    return lo;
}

// Replaces a size that is zero, negative, NaN or infinite by the fallback. NaN needs no test of
// its own, because v > 0 is already false for it.
float Positive(float v, float fallback, const char* what) {
    if (v > 0.0f && std::isfinite(v)) return v;
    Log::Warning(std::string("MeshGen: ") + what + " must be above 0; using " + std::to_string(fallback));
    return fallback;
}

// Accumulates vertices and triangles; drops zero-area triangles and unused vertices at the end.
struct Builder {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tri;

    // Takes its arguments by value, so a caller may pass elements of pos, nrm or uv even though
    // the push may reallocate those vectors. The returned index counts within this Builder and
    // holds until Finish renumbers.
    uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(pos.size() - 1);
    }
    // Keeps the corner order as given, so the caller decides which way the triangle faces. Both
    // indices and positions must exist already, as the area is measured here.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 pa = pos[a], pb = pos[b], pc = pos[c];
        float longest = std::max({(pb - pa).sqrMagnitude(), (pc - pb).sqrMagnitude(), (pa - pc).sqrMagnitude()});
        // The cross product's length is twice the area, and it is compared with the longest
        // squared edge, so the test does not depend on the mesh's scale. With a longest edge of 1
        // a triangle goes when its height is 1e-7 or less; with a longest edge of 100, when it is
        // 1e-5 or less.
        if (Vector3::Cross(pb - pa, pc - pa).magnitude() <= 1e-7f * longest) return;
        tri.insert(tri.end(), {a, b, c});
    }
    // Numbers the vertices anew in the order in which triangles first use them, which leaves out
    // those that no triangle refers to. The shape code may therefore add spare vertices freely.
    // Indices are rewritten in place while pos keeps its old order, so call this once, as the last
    // step.
    std::shared_ptr<Mesh> Finish(const char* name) {
        std::vector<int> remap(pos.size(), -1);
        std::vector<Vector3> p, n;
        std::vector<Vector2> t;
        p.reserve(pos.size());
        n.reserve(pos.size());
        t.reserve(pos.size());
        for (uint32_t& i : tri) {
            if (remap[i] < 0) {
                remap[i] = static_cast<int>(p.size());
                p.push_back(pos[i]);
                // Normals may come in at any length, since they are brought to unit length here.
                n.push_back(nrm[i].normalized());
                t.push_back(uv[i]);
            }
            i = static_cast<uint32_t>(remap[i]);
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->SetVertices(p);
        mesh->SetNormals(n);
        mesh->SetUV(t);
        mesh->SetTriangles(tri);
        mesh->RecalculateBounds();
        return mesh;
    }
};

// The point at radius rh.x and height rh.y, turned by angle about y.
Vector3 Around(Vector2 rh, float angle) { return {rh.x * std::cos(angle), rh.y, rh.x * std::sin(angle)}; }

// ---- Surfaces of revolution -------------------------------------------------------------
// A profile in the (radius, y) half plane, walked so that the outside is on the right of the
// walking direction; revolved about y. Sections are split from each other (hard edges).

struct ProfilePoint {
    float r, y;    // position
    float nr, ny;  // outward normal
};

struct Section {
    // Walking order matters: it decides both the normals and the side the triangles face.
    std::vector<ProfilePoint> pts;
    bool planarUV = false;  // UV from above (no seam) instead of around-and-along
};

ProfilePoint Pt(float r, float y, float tr, float ty) {
    // Normal = walking direction turned clockwise (the right-hand side).
    float len = std::sqrt(tr * tr + ty * ty);
    // A step without direction has no normal; zero is stored instead of dividing by zero.
    if (len < 1e-12f) return {r, y, 0.0f, 0.0f};
    // Walking up, (0, 1), gives the normal (1, 0), away from the axis; walking towards the axis,
    // (-1, 0), gives (0, 1), straight up.
    return {r, y, ty / len, -tr / len};
}

// Adds steps + 1 points to an empty section, but steps points to one already begun. The skipped
// start must coincide with the section's last point, which keeps its position and the normal of
// the earlier piece.
void AppendLine(Section& s, float r0, float y0, float r1, float y1, int steps) {
    steps = std::max(1, steps);
    for (int k = 0; k <= steps; ++k) {
        if (k == 0 && !s.pts.empty()) continue;  // joins the previous piece smoothly
        float t = static_cast<float>(k) / steps;
        s.pts.push_back(Pt(r0 + (r1 - r0) * t, y0 + (y1 - y0) * t, r1 - r0, y1 - y0));
    }
}

// Elliptic arc around (cr, cy) with radii (ar, ay), angles in radians measured from +r towards +y.
void AppendArc(Section& s, float cr, float cy, float ar, float ay, float a0, float a1, int steps) {
    steps = std::max(1, steps);
    // The direction of travel flips the tangent and with it the normal: a rising angle faces away
    // from the arc's centre, a falling one faces towards it. DomeSections uses the falling case
    // for its underside.
    float dir = a1 >= a0 ? 1.0f : -1.0f;
    for (int k = 0; k <= steps; ++k) {
        if (k == 0 && !s.pts.empty()) continue;
        float a = a0 + (a1 - a0) * k / steps;
        float c = std::cos(a), sn = std::sin(a);
        // cos(pi/2) in floats is a tiny number, not 0. Without the snap the top of an arc would
        // sit slightly off the axis, and points at the equator could miss the height of the piece
        // that joins there.
        if (std::fabs(c) < 1e-6f) c = 0.0f;  // exact poles and exact equators
        if (std::fabs(sn) < 1e-6f) sn = 0.0f;
        // The last two arguments are the derivative of the ellipse with respect to the angle, so
        // the normal is right for unequal radii too, where it does not point along the radius.
        s.pts.push_back(Pt(cr + ar * c, cy + ay * sn, -ar * sn * dir, ay * c * dir));
    }
}

// Revolves the profile with `segments` steps. Polar sections get u around (1 at angle 0 going
// down to 0, so seen from outside u grows to the right) and v along the polar sections' length;
// planar sections get u, v from x, z over planarRadius, weld their seam and have one pole vertex.
void Revolve(Builder& b, const std::vector<Section>& sections, int segments, float planarRadius) {
    std::vector<float> cosT(segments), sinT(segments), cosM(segments), sinM(segments);
    for (int j = 0; j < segments; ++j) {
        // The second set of angles lies halfway between the columns. It serves the pole vertices
        // of polar sections, which have one copy for each segment.
        float a = kTwoPi * j / segments, m = kTwoPi * (j + 0.5f) / segments;
        cosT[j] = std::cos(a);
        sinT[j] = std::sin(a);
        cosM[j] = std::cos(m);
        sinM[j] = std::sin(m);
    }
    // Polar sections share one v range in proportion to their length, so it must be known before
    // the first vertex is written. Planar sections are left out: a capped cylinder spends the
    // whole range on its side.
    float polarLength = 0.0f;
    for (const Section& s : sections)
        if (!s.planarUV)
            for (size_t k = 1; k < s.pts.size(); ++k)
                polarLength += std::hypot(s.pts[k].r - s.pts[k - 1].r, s.pts[k].y - s.pts[k - 1].y);
    float walked = 0.0f;
    const float poleEps = 1e-6f;

    for (const Section& s : sections) {
        // Rows differ in size, so each one records where it starts: 1 vertex for a planar pole,
        // segments for a polar pole or a planar ring, and segments + 1 for a polar ring.
        std::vector<uint32_t> rowStart(s.pts.size());
        std::vector<bool> pole(s.pts.size());
        for (size_t k = 0; k < s.pts.size(); ++k) {
            const ProfilePoint& p = s.pts[k];
            if (!s.planarUV && k > 0) walked += std::hypot(p.r - s.pts[k - 1].r, p.y - s.pts[k - 1].y);
            float v = polarLength > 0.0f ? walked / polarLength : 0.0f;
            pole[k] = std::fabs(p.r) < poleEps;
            rowStart[k] = static_cast<uint32_t>(b.pos.size());
            auto vertexAt = [&](float c, float sn, float u) {
                // Angle 0 points along +z and the sweep turns towards +x.
                Vector3 pos{p.r * sn, p.y, p.r * c};
                Vector3 n{p.nr * sn, p.ny, p.nr * c};
                Vector2 t = s.planarUV ? Vector2{0.5f + pos.x / (2.0f * planarRadius), 0.5f + pos.z / (2.0f * planarRadius)}
                                       : Vector2{u, v};
                b.Add(pos, n, t);
            };
            if (pole[k]) {
                if (s.planarUV) {
                    // The shared centre takes a vertical normal whose sign comes from the profile,
                    // as a tilted one could suit just a single direction round the axis.
                    b.Add({0.0f, p.y, 0.0f}, {0.0f, p.ny >= 0 ? 1.0f : -1.0f, 0.0f}, {0.5f, 0.5f});
                } else {
                    // A triangle at the pole gets its own tip with u midway between its two lower
                    // corners. With 4 segments the first tip has u = 1 - 0.5 / 4 = 0.875, between
                    // 1 and 0.75.
                    for (int j = 0; j < segments; ++j) vertexAt(cosM[j], sinM[j], 1.0f - (j + 0.5f) / segments);
                }
            } else {
                // A polar ring repeats column 0 at the end: same position and normal through j %
                // segments, but u = 0 instead of 1. Without the extra column the last segment
                // would squeeze the texture backwards across its width.
                int count = s.planarUV ? segments : segments + 1;
                for (int j = 0; j < count; ++j)
                    vertexAt(cosT[j % segments], sinT[j % segments], 1.0f - static_cast<float>(j) / segments);
            }
        }
        // Turns (profile point, column) into a vertex index. Column j may equal segments on a
        // ring, where it means the repeated or wrapped column; at a pole it must stay below
        // segments, because there is no extra copy.
        auto idx = [&](size_t k, int j) -> uint32_t {
            if (pole[k]) return rowStart[k] + (s.planarUV ? 0u : static_cast<uint32_t>(j));
            if (s.planarUV) return rowStart[k] + static_cast<uint32_t>(j % segments);
            return rowStart[k] + static_cast<uint32_t>(j);
        };
        for (size_t k = 0; k + 1 < s.pts.size(); ++k) {
            // Two neighbouring points on the axis span no surface.
            if (pole[k] && pole[k + 1]) continue;
            for (int j = 0; j < segments; ++j) {
                // A row on the axis gives one triangle per segment instead of two. The corner
                // order differs between the two pole cases so that both keep facing the same side
                // as the full quads.
                if (pole[k]) {
                    b.Tri(idx(k + 1, j), idx(k, j), idx(k + 1, j + 1));
                } else if (pole[k + 1]) {
                    b.Tri(idx(k, j), idx(k, j + 1), idx(k + 1, j));
                } else {
                    uint32_t a = idx(k, j), bb = idx(k, j + 1), c = idx(k + 1, j), d = idx(k + 1, j + 1);
                    b.Tri(a, bb, c);
                    b.Tri(c, bb, d);
                }
            }
        }
    }
}

// The walking direction sets the side: rim to centre gives a normal up, centre to rim a normal
// down.
Section DiscSection(float radius, float y, bool facingUp) {
    Section s;
    s.planarUV = true;
    if (facingUp)
        AppendLine(s, radius, y, 0.0f, y, 1);
    else
        AppendLine(s, 0.0f, y, radius, y, 1);
    return s;
}

// The dome profile in its upright frame (base y = 0): see DomeDesc. Returns planar sections;
// `d` is checked already (CheckedDome).
std::vector<Section> DomeSections(const DomeDesc& d, float& outerRadius) {
    // In profile order the sections lead from the inner pole at (0, h - t) out to the rim and back
    // to the outer pole at (0, h). With no thickness the path starts at the rim and the shell is a
    // single surface.
    const float R = d.radius, h = d.height, w = d.rimWidth, t = d.thickness;
    const int rings = d.rings;
    // The widest radius goes back to the caller, which hands it to Revolve so that the view from
    // above fits the texture from 0 to 1.
    outerRadius = R + w;
    std::vector<Section> secs;
    auto planar = [](Section s) {
        s.planarUV = true;
        return s;
    };
    const float halfPi = 0.5f * Mathf::PI;
    if (t > 0.0f) {
        Section inner;  // underside of the shell, facing down into the cavity
        // The angle falls from the pole to the rim, so the normals point into the cavity. This arc
        // ends at y = 0 like the outer one; the shell is therefore t thick at the top and thins
        // out to nothing at (R, 0).
        AppendArc(inner, 0.0f, 0.0f, R, h - t, halfPi, 0.0f, rings);
        secs.push_back(planar(inner));
        if (w > 0.0f) {
            Section wall, bottom, outerWall;
            // The rim is a slab from y = 0 down to -t. This wall is walked downwards and so faces
            // the axis, the bottom is walked outwards and faces down, and the outer wall is walked
            // upwards and faces away.
            AppendLine(wall, R, 0.0f, R, -t, 1);
            AppendLine(bottom, R, -t, R + w, -t, 1);
            AppendLine(outerWall, R + w, -t, R + w, 0.0f, 1);
            secs.push_back(planar(wall));
            secs.push_back(planar(bottom));
            secs.push_back(planar(outerWall));
        }
    }
    if (w > 0.0f) {
        Section top;
        AppendLine(top, R + w, 0.0f, R, 0.0f, 1);
        secs.push_back(planar(top));
    }
    Section outer;
    AppendArc(outer, 0.0f, 0.0f, R, h, 0.0f, halfPi, rings);
    secs.push_back(planar(outer));
    return secs;
}

// ---- Icosphere -----------------------------------------------------------------------

struct Ico {
    std::vector<Vector3> v;  // unit vectors
    std::vector<uint32_t> t;
};

// Vertex 0 is the top, 1 to 5 the upper ring, 6 to 10 the lower ring and 11 the bottom. Each
// subdivision splits a triangle into four, so the count is 20 * 4^n: 320 after two steps, 81920
// after six.
Ico MakeIco(int subdivisions) {
    Ico ico;
    // Poles on +-y, an upper ring of five and a lower ring offset by half a step.
    const float ringY = 1.0f / std::sqrt(5.0f), ringR = 2.0f / std::sqrt(5.0f);
    ico.v.push_back({0, 1, 0});
    for (int k = 0; k < 5; ++k) {
        float a = kTwoPi * k / 5.0f;
        ico.v.push_back({ringR * std::sin(a), ringY, ringR * std::cos(a)});
    }
    for (int k = 0; k < 5; ++k) {
        float a = kTwoPi * (k + 0.5f) / 5.0f;
        ico.v.push_back({ringR * std::sin(a), -ringY, ringR * std::cos(a)});
    }
    ico.v.push_back({0, -1, 0});
    ico.v[1].x = 0.0f;  // exactly on the seam meridian
    // Swaps two corners when the normal points towards the centre, so the calls below need not
    // care about order.
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        Vector3 n = Vector3::Cross(ico.v[b] - ico.v[a], ico.v[c] - ico.v[a]);
        if (Vector3::Dot(n, ico.v[a] + ico.v[b] + ico.v[c]) < 0.0f) std::swap(b, c);
        ico.t.insert(ico.t.end(), {a, b, c});
    };
    for (uint32_t k = 0; k < 5; ++k) {
        uint32_t u0 = 1 + k, u1 = 1 + (k + 1) % 5, l0 = 6 + k, l1 = 6 + (k + 1) % 5;
        add(0, u0, u1);
        add(u0, l0, u1);
        add(u1, l0, l1);
        add(11, l0, l1);
    }
    for (int s = 0; s < subdivisions; ++s) {
        // Neighbouring triangles share an edge and must share its midpoint as well; the key puts
        // the smaller index first, so (3, 7) and (7, 3) find the same entry. A fresh map per pass
        // is enough, because the old edges are gone after it.
        std::unordered_map<uint64_t, uint32_t> mid;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            Vector3 m = ((ico.v[a] + ico.v[b]) * 0.5f).normalized();
            if (ico.v[a].x == 0.0f && ico.v[b].x == 0.0f) m.x = 0.0f;  // keep the seam exact
            ico.v.push_back(m);
            uint32_t i = static_cast<uint32_t>(ico.v.size() - 1);
            mid.emplace(key, i);
            return i;
        };
        std::vector<uint32_t> next;
        next.reserve(ico.t.size() * 4);
        for (size_t i = 0; i < ico.t.size(); i += 3) {
            uint32_t a = ico.t[i], b = ico.t[i + 1], c = ico.t[i + 2];
            uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, all in the turning direction of the
            // parent.
            next.insert(next.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        ico.t = std::move(next);
    }
    return ico;
}

// ---- Extrusion -----------------------------------------------------------------------

struct ProfileRing {
    float inset, y;  // inset into the material, height
    float nh, nv;    // normal: outward (horizontal) and up parts
};

}  // namespace

// ---------------------------------------------------------------------------------------

std::shared_ptr<Mesh> Plane(float width, float depth, int segX, int segZ) {
    width = Positive(width, 1.0f, "plane width");
    depth = Positive(depth, 1.0f, "plane depth");
    segX = AtLeast(segX, 1, "plane segments");
    segZ = AtLeast(segZ, 1, "plane segments");
    Builder b;
    for (int i = 0; i <= segX; ++i)
        for (int j = 0; j <= segZ; ++j) {
            float u = static_cast<float>(i) / segX, v = static_cast<float>(j) / segZ;
            b.Add({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    // Vertices are stored in runs along z, segZ + 1 to a run, so a step in x moves the index by a
    // whole run.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (segZ + 1) + j); };
    for (int i = 0; i < segX; ++i)
        for (int j = 0; j < segZ; ++j) {
            // The first edge runs along +z and the second along +x, and Cross(z, x) = y, so the
            // plane faces up.
            b.Tri(at(i, j), at(i, j + 1), at(i + 1, j));
            b.Tri(at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
        }
    return b.Finish("Plane");
}

// A radius of 0 takes the sharp path in RoundedBox: two coordinates per face axis, flat normals,
// 24 vertices in total. Size checks happen there too.
std::shared_ptr<Mesh> Box(Vector3 size) {
    auto m = RoundedBox(size, 0.0f, 1);
    m->name = "Box";
    return m;
}

std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments) {
    Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    // One bad axis replaces the whole size by a unit cube. Negative sizes have been made positive
    // before this test.
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) {
        Log::Warning("MeshGen: box size must be above 0 on every axis; using 1");
        half = {0.5f, 0.5f, 0.5f};
    }
    // The smallest half size is the limit. At that radius the inner box has no extent on that
    // axis, and a cube becomes a sphere.
    float r = Mathf::Clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = AtLeast(segments, 1, "rounded box segments");
    // The rounded surface is the set of points at distance r from this inner box. The vertex loop
    // below depends on that.
    Vector3 inner = half - Vector3::one() * r;
    // Each face covers half of every rounded edge (45 degrees), spaced evenly in angle.
    int m = std::max(1, (segments + 1) / 2);
    // Returns the grid positions across a face from -a to a, where a is the half size and in the
    // half size of the inner box. The tangent spacing turns into equal angles once the points are
    // projected on the rounding. For a = 0.5, r = 0.1 and m = 2 they are about -0.5, -0.441, -0.4,
    // 0.4, 0.441 and 0.5.
    auto coords = [&](float a, float in) {
        std::vector<float> c;
        if (r <= 0.0f) return std::vector<float>{-a, a};
        for (int k = 0; k <= m; ++k) c.push_back(-in - r * std::tan(0.25f * Mathf::PI * (1.0f - static_cast<float>(k) / m)));
        // When the inner box has no extent here, -in and in coincide, and starting at 1 avoids a
        // doubled column.
        for (int k = in > 1e-6f * a ? 0 : 1; k <= m; ++k) c.push_back(in + r * std::tan(0.25f * Mathf::PI * k / m));
        // Sets the ends exactly, so rounding in the tangent cannot part neighbouring faces.
        c.front() = -a;
        c.back() = a;
        return c;
    };
    Builder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = 1; sign >= -1; sign -= 2) {
            // U x V = -N keeps both the winding outwards and the texture unmirrored.
            int ua = sign > 0 ? (axis + 2) % 3 : (axis + 1) % 3;
            int va = sign > 0 ? (axis + 1) % 3 : (axis + 2) % 3;
            std::vector<float> cu = coords(half[ua], inner[ua]), cv = coords(half[va], inner[va]);
            uint32_t base = static_cast<uint32_t>(b.pos.size());
            for (float u : cu)
                for (float v : cv) {
                    Vector3 q;
                    q[axis] = sign * half[axis];
                    q[ua] = u;
                    q[va] = v;
                    // c is the point of the inner box nearest to q. On the flat part of a face q -
                    // c is the face normal times r, near an edge it tilts, and c + n * r then lies
                    // on the rounding. Flat faces, edges and corners thus need no separate code.
                    Vector3 c{Mathf::Clamp(q.x, -inner.x, inner.x), Mathf::Clamp(q.y, -inner.y, inner.y),
                              Mathf::Clamp(q.z, -inner.z, inner.z)};
                    Vector3 d = q - c;
                    Vector3 faceN;
                    faceN[axis] = static_cast<float>(sign);
                    Vector3 n = (r > 0.0f && d.magnitude() > 1e-7f) ? d.normalized() : faceN;
                    Vector3 p = r > 0.0f ? c + n * r : q;
                    // The texture coordinates use the flat grid position from before the
                    // projection, so a face fills the square from 0 to 1 including its share of
                    // the rounding.
                    b.Add(p, n, {(u + half[ua]) / (2 * half[ua]), (v + half[va]) / (2 * half[va])});
                }
            uint32_t nv = static_cast<uint32_t>(cv.size());
            for (uint32_t i = 0; i + 1 < cu.size(); ++i)
                for (uint32_t j = 0; j + 1 < nv; ++j) {
                    uint32_t a = base + i * nv + j, bb = a + 1, c = a + nv, d = c + 1;
                    b.Tri(a, bb, c);
                    b.Tri(c, bb, d);
                }
        }
    }
    return b.Finish("RoundedBox");
}

std::shared_ptr<Mesh> UVSphere(float radius, int segments, int rings) {
    radius = Positive(radius, 0.5f, "sphere radius");
    segments = AtLeast(segments, 3, "sphere segments");
    rings = AtLeast(rings, 2, "sphere rings");
    Section s;
    // The arc runs from the bottom pole to the top one, so the normals face outwards. It is a
    // single section and therefore smooth throughout.
    AppendArc(s, 0.0f, 0.0f, radius, radius, -0.5f * Mathf::PI, 0.5f * Mathf::PI, rings);
    Builder b;
    Revolve(b, {s}, segments, radius);
    return b.Finish("UVSphere");
}

std::shared_ptr<Mesh> IcoSphere(float radius, int subdivisions) {
    radius = Positive(radius, 0.5f, "sphere radius");
    // Clamped without a warning. The triangle count grows fourfold per step, which makes the upper
    // bound matter.
    subdivisions = Mathf::Clamp(subdivisions, 0, 6);
    Ico ico = MakeIco(subdivisions);
    // Spherical UVs with the seam on the +z meridian (x = 0, z > 0). Triangles crossing it are
    // cut there so both sides get their own seam vertices; pole vertices get the u of the
    // triangle they serve. Everything keeps the analytic normal, so the cut is invisible.
    Builder b;
    const float seamEps = 1e-4f;
    // The angle starts at +z and grows towards +x, so u falls from 1 at the seam through 0.75 at
    // +x and 0.5 at -z, and nears 0 on arriving back at the seam.
    auto uOf = [](Vector3 p) {
        float phi = std::atan2(p.x, p.z);
        if (phi < 0.0f) phi += kTwoPi;
        return 1.0f - phi / kTwoPi;
    };
    // The angle from the top is scaled to give v = 1 at the top pole, 0.5 at the equator and 0 at
    // the bottom. The clamp keeps a y just outside the range from turning acos into NaN.
    auto vOf = [](Vector3 p) { return 1.0f - std::acos(Mathf::Clamp(p.y, -1.0f, 1.0f)) / Mathf::PI; };
    auto isPole = [](Vector3 p) { return std::fabs(p.x) < 1e-6f && std::fabs(p.z) < 1e-6f; };
    // side: +1 east of the seam (u near 1), -1 west (u near 0), 0 on the seam or a pole
    auto sideOf = [&](Vector3 p) {
        if (isPole(p)) return 0;
        // Corners this close to the seam count as lying on it, so no sliver is cut between them
        // and the seam.
        if (std::fabs(p.x) < seamEps && p.z > 0.0f) return 0;
        return p.x > 0.0f ? 1 : -1;
    };
    std::map<std::pair<uint32_t, int>, uint32_t> variant;  // (vertex, forced side) -> index
    // A seam vertex exists up to twice, with u = 1 for triangles on the east and u = 0 for those
    // on the west. Elsewhere forcedSide has no effect and the triangles share one vertex.
    auto vertex = [&](uint32_t i, int forcedSide) -> uint32_t {
        Vector3 p = ico.v[i];
        bool onSeam = !isPole(p) && std::fabs(p.x) < seamEps && p.z > 0.0f;
        int key = onSeam ? forcedSide : 0;
        auto it = variant.find({i, key});
        if (it != variant.end()) return it->second;
        float u = onSeam ? (forcedSide > 0 ? 1.0f : 0.0f) : uOf(p);
        uint32_t idx = b.Add(p * radius, p, {u, vOf(p)});
        variant.emplace(std::make_pair(i, key), idx);
        return idx;
    };
    std::map<std::pair<uint64_t, int>, uint32_t> cuts;  // (edge, side) -> seam vertex
    auto cut = [&](uint32_t a, uint32_t c, int side) -> uint32_t {
        uint32_t lo = std::min(a, c), hi = std::max(a, c);
        uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
        auto it = cuts.find({key, side});
        if (it != cuts.end()) return it->second;
        Vector3 p = ico.v[lo], q = ico.v[hi];
        // Finds where the edge passes x = 0: with p.x = 0.2 and q.x = -0.1 the factor is 0.2 /
        // 0.3, two thirds of the way. Ordering the ends by index gives both neighbours bitwise the
        // same point.
        Vector3 x = p + (q - p) * (p.x / (p.x - q.x));  // same arithmetic from either triangle
        x.x = 0.0f;
        // The position stays on the straight edge, so the cut does not change the shape; just the
        // normal and v are taken from the sphere.
        uint32_t idx = b.Add(x * radius, x.normalized(), {side > 0 ? 1.0f : 0.0f, vOf(x.normalized())});
        cuts.emplace(std::make_pair(key, side), idx);
        return idx;
    };
    // A pole vertex copy whose u is the mean of the other two corners.
    auto poleFix = [&](uint32_t& a, uint32_t b1, uint32_t c1) {
        if (!isPole(b.pos[a] / radius)) return;
        Vector2 t{(b.uv[b1].x + b.uv[c1].x) * 0.5f, b.uv[a].y};
        a = b.Add(b.pos[a], b.nrm[a], t);
    };
    // Fixing a pole replaces that corner's index, so it has to happen before the triangle is
    // stored. Corner order is kept.
    auto emit = [&](uint32_t a, uint32_t b1, uint32_t c1) {
        poleFix(a, b1, c1);
        poleFix(b1, a, c1);
        poleFix(c1, a, b1);
        b.Tri(a, b1, c1);
    };
    for (size_t t = 0; t < ico.t.size(); t += 3) {
        uint32_t id[3] = {ico.t[t], ico.t[t + 1], ico.t[t + 2]};
        int side[3];
        for (int k = 0; k < 3; ++k) side[k] = sideOf(ico.v[id[k]]);
        bool east = side[0] > 0 || side[1] > 0 || side[2] > 0;
        bool west = side[0] < 0 || side[1] < 0 || side[2] < 0;
        // Crossing the seam needs corners on both sides and a crossing in front (z > 0).
        bool crosses = false;
        if (east && west) {
            for (int k = 0; k < 3; ++k) {
                int l = (k + 1) % 3;
                // Opposite signs mean one x is above 0 and the other is not, so the division below
                // cannot be by zero.
                if (side[k] * side[l] < 0) {
                    Vector3 p = ico.v[id[k]], q = ico.v[id[l]];
                    float z = p.z + (q.z - p.z) * (p.x / (p.x - q.x));
                    // An edge may also pass x = 0 on the far side, where u runs smoothly through
                    // 0.5 and no cut is wanted.
                    if (z > 0.0f) crosses = true;
                }
            }
        }
        if (!crosses) {
            // The side matters here just for corners on the seam: they take u = 1 if the triangle
            // reaches east, otherwise u = 0.
            int s = east ? 1 : -1;
            emit(vertex(id[0], s), vertex(id[1], s), vertex(id[2], s));
            continue;
        }
        // Rotate so the corner whose neighbours differ from it comes first.
        // A seam corner (or pole) between the two sides comes first; otherwise the corner that
        // is alone on its side.
        int lone = -1;
        for (int k = 0; k < 3 && lone < 0; ++k)
            if (side[k] == 0) lone = k;
        for (int k = 0; k < 3 && lone < 0; ++k)
            if (side[(k + 1) % 3] != side[k] && side[(k + 2) % 3] != side[k]) lone = k;
        uint32_t A = id[lone], B = id[(lone + 1) % 3], C = id[(lone + 2) % 3];
        int sa = side[lone], sb = side[(lone + 1) % 3], sc = side[(lone + 2) % 3];
        if (sa == 0) {
            // A on the seam (or a pole), B and C on opposite sides: one cut on BC.
            uint32_t xb = cut(B, C, sb), xc = cut(B, C, sc);
            emit(vertex(A, sb), vertex(B, sb), xb);
            emit(vertex(A, sc), xc, vertex(C, sc));
        } else {
            // A alone on one side: cuts on AB and AC.
            uint32_t ab = cut(A, B, sa), ac = cut(A, C, sa);
            int so = -sa;
            uint32_t ab2 = cut(A, B, so), ac2 = cut(A, C, so);
            emit(vertex(A, sa), ab, ac);
            // Beyond the seam the remaining piece has four corners, ab2, B, C and ac2, and is
            // split along the diagonal from ab2 to C.
            emit(ab2, vertex(B, so), vertex(C, so));
            emit(ab2, vertex(C, so), ac2);
        }
    }
    return b.Finish("IcoSphere");
}

// Returns a corrected copy; DomeSections divides and subtracts with these values without testing
// them again.
DomeDesc CheckedDome(const DomeDesc& desc) {
    DomeDesc d = desc;
    d.radius = Positive(desc.radius, 0.5f, "dome radius");
    d.height = Positive(desc.height, 0.3f, "dome height");
    d.rimWidth = std::max(0.0f, desc.rimWidth);
    // At most half of the smaller of height and radius, so the cavity keeps at least half the
    // height. A radius of 0.5 and a height of 0.3 allow 0.15.
    d.thickness = Mathf::Clamp(desc.thickness, 0.0f, std::min(0.5f * d.height, 0.5f * d.radius));
    d.radialSegments = AtLeast(desc.radialSegments, 3, "dome segments");
    d.rings = AtLeast(desc.rings, 1, "dome rings");
    return d;
}

std::shared_ptr<Mesh> Dome(const DomeDesc& desc) {
    const DomeDesc d = CheckedDome(desc);
    float outer = 1.0f;
    std::vector<Section> secs = DomeSections(d, outer);
    Builder b;
    Revolve(b, secs, d.radialSegments, outer);
    auto mesh = b.Finish("Dome");
    // Replaces the profile normals that Finish has stored by ones computed from the mesh itself.
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, int heightSegments, bool caps) {
    radius = Positive(radius, 0.5f, "cylinder radius");
    height = Positive(height, 1.0f, "cylinder height");
    segments = AtLeast(segments, 3, "cylinder segments");
    heightSegments = AtLeast(heightSegments, 1, "cylinder height segments");
    float hy = height * 0.5f;
    std::vector<Section> secs;
    // Caps and side are separate sections, so their rims have their own vertices and stay sharp.
    // Bottom, side and top follow the profile upwards, which keeps the outside on the right.
    if (caps) secs.push_back(DiscSection(radius, -hy, false));
    Section side;
    AppendLine(side, radius, -hy, radius, hy, heightSegments);
    secs.push_back(side);
    if (caps) secs.push_back(DiscSection(radius, hy, true));
    Builder b;
    Revolve(b, secs, segments, radius);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int capRings) {
    radius = Positive(radius, 0.25f, "capsule radius");
    segments = AtLeast(segments, 3, "capsule segments");
    capRings = AtLeast(capRings, 1, "capsule cap rings");
    // The height includes both caps: height 2 and radius 0.5 leave a straight part from -0.5 to
    // 0.5. A height of twice the radius or less gives a sphere.
    float body = std::max(0.0f, height * 0.5f - radius);
    Section s;
    AppendArc(s, 0.0f, -body, radius, radius, -0.5f * Mathf::PI, 0.0f, capRings);
    // The three pieces share one section, so the joints are smooth and their common points are
    // stored once. Without a straight part the arcs meet directly at the equator.
    if (body > 0.0f) AppendLine(s, radius, -body, radius, body, 1);
    AppendArc(s, 0.0f, body, radius, radius, 0.0f, 0.5f * Mathf::PI, capRings);
    Builder b;
    Revolve(b, {s}, segments, radius);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    majorRadius = Positive(majorRadius, 0.5f, "torus radius");
    // The tube stays thinner than the ring radius, so its inner side does not reach the axis and
    // the hole stays open.
    minorRadius = Mathf::Clamp(Positive(minorRadius, 0.15f, "torus tube radius"), 1e-4f, majorRadius * 0.999f);
    majorSegments = AtLeast(majorSegments, 3, "torus segments");
    minorSegments = AtLeast(minorSegments, 3, "torus tube segments");
    Section s;
    // Counter-clockwise round the tube (outside on the right), starting and ending underneath;
    // the closing point repeats the first exactly so the v seam has no crack.
    for (int k = 0; k <= minorSegments; ++k) {
        // The modulo sends the last step back to the first angle, so position and normal are
        // identical, while Revolve still gives the last row its own v.
        float a = -0.5f * Mathf::PI + kTwoPi * (k % minorSegments) / minorSegments;
        float c = std::cos(a), sn = std::sin(a);
        s.pts.push_back({majorRadius + minorRadius * c, minorRadius * sn, c, sn});
    }
    Builder b;
    Revolve(b, {s}, majorSegments, majorRadius + minorRadius);
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments, bool cap) {
    radius = Positive(radius, 0.5f, "cone radius");
    height = Positive(height, 1.0f, "cone height");
    segments = AtLeast(segments, 3, "cone segments");
    std::vector<Section> secs;
    if (cap) secs.push_back(DiscSection(radius, 0.0f, false));
    Section side;
    // The cone stands on y = 0 with its tip at height, unlike Cylinder, which is centred on the
    // origin. Radius 0.5 and height 1 give the side normal (0.894, 0.447).
    AppendLine(side, radius, 0.0f, 0.0f, height, 1);
    secs.push_back(side);
    Builder b;
    Revolve(b, secs, segments, radius);
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> Extrude(const Outline& outline, const ExtrudeDesc& desc) {
    Builder b;
    // The outline lies in the x, z plane, its second coordinate becoming z. The edge normals
    // further down need the cleaned loop to run counter-clockwise.
    Outline outer = Shapes2D::Cleaned(outline);
    if (outer.size() < 3 || std::fabs(Shapes2D::SignedArea(outer)) <= 0.0f) {
        Log::Warning("MeshGen: Extrude needs an outline enclosing some area");
        // The caller gets an empty mesh here, not a null pointer.
        return b.Finish("Extrude");
    }
    float depth = Positive(desc.depth, 0.2f, "extrude depth");
    // At half the depth the two bevels meet and no straight wall is left between them.
    float bevel = Mathf::Clamp(desc.bevel, 0.0f, depth * 0.5f);
    int bevelSteps = AtLeast(desc.bevelSegments, 1, "bevel segments");
    float hardCos = std::cos(Mathf::Clamp(desc.hardCornerDeg, 0.0f, 180.0f) * Mathf::Deg2Rad);
    float top = depth * 0.5f;

    // Profile across an edge, from the top cap's border down to the bottom cap's border, as
    // sections split by hard edges.
    std::vector<std::vector<ProfileRing>> profile;
    if (bevel <= 0.0f) {
        profile.push_back({{0.0f, top, 1, 0}, {0.0f, -top, 1, 0}});
    } else if (desc.bevelStyle == BevelStyle::Chamfer) {
        const float s = std::sqrt(0.5f);
        // Three sections, so the chamfer edges are hard: a 45 degree face, the wall, and a 45
        // degree face below. The wall is left out when the bevels use up the depth; bevelSteps has
        // no effect in this style.
        profile.push_back({{bevel, top, s, s}, {0.0f, top - bevel, s, s}});
        if (top - bevel > 1e-6f) profile.push_back({{0.0f, top - bevel, 1, 0}, {0.0f, -top + bevel, 1, 0}});
        profile.push_back({{0.0f, -top + bevel, s, -s}, {bevel, -top, s, -s}});
    } else {
        std::vector<ProfileRing> round;
        // Quarter circles of radius `bevel` round the top and bottom edges; beta is the normal's
        // angle from straight up.
        auto arcRing = [&](float beta, float centreY) {
            float sn = std::sin(beta), cs = std::cos(beta);
            return ProfileRing{bevel * (1.0f - sn), centreY + bevel * cs, sn, cs};
        };
        for (int k = 0; k <= bevelSteps; ++k) round.push_back(arcRing(0.5f * Mathf::PI * k / bevelSteps, top - bevel));
        // With a straight wall the second arc repeats the outward normal lower down, and the quad
        // between the two arcs is the wall. Without one the first ring would coincide with the end
        // of the upper arc and is skipped.
        for (int k = top - bevel > 1e-6f ? 0 : 1; k <= bevelSteps; ++k)
            round.push_back(arcRing(0.5f * Mathf::PI * (1.0f + static_cast<float>(k) / bevelSteps), -top + bevel));
        // Exact end values make the border rings agree with the caps, which are placed at the same
        // inset and height.
        round.front() = {bevel, top, 0, 1};
        round.back() = {bevel, -top, 0, -1};
        profile.push_back(round);
    }
    // Taken from the top border but used for both caps, as the profile is symmetric.
    float capInset = profile.front().front().inset;

    std::vector<Outline> loops{outer};
    for (const Outline& h : desc.holes) {
        Outline c = Shapes2D::Cleaned(h);
        if (c.size() < 3) continue;
        std::reverse(c.begin(), c.end());  // holes run clockwise: the material is on their left too
        loops.push_back(std::move(c));
    }
    Vector2 lo, hi;
    Shapes2D::GetBounds(outer, lo, hi);
    // The longer side scales both directions, so the cap texture is not stretched: a 2 by 1
    // outline covers u from 0 to 1 and v from 0 to 0.5.
    float uvSize = std::max(hi.x - lo.x, hi.y - lo.y);
    std::vector<Outline> insetLoops;

    for (const Outline& loop : loops) {
        size_t n = loop.size();
        std::vector<Vector2> edgeN(n), miter(n), smoothN(n);
        std::vector<bool> hard(n);
        std::vector<float> along(n + 1, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            Vector2 d = (loop[(i + 1) % n] - loop[i]).normalized();
            edgeN[i] = {d.y, -d.x};  // right of the walk: out of the material
            along[i + 1] = along[i] + (loop[(i + 1) % n] - loop[i]).magnitude();
        }
        for (size_t i = 0; i < n; ++i) {
            Vector2 a = edgeN[(i + n - 1) % n], c = edgeN[i];
            float cosTurn = Vector2::Dot(a, c);
            // A turn sharper than the limit is hard. With a limit of 30 degrees (cosine 0.866) a
            // square corner, cosine 0, gets two normals, while a 20 degree bend, cosine 0.94,
            // shares one.
            hard[i] = cosTurn < hardCos;
            smoothN[i] = (a + c).normalized();
            // Opposite normals cancel when the outline turns straight back; the outgoing edge's
            // normal then stands in.
            if (smoothN[i].sqrMagnitude() < 0.5f) smoothN[i] = c;
            // Scaled so that moving a corner by this vector shifts both adjoining edges by exactly
            // 1: for a square corner its length is 1.414. The lower bound on the divisor covers an
            // outline that doubles back.
            Vector2 m = (a + c) / std::max(1.0f + cosTurn, 1e-3f);
            float len = m.magnitude();
            // The length is 1 / cos(half the turn), so the limit of 4 takes hold for turns above
            // about 151 degrees. There the edges move in by less than the full inset.
            if (len > 4.0f) m = m * (4.0f / len);  // very sharp corners: keep the inset sane
            miter[i] = m;
        }
        Outline inset(n);
        // Subtracting the miter moves into the material, so the outer loop shrinks and the holes
        // grow.
        for (size_t i = 0; i < n; ++i) inset[i] = loop[i] - miter[i] * capInset;
        insetLoops.push_back(inset);

        // One column of vertices per (corner, normal); smooth corners share theirs.
        auto makeColumn = [&](size_t i, Vector2 n2, float u) {
            std::vector<std::vector<uint32_t>> col;
            for (const auto& sec : profile) {
                std::vector<uint32_t> ids;
                for (const ProfileRing& pr : sec) {
                    Vector2 p = loop[i] - miter[i] * pr.inset;
                    Vector3 nn{n2.x * pr.nh, pr.nv, n2.y * pr.nh};
                    // The second texture coordinate is a placeholder until setV fills it in.
                    ids.push_back(b.Add({p.x, pr.y, p.y}, nn, {u, 0.0f}));
                }
                col.push_back(std::move(ids));
            }
            return col;
        };
        float perimeter = along[n];
        // v runs 0 (top) to 1 (bottom) across the whole edge profile.
        float profileLen = 0.0f;
        for (const auto& sec : profile)
            for (size_t k = 1; k < sec.size(); ++k)
                profileLen += std::hypot(sec[k].inset - sec[k - 1].inset, sec[k].y - sec[k - 1].y);
        auto setV = [&](std::vector<std::vector<uint32_t>>& col) {
            float walked = 0.0f;
            for (size_t s = 0; s < profile.size(); ++s)
                for (size_t k = 0; k < profile[s].size(); ++k) {
                    const auto& sec = profile[s];
                    if (k > 0) walked += std::hypot(sec[k].inset - sec[k - 1].inset, sec[k].y - sec[k - 1].y);
                    // Sections meet at the same point, so the distance carries over between them
                    // without a gap. It is measured from the top border, where v is 1, and v falls
                    // to 0 at the bottom border.
                    b.uv[col[s][k]].y = 1.0f - walked / profileLen;
                }
        };
        // outCols[i] serves the edge that leaves corner i and inCols[i] the edge that arrives
        // there. They differ at hard corners; at smooth ones they hold the same indices.
        std::vector<std::vector<std::vector<uint32_t>>> outCols(n), inCols(n);
        for (size_t i = 0; i < n; ++i) {
            float u = along[i] / perimeter;
            if (hard[i]) {
                inCols[i] = makeColumn(i, edgeN[(i + n - 1) % n], u);
                outCols[i] = makeColumn(i, edgeN[i], u);
                setV(inCols[i]);
                setV(outCols[i]);
            } else {
                outCols[i] = makeColumn(i, smoothN[i], u);
                setV(outCols[i]);
                inCols[i] = outCols[i];
            }
        }
        // The loop closes at u = 1 on copies of the first corner's incoming column.
        auto closing = makeColumn(0, hard[0] ? edgeN[n - 1] : smoothN[0], 1.0f);
        setV(closing);
        for (size_t i = 0; i < n; ++i) {
            const auto& A = outCols[i];
            const auto& B = (i + 1 == n) ? closing : inCols[i + 1];
            for (size_t s = 0; s < profile.size(); ++s)
                for (size_t k = 0; k + 1 < profile[s].size(); ++k) {
                    b.Tri(A[s][k], B[s][k], A[s][k + 1]);
                    b.Tri(A[s][k + 1], B[s][k], B[s][k + 1]);
                }
        }
    }

    // Caps on the inset outlines: triangulated once, used up (reversed) and down.
    std::vector<Outline> insetHoles(insetLoops.begin() + 1, insetLoops.end());
    // The returned indices must count the outer loop first and then the holes in order, because
    // the cap vertices below are added in that sequence.
    std::vector<uint32_t> capTris = Shapes2D::Triangulate(insetLoops[0], insetHoles);
    for (int side = 0; side < 2; ++side) {
        float y = side == 0 ? top : -top;
        uint32_t base = static_cast<uint32_t>(b.pos.size());
        for (const Outline& l : insetLoops)
            for (Vector2 p : l)
                b.Add({p.x, y, p.y}, side == 0 ? Vector3::up() : Vector3::down(), {(p.x - lo.x) / uvSize, (p.y - lo.y) / uvSize});
        for (size_t i = 0; i + 2 < capTris.size(); i += 3) {
            // Counter-clockwise in the plane faces down; the top cap takes them reversed.
            if (side == 0)
                b.Tri(base + capTris[i], base + capTris[i + 2], base + capTris[i + 1]);
            else
                b.Tri(base + capTris[i], base + capTris[i + 1], base + capTris[i + 2]);
        }
    }
    return b.Finish("Extrude");
}

std::shared_ptr<Mesh> Mound(const MoundDesc& desc) {
    float R = Positive(desc.radius, 1.0f, "mound radius");
    float H = Positive(desc.height, 0.45f, "mound height");
    float B = Positive(desc.baseDepth, 0.12f, "mound base depth");
    float wobble = Mathf::Clamp(desc.wobble, 0.0f, 0.3f);
    // The vertices map one to one from the sphere. The texture is projected from above, so no seam
    // is needed and both halves share the ring where they meet.
    Ico ico = MakeIco(Mathf::Clamp(desc.subdivisions, 1, 6));
    // Superellipse profile: a full dome on top, a nearly flat underside, meeting at the widest
    // ring with vertical tangents on both sides (no crease round the edge).
    const float topExp = 2.0f / 2.3f, bottomExp = 2.0f / 4.0f;
    float maxR = R * (1.0f + wobble);
    std::vector<Vector3> pos(ico.v.size());
    std::vector<Vector2> uv(ico.v.size());
    for (size_t i = 0; i < ico.v.size(); ++i) {
        Vector3 s = ico.v[i];
        float horiz = std::hypot(s.x, s.z);
        float c = s.y;
        // The exponents 2/2.3 and 2/4 give r^2.3 + y^2.3 = 1 above and r^4 + y^4 = 1 below. For
        // s.y = 0.6 and horiz = 0.8 the top gets about 0.82 and 0.64, the underside 0.89 and 0.77.
        // At s.y = 0 both give radius 1 and height 0, so the halves meet.
        float radial = std::pow(Mathf::Clamp01(horiz), c >= 0 ? topExp : bottomExp);
        float vert = std::pow(std::fabs(c), c >= 0 ? topExp : bottomExp);
        // Smooth irregularity sampled on the sphere, so it is continuous everywhere.
        float wr = 1.0f + wobble * Noise::Fbm(s.x * 1.3f + 7.0f, s.z * 1.3f + 3.0f, desc.seed, 2);
        // A different offset, scale and seed make the height vary independently of the radius. It
        // is applied to the top half alone.
        float wh = 1.0f + wobble * Noise::Fbm(s.x * 1.7f - 5.0f, s.z * 1.7f + 11.0f, desc.seed + 1, 2);
        float r = R * radial * wr;
        // The direction is undefined on the axis; 0 avoids dividing by zero, and the radius there
        // is practically 0 anyway.
        float dirX = horiz > 1e-7f ? s.x / horiz : 0.0f, dirZ = horiz > 1e-7f ? s.z / horiz : 0.0f;
        Vector3 p{dirX * r, c >= 0 ? H * vert * wh : -B * vert, dirZ * r};
        pos[i] = p;
        // Scaling by the radius enlarged by the full wobble keeps the coordinates within 0 to 1 as
        // long as the noise stays within -1 to 1.
        uv[i] = {0.5f + p.x / (2.0f * maxR), 0.5f + p.z / (2.0f * maxR)};
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Mound";
    mesh->SetVertices(pos);
    mesh->SetUV(uv);
    mesh->SetTriangles(ico.t);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Combine(const std::vector<MeshPart>& parts) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> tri;
    // Colours must exist for the whole result or not at all, so this has to be known before the
    // first vertex is copied. Parts without colours are then filled with white.
    bool anyColor = false;
    for (const MeshPart& part : parts)
        if (part.mesh && !part.mesh->colors().empty()) anyColor = true;
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        auto base = static_cast<uint32_t>(pos.size());
        // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by
        // 2 turns the normal (1, 1, 0) into (0.5, 1, 0), and the surface direction (1, -1, 0) into
        // (2, -1, 0); their dot product is still 0.
        Matrix4x4 normalM = part.transform.inverse().transpose();
        Vector3 c0 = part.transform.GetColumn3(0), c1 = part.transform.GetColumn3(1), c2 = part.transform.GetColumn3(2);
        // A negative determinant means the transform mirrors, which would turn the triangles
        // inside out; swapping two corners below restores their facing.
        bool mirrored = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f;
        size_t nv = m.vertices().size();
        std::vector<Vector3> normals = m.normals();
        if (normals.size() != nv) {
            // Works on a copy, so the part's own mesh stays as it was.
            Mesh copy = m;
            copy.RecalculateNormals();
            normals = copy.normals();
        }
        for (size_t i = 0; i < nv; ++i) {
            pos.push_back(part.transform.MultiplyPoint3x4(m.vertices()[i]));
            nrm.push_back(normalM.MultiplyVector(normals[i]).normalized());
            uv.push_back(i < m.uv().size() ? m.uv()[i] : Vector2::zero());
            if (anyColor) col.push_back(i < m.colors().size() ? m.colors()[i] : Color::white());
        }
        const auto& t = m.triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // Indices are checked against this part's own vertex count before base is added;
            // otherwise a stray one could land on a vertex of a later part.
            if (t[i] >= nv || t[i + 1] >= nv || t[i + 2] >= nv) continue;
            if (mirrored)
                tri.insert(tri.end(), {base + t[i], base + t[i + 2], base + t[i + 1]});
            else
                tri.insert(tri.end(), {base + t[i], base + t[i + 1], base + t[i + 2]});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Combined";
    mesh->SetVertices(pos);
    mesh->SetNormals(nrm);
    mesh->SetUV(uv);
    if (anyColor) mesh->SetColors(col);
    mesh->SetTriangles(tri);
    mesh->RecalculateBounds();
    return mesh;
}

// Changes the mesh in place by the same rules as Combine: inverse transpose for the normals and
// swapped corners under a mirroring transform. Colours and texture coordinates are not touched.
void TransformMesh(Mesh& mesh, const Matrix4x4& transform) {
    Matrix4x4 normalM = transform.inverse().transpose();
    for (Vector3& p : mesh.MutableVertices()) p = transform.MultiplyPoint3x4(p);
    for (Vector3& n : mesh.MutableNormals()) n = normalM.MultiplyVector(n).normalized();
    Vector3 c0 = transform.GetColumn3(0), c1 = transform.GetColumn3(1), c2 = transform.GetColumn3(2);
    if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f) {
        std::vector<uint32_t> t = mesh.triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) std::swap(t[i + 1], t[i + 2]);
        mesh.SetTriangles(t);
    }
    // Positions and normals were written through references, so the mesh is told about the change
    // afterwards, and the bounds are computed from the new positions.
    mesh.MarkChanged();
    mesh.RecalculateBounds();
}

void ApplyVertexColor(Mesh& mesh, Color color) {
    // One entry per vertex; earlier colours are replaced.
    mesh.SetColors(std::vector<Color>(mesh.vertices().size(), color));
}

void ApplyVertexColor(Mesh& mesh, const std::function<Color(Vector3, Vector3)>& colorOf) {
    std::vector<Color> c(mesh.vertices().size(), Color::white());
    const auto& n = mesh.normals();
    // The callback receives position and normal, with up standing in for a missing normal. An
    // empty function paints white, as calling it would throw.
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = colorOf ? colorOf(mesh.vertices()[i], i < n.size() ? n[i] : Vector3::up()) : Color::white();
    mesh.SetColors(c);
}

// Points are (radius, y) and must run from bottom to top: the first end is closed facing down and
// the last facing up. The arguments are used as given, so the profile needs some length, because v
// divides by it, and segments must be above 0. Angles start at +x here, through Around, not at +z
// as in Revolve.
std::shared_ptr<Mesh> Lathe(std::span<const Vector2> profile, int segments, bool faceted) {
    Builder b;
    const int rings = static_cast<int>(profile.size());
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    std::vector<float> along(rings, 0.0f);
    for (int i = 1; i < rings; ++i) along[i] = along[i - 1] + (profile[i] - profile[i - 1]).magnitude();
    auto v = [&](int i) { return along[i] / along[rings - 1]; };

    // The faceted form gives each quad four vertices and a single normal, so edges show in both
    // directions. It yields four vertices per quad where the smooth form shares them between
    // neighbours.
    if (faceted) {
        for (int i = 0; i + 1 < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const float a0 = j * step, a1 = (j + 1) * step;
                Vector3 pa = Around(profile[i], a0), pb = Around(profile[i], a1);
                Vector3 pc = Around(profile[i + 1], a0), pd = Around(profile[i + 1], a1);
                // Either triangle collapses at a point of the axis; their sum still faces out.
                Vector3 n = (Vector3::Cross(pc - pa, pb - pa) + Vector3::Cross(pc - pb, pd - pb)).normalized();
                const float u0 = static_cast<float>(j) / segments, u1 = static_cast<float>(j + 1) / segments;
                uint32_t a = b.Add(pa, n, {u0, v(i)}), bb = b.Add(pb, n, {u1, v(i)});
                uint32_t c = b.Add(pc, n, {u0, v(i + 1)}), d = b.Add(pd, n, {u1, v(i + 1)});
                // With the lower ring on the axis pa and pb coincide and this triangle has no
                // area; the next line does the same for pc and pd. These inserts bypass
                // Builder::Tri and its area test, so the radius check takes its place.
                if (profile[i].x > 0) b.tri.insert(b.tri.end(), {a, c, bb});
                if (profile[i + 1].x > 0) b.tri.insert(b.tri.end(), {bb, c, d});
            }
    } else {
        // Each ring's normal is the mean of its two profile edges' normals.
        std::vector<Vector2> n2(rings);
        for (int i = 0; i < rings; ++i) {
            Vector2 sum;
            // An edge's normal is its direction turned to the right, as in Pt, and both edges
            // count equally whatever their length. A vertical wall followed by a flat inward step
            // gives (0.707, 0.707). End points have one edge and take its normal.
            if (i > 0) sum += Vector2(profile[i].y - profile[i - 1].y, profile[i - 1].x - profile[i].x).normalized();
            if (i + 1 < rings)
                sum += Vector2(profile[i + 1].y - profile[i].y, profile[i].x - profile[i + 1].x).normalized();
            n2[i] = sum.normalized();
        }
        const uint32_t first = 0;
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j <= segments; ++j) {
                const float a = j * step;
                b.Add(Around(profile[i], a), Vector3(n2[i].x * std::cos(a), n2[i].y, n2[i].x * std::sin(a)),
                      {static_cast<float>(j) / segments, v(i)});
            }
        const uint32_t row = segments + 1;
        for (int i = 0; i + 1 < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                uint32_t a = first + i * row + j, bb = a + 1, c = a + row, d = c + 1;
                if (profile[i].x > 0) b.tri.insert(b.tri.end(), {a, c, bb});
                if (profile[i + 1].x > 0) b.tri.insert(b.tri.end(), {bb, c, d});
            }
    }
    // Flat discs close the ends that do not meet the axis.
    for (int end = 0; end < 2; ++end) {
        const Vector2 rim = profile[end == 0 ? 0 : rings - 1];
        // A profile that ends on the axis is closed already.
        if (rim.x <= 0) continue;
        const Vector3 n = end == 0 ? Vector3::down() : Vector3::up();
        const uint32_t centre = b.Add({0, rim.y, 0}, n, {0.5f, 0.5f});
        const uint32_t start = static_cast<uint32_t>(b.pos.size());
        // The rim is added again with the disc's normal, which keeps the edge to the side sharp.
        // The texture is projected along y, so one copy per column is enough and the last triangle
        // wraps to the first.
        for (int j = 0; j < segments; ++j) {
            Vector3 p = Around(rim, j * step);
            b.Add(p, n, {0.5f + 0.5f * p.x / rim.x, 0.5f + 0.5f * p.z / rim.x});
        }
        for (int j = 0; j < segments; ++j) {
            uint32_t p0 = start + j, p1 = start + (j + 1) % segments;
            if (end == 0)
                b.tri.insert(b.tri.end(), {centre, p0, p1});
            else
                b.tri.insert(b.tri.end(), {centre, p1, p0});
        }
    }
    return b.Finish(faceted ? "Faceted lathe" : "Lathe");
}

}  // namespace fb::MeshGen
