/*
 * Builds a convex hull by growing a tetrahedron outwards. Run picks four corners that span a
 * volume and gives each remaining outside point to one face that sees it. While a face on the work
 * stack still has such points, Expand takes the farthest, replaces the faces it sees with a fan
 * around it and hands their points on to the new faces. Emit then writes the live faces and merges
 * coplanar neighbours. The steps share the face array, the point links and the visit stamps, so a
 * Builder serves for one Run.
 */
#include "kits/hull/ConvexHull.h"

#include <algorithm>
#include <cmath>

namespace fb {
namespace {

struct D3 {
    double x = 0, y = 0, z = 0;
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
};
double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Len(const D3& a) { return std::sqrt(Dot(a, a)); }

// The corners wind so that n points out, and Dot(n, p) + offset is the signed distance of p.
// Across each edge the neighbour holds the same two corners in reverse order. Replaced faces stay
// in the array with alive false, so face indices remain valid.
struct Face {
    uint32_t v[3];
    int32_t nbr[3];  // face across edge v[i] -> v[(i + 1) % 3]
    D3 n;
    double offset = 0;
    int32_t outside = -1;  // first point of this face's outside list
    bool alive = true;
};

class Builder {
public:
    // Every point is stored, even an unusable one, so indices in the result match the caller's
    // array. Only ids_ takes part in the hull: finite points that are marked, where a point past
    // the end of a shorter, non-empty mask counts as unmarked.
    Builder(std::span<const Vector3> pts, std::span<const uint8_t> use) {
        p_.reserve(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            p_.push_back({pts[i].x, pts[i].y, pts[i].z});
            bool ok = (use.empty() || (i < use.size() && use[i])) && std::isfinite(pts[i].x) &&
                      std::isfinite(pts[i].y) && std::isfinite(pts[i].z);
            if (ok) ids_.push_back(static_cast<uint32_t>(i));
        }
        next_.assign(pts.size(), -1);
        vertexStamp_.assign(pts.size(), 0);
        // A hull of n vertices has 2n - 4 faces; the ones replaced on the way add about as many.
        faces_.reserve(ids_.size() * 4 + 16);
        stamp_.reserve(ids_.size() * 4 + 16);
    }

    // Returns false when the points span no volume, before any triangle is written. The tolerance
    // is set by then, except with fewer than four usable points, where it stays 0.
    bool Run(ConvexHull& out) {
        if (ids_.size() < 4) return false;
        D3 lo = p_[ids_[0]], hi = lo;
        uint32_t ext[6] = {ids_[0], ids_[0], ids_[0], ids_[0], ids_[0], ids_[0]};
        for (uint32_t i : ids_) {
            const D3& q = p_[i];
            if (q.x < p_[ext[0]].x) ext[0] = i;
            if (q.x > p_[ext[1]].x) ext[1] = i;
            if (q.y < p_[ext[2]].y) ext[2] = i;
            if (q.y > p_[ext[3]].y) ext[3] = i;
            if (q.z < p_[ext[4]].z) ext[4] = i;
            if (q.z > p_[ext[5]].z) ext[5] = i;
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
        }
        // A few ulps of float at the points' size: generator noise, not shape.
        double scale = std::max(
            {std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y), std::fabs(hi.z)});
        // Float rounding grows with distance from the origin, so the largest coordinate counts as
        // well as the extent. A unit cube at the origin gives 3e-6 * 1.73, about 5.2e-6; moved
        // 1000 away on x, it gives about 3e-3. The last term keeps the tolerance above zero when
        // all points sit at the origin.
        eps_ = 3e-6 * std::max(scale, Len(hi - lo)) + 1e-30;
        out.tolerance = eps_;

