/*
 * Turns a render mesh into plain vertex and triangle arrays that can be cut, and such arrays back
 * into a mesh. FromMesh does its steps in a fixed order: positions are welded first, then
 * triangles are filtered by the welded positions, normals are repaired from the triangles that
 * remain, and tangents come last because they need both normals and texture coordinates. Welding
 * overwrites coordinates but removes no vertex, so one index stays valid across all the per-vertex
 * arrays. FindTwinEdges depends on that welding too, as it joins triangles only where positions
 * are exactly equal.
 */
#include "kits/slice/MeshData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Mesh.h"

namespace fb {
namespace {

bool Finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Exact comparison is enough after WeldPositions, which copies coordinates from one vertex to
// another and never averages them.
bool SamePosition(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Unit length at any scale (Vector3::normalized gives zero below 1e-5, too coarse for small parts).
Vector3 Unit(Vector3 v, Vector3 fallback) {
    // Squared in double because a component of 1e-25 squares to 1e-50, which a float would round
    // to zero.
    double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    // Written as a negated test so that a NaN length also takes the fallback.
    if (!(len > 1e-30) || !std::isfinite(len)) return fallback;
    return {float(v.x / len), float(v.y / len), float(v.z / len)};
}

}  // namespace

// A neighbour within the tolerance lies in one of the 2 x 2 x 2 grid cells (two tolerances wide)
// nearest a point, found through a hash of the cells.
void WeldPositions(std::vector<Vector3>& positions, float tolerance) {
    const size_t n = positions.size();
    // FromMesh passes a tolerance of zero when no vertex is finite or all finite ones coincide;
    // there is then nothing to weld.
    if (n < 2 || !(tolerance > 0.0f)) return;
    // A power of two, so a mask can replace the modulo, and at least twice the point count, so
    // probing always reaches an empty slot.
    size_t capacity = 16;
    while (capacity < n * 2) capacity <<= 1;
    struct Slot {
        int64_t cx, cy, cz;
        int32_t head = -1;
    };
    std::vector<Slot> table(capacity);
    std::vector<int32_t> next(n, -1);
    const double inv = 0.5 / tolerance;
    // Returns the slot holding this cell, or the empty slot where it would go. The reference stays
    // valid because the table never grows.
    auto find = [&](int64_t x, int64_t y, int64_t z) -> Slot& {
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                     static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                     static_cast<uint64_t>(z) * 0x165667B19E3779F9ull;
        size_t i = (h ^ (h >> 29)) & (capacity - 1);
        while (table[i].head >= 0 && (table[i].cx != x || table[i].cy != y || table[i].cz != z))
            i = (i + 1) & (capacity - 1);
        return table[i];
    };
    const float tol2 = tolerance * tolerance;
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = positions[i];
        if (!Finite(p)) continue;
        int64_t c[3], side[3];
        for (int k = 0; k < 3; ++k) {
            double f = p[k] * inv, cell = std::floor(f);
            c[k] = static_cast<int64_t>(cell);
            // Picks the neighbour on the nearer side. With tolerance 0.1 cells are 0.2 wide: x =
            // 0.25 gives f = 1.25, so cell 1 and side -1, and cells 0 and 1 together span 0 to
            // 0.4, which covers 0.15 to 0.35.
            side[k] = f - cell < 0.5 ? -1 : 1;
        }
        int32_t match = -1;
        for (int q = 0; q < 8 && match < 0; ++q) {
            Slot& s = find(c[0] + (q & 1 ? side[0] : 0), c[1] + (q & 2 ? side[1] : 0), c[2] + (q & 4 ? side[2] : 0));
            for (int32_t r = s.head; r >= 0; r = next[r])
                if ((positions[r] - p).sqrMagnitude() <= tol2) {
                    match = r;
                    break;
                }
        }
        // A merged point is not entered in the table, so matches are made only against points that
        // kept their place. Welding therefore cannot creep along a chain: of points at 0, 0.8 and
        // 1.6 tolerances, the second moves to 0 and the third stays.
        if (match >= 0) {
            positions[i] = positions[match];
            continue;
        }
        Slot& s = find(c[0], c[1], c[2]);
        // A cell met for the first time must record its coordinates, or later probes could not
        // recognise it.
        if (s.head < 0) {
            s.cx = c[0];
            s.cy = c[1];
            s.cz = c[2];
        }
        next[i] = s.head;
        s.head = static_cast<int32_t>(i);
    }
}

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    uv.clear();
    tangents.clear();
    colors.clear();
    triangles.clear();
}