        uint32_t a = ext[0], b = ext[1];
        double best = -1;
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j) {
                double d = Len(p_[ext[i]] - p_[ext[j]]);
                if (d > best) best = d, a = ext[i], b = ext[j];
            }
        if (best <= eps_) return false;
        D3 ab = p_[b] - p_[a];
        uint32_t c = a;
        best = 0;
        for (uint32_t i : ids_) {
            // The cross product is the area of the parallelogram on ab, so dividing by the base
            // leaves the distance from the line. If even the farthest point is within the
            // tolerance, the set is a line.
            double d = Len(Cross(ab, p_[i] - p_[a])) / Len(ab);
            if (d > best) best = d, c = i;
        }
        if (best <= eps_) return false;
        D3 n = Cross(ab, p_[c] - p_[a]);
        n = n * (1.0 / Len(n));
        uint32_t d = a;
        best = 0;
        for (uint32_t i : ids_) {
            double h = std::fabs(Dot(n, p_[i] - p_[a]));
            if (h > best) best = h, d = i;
        }
        if (best <= eps_) return false;
        // Makes abc face away from d, on which the winding of all four faces depends. For a at the
        // origin and b, c, d on the x, y and z axes, n is +z and d lies on its positive side;
        // after the swap the face looks down -z.
        if (Dot(n, p_[d] - p_[a]) > 0) std::swap(b, c);
        AddFace(a, b, c);
        AddFace(b, a, d);
        AddFace(c, b, d);
        AddFace(a, c, d);
        // Links faces whose edges run through the same two corners in opposite directions.
        for (int f = 0; f < 4; ++f)
            for (int e = 0; e < 3; ++e)
                for (int g = 0; g < 4; ++g)
                    for (int k = 0; k < 3; ++k)
                        if (faces_[g].v[k] == faces_[f].v[(e + 1) % 3] && faces_[g].v[(k + 1) % 3] == faces_[f].v[e])
                            faces_[f].nbr[e] = g;
        for (uint32_t i : ids_)
            if (i != a && i != b && i != c && i != d) Assign(i, 0, 4);
        for (int f = 0; f < 4; ++f)
            if (faces_[f].outside >= 0) work_.push_back(f);

        while (!work_.empty()) {
            int32_t f = work_.back();
            work_.pop_back();
            // Entries can be stale: a face may have been replaced, or its points used up, since it
            // was pushed.
            if (!faces_[f].alive || faces_[f].outside < 0) continue;
            Expand(f);
            // The face survives only if Expand gave up on its apex. That point has left the list,
            // so repeated tries come to an end.
            if (faces_[f].alive && faces_[f].outside >= 0) work_.push_back(f);
        }
        Emit(out);
        return true;
    }

private:
    double Dist(const Face& f, uint32_t i) const { return Dot(f.n, p_[i]) + f.offset; }

    // Neighbours start at -1 and the caller must link them. A face without area gets a zero
    // normal, which makes every distance to it 0, so no point is ever outside it.
    int32_t AddFace(uint32_t a, uint32_t b, uint32_t c) {
        Face f;
        f.v[0] = a, f.v[1] = b, f.v[2] = c;
        f.nbr[0] = f.nbr[1] = f.nbr[2] = -1;
        D3 n = Cross(p_[b] - p_[a], p_[c] - p_[a]);
        double len = Len(n);
        f.n = len > 0 ? n * (1.0 / len) : D3{};
        f.offset = -Dot(f.n, p_[a]);
        faces_.push_back(f);
        stamp_.push_back(0);
        return static_cast<int32_t>(faces_.size() - 1);
    }

    // Gives point i to the first live face in [from, to) it lies outside of; inside all, it is dropped.
    void Assign(uint32_t i, size_t from, size_t to) {
        for (size_t f = from; f < to; ++f) {
            Face& face = faces_[f];
            if (face.alive && Dist(face, i) > eps_) {
                // Pushes the point on the front of the list. This overwrites its link, so a caller
                // walking another list must read the next point first.
                next_[i] = face.outside;
                face.outside = static_cast<int32_t>(i);
                return;
            }
        }
    }

    // Needs a live face with at least one outside point. It either replaces the region the apex
    // sees or, if that region's border is no simple loop, drops the apex and leaves the faces as
    // they were.
    void Expand(int32_t f) {
        // The farthest outside point of f and every face it sees, grown from f across edges.
        int32_t apex = -1, prevOfApex = -1;
        double far = -1;
        for (int32_t i = faces_[f].outside, prev = -1; i >= 0; prev = i, i = next_[i]) {
            double d = Dist(faces_[f], i);
            if (d > far) far = d, apex = i, prevOfApex = prev;
        }
        // A new number makes all older stamps stale at once, with no array to clear.
        ++visit_;
        visible_.clear();
        visible_.push_back(f);
        stamp_[f] = visit_;
        // The list grows while it is walked, which spreads the search over the connected region
        // the apex sees.
        for (size_t k = 0; k < visible_.size(); ++k) {
            const Face& vf = faces_[visible_[k]];
            for (int e = 0; e < 3; ++e) {
                int32_t g = vf.nbr[e];
                if (g < 0 || stamp_[g] == visit_) continue;
                // A face whose plane the apex lies in, within the tolerance, counts as unseen and
                // is kept.
                if (Dist(faces_[g], apex) > eps_) {
                    stamp_[g] = visit_;
                    visible_.push_back(g);
                }
            }
        }
        // The horizon: edges from a visible face to one that is not, chained into one loop.
        horizon_.clear();
        for (int32_t vf : visible_)
            for (int e = 0; e < 3; ++e) {
                int32_t g = faces_[vf].nbr[e];
                if (g >= 0 && stamp_[g] != visit_)
                    horizon_.push_back({faces_[vf].v[e], faces_[vf].v[(e + 1) % 3], g, vf});
            }
        bool simple = horizon_.size() >= 3;
        for (size_t k = 0; simple && k + 1 < horizon_.size(); ++k) {
            // Finds the edge that starts where edge k ends and swaps it into the next place: 3-5,
            // 7-3, 5-7 becomes 3-5, 5-7, 7-3.
            size_t j = k + 1;
            while (j < horizon_.size() && horizon_[j].a != horizon_[k].b) ++j;
            if (j == horizon_.size())
                simple = false;
            else
                std::swap(horizon_[k + 1], horizon_[j]);
        }
        if (simple) {
            if (horizon_.back().b != horizon_.front().a) simple = false;
            ++visit_;
            for (const Edge& h : horizon_) {
                // A corner that starts two edges means the border touches itself, and a fan over
                // it would not be a proper surface.
                if (vertexStamp_[h.a] == visit_) simple = false;
                vertexStamp_[h.a] = visit_;
            }
        }
        // Unlink the apex from f's list either way: it becomes a vertex or, when the visible
        // region is no disk (a point a hair outside, where the tolerance disagrees with itself),
        // it is left out; the hull stays closed and convex within the tolerance.
        if (prevOfApex < 0)
            faces_[f].outside = next_[apex];
        else
            next_[prevOfApex] = next_[apex];
        if (!simple) return;

        const size_t first = faces_.size();
        const size_t m = horizon_.size();
        for (size_t k = 0; k < m; ++k) {
            const Edge& h = horizon_[k];
            // The edge keeps the direction it had in the visible face, so the new face winds
            // outwards too. Edge 0 lies on the horizon, edge 1 leads to the next face of the fan
            // and edge 2 to the previous one.
            int32_t nf = AddFace(h.a, h.b, static_cast<uint32_t>(apex));
            // Taken after AddFace, whose push_back may move the array.
            Face& out = faces_[h.outer];
            for (int e = 0; e < 3; ++e)
                if (out.nbr[e] == h.inner && out.v[e] == h.b && out.v[(e + 1) % 3] == h.a) out.nbr[e] = nf;
            faces_[nf].nbr[0] = h.outer;
        }
        for (size_t k = 0; k < m; ++k) {
            // Faces of the fan follow the order of the loop and wrap round: with m = 4, face 0
            // borders faces 1 and 3.
            faces_[first + k].nbr[1] = static_cast<int32_t>(first + (k + 1) % m);
            faces_[first + k].nbr[2] = static_cast<int32_t>(first + (k + m - 1) % m);
        }
        for (int32_t vf : visible_) faces_[vf].alive = false;
        for (int32_t vf : visible_) {
            for (int32_t i = faces_[vf].outside; i >= 0;) {
                // Read before Assign, which relinks the point into a new face's list.
                int32_t nx = next_[i];
                Assign(i, first, faces_.size());
                i = nx;
            }
            faces_[vf].outside = -1;
        }
        for (size_t k = first; k < faces_.size(); ++k)
            if (faces_[k].outside >= 0) work_.push_back(static_cast<int32_t>(k));
    }