// Sums signed tetrahedra between one reference vertex and each triangle. The result is the
// enclosed volume only when the surface is closed.
double MeshData::Volume() const {
    // Relative to the first vertex, so a mesh far from the origin loses no precision.
    if (triangles.empty()) return 0.0;
    Vector3 o = positions[triangles[0]];
    double six = 0.0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Vector3 a = positions[triangles[t]] - o, b = positions[triangles[t + 1]] - o,
                c = positions[triangles[t + 2]] - o;
        // (b-a)x(c-a) points out of the front face, so a·(b x c) is six times the signed volume.
        double cx = double(c.y) * b.z - double(c.z) * b.y, cy = double(c.z) * b.x - double(c.x) * b.z,
               cz = double(c.x) * b.y - double(c.y) * b.x;
        // The three terms above hold c x b, the reverse of b x c, hence the subtraction. For a =
        // (1,0,0), b = (0,1,0), c = (0,0,1), cx is -1, so six grows by 1 and the volume is 1/6.
        six -= a.x * cx + a.y * cy + a.z * cz;
    }
    return six / 6.0;
}

// Covers every vertex, including those no triangle uses.
Bounds MeshData::ComputeBounds() const {
    Bounds b;
    if (positions.empty()) return b;
    Vector3 lo = positions[0], hi = positions[0];
    for (Vector3 p : positions) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    b.SetMinMax(lo, hi);
    return b;
}

MeshData MeshData::FromMesh(const Mesh& mesh, int* dropped) {
    MeshData m;
    m.positions = mesh.vertices();
    const size_t n = m.positions.size();
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vector3 p : m.positions)
        if (Finite(p)) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    // With no finite vertex lo stays above hi, and the size becomes zero instead of a huge false
    // diagonal.
    float size = n > 0 && lo.x <= hi.x ? (hi - lo).magnitude() : 0.0f;
    WeldPositions(m.positions, size * 1e-6f);

    int bad = 0;
    const auto& tris = mesh.triangles();
    m.triangles.reserve(tris.size());
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
        // Indices are tested before the positions they select, so a bad index is never used to
        // read.
        if (a >= n || b >= n || c >= n || !Finite(m.positions[a]) || !Finite(m.positions[b]) ||
            !Finite(m.positions[c])) {
            ++bad;
            continue;
        }
        Vector3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        // Triangles that have collapsed to an edge or a point are left out but not counted in
        // dropped.
        if (SamePosition(pa, pb) || SamePosition(pb, pc) || SamePosition(pc, pa)) continue;
        m.triangles.insert(m.triangles.end(), {a, b, c});
    }
    if (dropped) *dropped = bad;

    if (mesh.normals().size() == n) {
        m.normals = mesh.normals();
        // A zero vector marks a normal as broken, for the repair below to find.
        for (auto& v : m.normals)
            if (!Finite(v) || v.sqrMagnitude() < 1e-12f)
                v = Vector3::zero();
            else
                v = Unit(v, Vector3::zero());
    }
    if (m.normals.size() != n ||
        std::any_of(m.normals.begin(), m.normals.end(), [](Vector3 v) { return v == Vector3::zero(); })) {
        // Missing or broken normals: area-weighted ones from the triangles, per vertex that lacks one.
        std::vector<Vector3> acc(n, Vector3::zero());
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
            // The cross product is as long as twice the triangle's area, so adding it unnormalized
            // gives the weighting.
            Vector3 f = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            acc[a] += f;
            acc[b] += f;
            acc[c] += f;
        }
        // Keeps the good normals when the count was right; otherwise the array is empty here and
        // every entry starts as zero.
        m.normals.resize(n, Vector3::zero());
        for (size_t i = 0; i < n; ++i)
            if (m.normals[i] == Vector3::zero()) m.normals[i] = Unit(acc[i], Vector3::up());
    }
    for (auto& v : m.normals) v = Unit(v, Vector3::up());
    if (mesh.uv().size() == n)
        m.uv = mesh.uv();
    else
        m.uv.assign(n, Vector2::zero());
    for (auto& t : m.uv)
        if (!std::isfinite(t.x) || !std::isfinite(t.y)) t = Vector2::zero();
    if (mesh.colors().size() == n) m.colors = mesh.colors();
    ComputeTangents(m);
    return m;
}

void MeshData::ToMesh(Mesh& out) const {
    out.Clear();
    out.SetVertices(positions);
    out.SetNormals(normals);
    out.SetUV(uv);
    if (!colors.empty()) out.SetColors(colors);
    out.SetTriangles(triangles);
    // AsyncSliceable fits a piece's BoxCollider from these bounds.
    out.RecalculateBounds();
}

std::shared_ptr<Mesh> MeshData::ToMesh(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    ToMesh(*mesh);
    return mesh;
}