    // Writes live faces only; index maps each one's slot to its output triangle. A cube ends up
    // with 12 triangles and 6 faces.
    void Emit(ConvexHull& out) {
        std::vector<int32_t> index(faces_.size(), -1);
        for (size_t f = 0; f < faces_.size(); ++f) {
            if (!faces_[f].alive) continue;
            index[f] = static_cast<int32_t>(out.triangles.size() / 3);
            out.triangles.insert(out.triangles.end(), {faces_[f].v[0], faces_[f].v[1], faces_[f].v[2]});
        }
        // Coplanar neighbours (each one's far corner within the tolerance of the other's plane)
        // join one face, which then shades flat with one normal.
        const size_t t = out.triangles.size() / 3;
        std::vector<uint32_t> parent(t);
        for (size_t i = 0; i < t; ++i) parent[i] = static_cast<uint32_t>(i);
        // Finds the representative of a merged group, shortening the path as it goes.
        auto root = [&](uint32_t x) {
            while (parent[x] != x) x = parent[x] = parent[parent[x]];
            return x;
        };
        for (size_t f = 0; f < faces_.size(); ++f) {
            if (!faces_[f].alive) continue;
            for (int e = 0; e < 3; ++e) {
                int32_t g = faces_[f].nbr[e];
                // Handles each pair once, from the face with the lower output number.
                if (g < 0 || !faces_[g].alive || index[g] < index[f]) continue;
                const Face &a = faces_[f], &b = faces_[g];
                // Rejects faces turned away from each other, which in a thin hull could pass the
                // distance test. A face with a zero normal fails here as well and is not merged.
                bool coplanar = Dot(a.n, b.n) > 0;
                for (int k = 0; k < 3 && coplanar; ++k)
                    coplanar = std::fabs(Dist(a, b.v[k])) <= eps_ && std::fabs(Dist(b, a.v[k])) <= eps_;
                if (coplanar) parent[root(index[g])] = root(index[f]);
            }
        }
        std::vector<int32_t> faceId(t, -1);
        std::vector<D3> sum;
        out.faceOf.resize(t);
        for (size_t i = 0; i < t; ++i) {
            uint32_t r = root(static_cast<uint32_t>(i));
            if (faceId[r] < 0) {
                faceId[r] = static_cast<int32_t>(sum.size());
                sum.push_back({});
            }
            out.faceOf[i] = static_cast<uint32_t>(faceId[r]);
            const uint32_t* v = &out.triangles[i * 3];
            // The cross product is as long as twice the triangle's area, so large triangles set
            // the face's normal and slivers barely turn it.
            sum[faceId[r]] = sum[faceId[r]] + Cross(p_[v[1]] - p_[v[0]], p_[v[2]] - p_[v[0]]);
        }
        out.faceNormals.resize(sum.size());
        for (size_t i = 0; i < sum.size(); ++i) {
            double len = Len(sum[i]);
            out.faceNormals[i] =
                len > 0 ? Vector3(float(sum[i].x / len), float(sum[i].y / len), float(sum[i].z / len)) : Vector3::up();
        }
    }

    // A border edge in the direction of the visible face: inner is that face, outer the one that
    // stays.
    struct Edge {
        uint32_t a, b;
        int32_t outer, inner;
    };
    std::vector<D3> p_;
    std::vector<uint32_t> ids_;
    // One link per point is enough for all the outside lists, because a point is in at most one of
    // them.
    std::vector<int32_t> next_;
    std::vector<Face> faces_;
    // One entry per face, added by AddFace. New entries are 0, which matches no search because
    // visit_ is raised before its first use.
    std::vector<uint32_t> stamp_;
    std::vector<uint32_t> vertexStamp_;
    std::vector<int32_t> work_, visible_;
    std::vector<Edge> horizon_;
    uint32_t visit_ = 0;
    double eps_ = 0;
};

}  // namespace

// Sums signed tetrahedra from the first corner to each triangle, positive for outward winding;
// triangles that touch that corner add nothing. For the corner tetrahedron with unit edges only
// the far triangle counts, giving 1 / 6. The points must be the array the hull was built from, as
// the triangles index into it.
double ConvexHull::Volume(std::span<const Vector3> points) const {
    if (triangles.empty()) return 0;
    Vector3 o = points[triangles[0]];
    double six = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Vector3 a = points[triangles[t]] - o, b = points[triangles[t + 1]] - o, c = points[triangles[t + 2]] - o;
        six -= double(a.x) * (double(c.y) * b.z - double(c.z) * b.y) +
               double(a.y) * (double(c.z) * b.x - double(c.x) * b.z) +
               double(a.z) * (double(c.x) * b.y - double(c.y) * b.x);
    }
    return six / 6.0;
}

// When the build fails, the result keeps its tolerance but has no triangles, so callers can test
// empty().
ConvexHull BuildConvexHull(std::span<const Vector3> points, std::span<const uint8_t> use) {
    ConvexHull hull;
    Builder b(points, use);
    if (!b.Run(hull)) {
        double tol = hull.tolerance;
        hull = ConvexHull{};
        hull.tolerance = tol;
    }
    return hull;
}

}  // namespace fb