// Corner k stands for the edge from its vertex to the next corner of the same triangle, and
// twin[k] receives the corner where the reverse edge starts. Returns false at the first edge
// without exactly one partner, leaving twin only partly filled.
bool FindTwinEdges(const MeshData& m, std::vector<uint32_t>& twin, std::vector<uint32_t>* pointId) {
    const size_t n = m.positions.size(), corners = m.triangles.size();
    // Vertices at one position share an id, found through a hash of their exact bits.
    size_t cap = 16;
    while (cap < n * 2) cap <<= 1;
    std::vector<int32_t> slot(cap, -1);
    std::vector<uint32_t> local;
    std::vector<uint32_t>& id = pointId ? *pointId : local;
    id.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = m.positions[i];
        uint32_t bits[3];
        std::memcpy(bits, &p, sizeof bits);
        uint64_t h = (bits[0] * 0x9E3779B97F4A7C15ull) ^ (bits[1] * 0xC2B2AE3D27D4EB4Full) ^ bits[2];
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        size_t at = (h ^ (h >> 33)) & (cap - 1);
        while (slot[at] >= 0 && !SamePosition(m.positions[slot[at]], p)) at = (at + 1) & (cap - 1);
        if (slot[at] < 0) slot[at] = static_cast<int32_t>(i);
        // The id is the index of the first vertex at that position, so ids stay below n but have
        // gaps.
        id[i] = static_cast<uint32_t>(slot[at]);
    }
    // Each point's outgoing edges packed together: a few per point, so finding an edge's reverse
    // is a short scan that stays in cache.
    auto next = [](size_t k) { return k - k % 3 + (k % 3 + 1) % 3; };
    std::vector<uint32_t> begin(n + 1, 0);
    for (size_t k = 0; k < corners; ++k) ++begin[id[m.triangles[k]] + 1];
    // After this running sum, the edges leaving point a occupy out[begin[a]] up to out[begin[a +
    // 1]].
    for (size_t i = 0; i < n; ++i) begin[i + 1] += begin[i];
    struct Out {
        uint32_t to, corner;
    };
    std::vector<Out> out(corners);
    {
        std::vector<uint32_t> fill(begin.begin(), begin.end() - 1);
        for (size_t k = 0; k < corners; ++k)
            out[fill[id[m.triangles[k]]]++] = {id[m.triangles[next(k)]], static_cast<uint32_t>(k)};
    }
    twin.resize(corners);
    for (size_t k = 0; k < corners; ++k) {
        const uint32_t a = id[m.triangles[k]], b = id[m.triangles[next(k)]];
        int forward = 0, backward = 0;
        for (uint32_t e = begin[a]; e < begin[a + 1]; ++e) forward += out[e].to == b;
        for (uint32_t e = begin[b]; e < begin[b + 1]; ++e)
            if (out[e].to == a) ++backward, twin[k] = out[e].corner;
        // The edge counts itself in forward. An open border gives backward 0, and an edge shared
        // by four triangles gives forward 2.
        if (forward != 1 || backward != 1) return false;
    }
    return true;
}

// Needs one normal and one texture coordinate per vertex.
void ComputeTangents(MeshData& m) {
    const size_t n = m.positions.size();
    std::vector<Vector3> su(n, Vector3::zero()), sv(n, Vector3::zero());
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        uint32_t i[3] = {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]};
        Vector3 e1 = m.positions[i[1]] - m.positions[i[0]], e2 = m.positions[i[2]] - m.positions[i[0]];
        Vector2 d1 = m.uv[i[1]] - m.uv[i[0]], d2 = m.uv[i[2]] - m.uv[i[0]];
        float det = d1.x * d2.y - d2.x * d1.y;
        // Triangles with almost no area in texture space have no usable gradient and add nothing
        // to their vertices.
        if (std::fabs(det) < 1e-20f) continue;
        float r = 1.0f / det;
        // Position change per unit of u and of v. With e1 = (1,0,0), e2 = (0,1,0), d1 = (2,0), d2
        // = (0,1), det is 2 and du is (0.5,0,0).
        Vector3 du = (e1 * d2.y - e2 * d1.y) * r, dv = (e2 * d1.x - e1 * d2.x) * r;
        if (!Finite(du) || !Finite(dv)) continue;
        for (uint32_t k : i) {
            su[k] += du;
            sv[k] += dv;
        }
    }
    m.tangents.resize(n);
    for (size_t k = 0; k < n; ++k) {
        Vector3 nrm = m.normals[k];
        // Removes the part along the normal, so the tangent lies across it.
        Vector3 t = su[k] - nrm * Vector3::Dot(nrm, su[k]);
        if (t.sqrMagnitude() < 1e-20f) {
            // No usable texture gradient: any direction across the normal keeps the frame sound.
            Vector3 axis = std::fabs(nrm.x) < 0.9f ? Vector3::right() : Vector3::up();
            t = Vector3::Cross(axis, nrm);
        }
        t = Unit(t, Vector3::right());
        // Records whether Cross(normal, tangent) must be flipped to follow increasing v; mirrored
        // texture coordinates give -1.
        float w = Vector3::Dot(Vector3::Cross(nrm, t), sv[k]) < 0.0f ? -1.0f : 1.0f;
        m.tangents[k] = {t, w};
    }
}

}  // namespace fb
