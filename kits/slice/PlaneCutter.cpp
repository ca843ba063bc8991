#include "kits/slice/PlaneCutter.h"

#include <algorithm>
#include <cmath>

namespace fb {
namespace {

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool Less(Vector3 a, Vector3 b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

Vector3 Unit(Vector3 v, Vector3 fallback) {
    double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (!(len > 1e-30) || !std::isfinite(len)) return fallback;
    return {float(v.x / len), float(v.y / len), float(v.z / len)};
}

void Push(MeshData& m, Vector3 p, Vector3 n, Vector2 uv, Tangent t, const Color* c) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    m.tangents.push_back(t);
    if (c) m.colors.push_back(*c);
}

// A triangle two of whose corners coincide covers nothing, and leaving it out keeps the surface
// closed: its two other edges run against each other. Gives whether it was kept.
bool AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = m.positions;
    if (Same(p[a], p[b]) || Same(p[b], p[c]) || Same(p[c], p[a])) return false;
    m.triangles.insert(m.triangles.end(), {a, b, c});
    return true;
}

}  // namespace

PlaneCutter::Vertex PlaneCutter::Between(const MeshData& m, uint32_t below, uint32_t above) const {
    // Always from the vertex below to the one above: both triangles on an edge get the very same
    // point, bit for bit, whatever their winding, so the pieces close without welding.
    float db = dist_[below], da = dist_[above];
    float t = db / (db - da);
    Vertex v;
    v.position = m.positions[below] + (m.positions[above] - m.positions[below]) * t;
    v.normal = Unit(m.normals[below] + (m.normals[above] - m.normals[below]) * t, m.normals[below]);
    v.uv = m.uv[below] + (m.uv[above] - m.uv[below]) * t;
    Vector3 td = m.tangents[below].direction + (m.tangents[above].direction - m.tangents[below].direction) * t;
    td = Unit(td - v.normal * Vector3::Dot(v.normal, td), m.tangents[below].direction);
    v.tangent = {td, t < 0.5f ? m.tangents[below].w : m.tangents[above].w};
    if (!m.colors.empty()) v.color = Color::Lerp(m.colors[below], m.colors[above], t);
    return v;
}

PlaneCutReport PlaneCutter::Cut(const MeshData& src, const Plane& plane, bool fillCut, const CutFaceMapping& mapping,
                                MeshData& negative, MeshData& positive) {
    PlaneCutReport report;
    Vector3 normal = Unit(plane.normal, Vector3::zero());
    float d = plane.distance;
    if (normal == Vector3::zero() || !std::isfinite(d)) {
        report.badPlane = true;
        normal = Vector3::up();
        d = INFINITY;
    }
    CutOnce(src, normal, d, fillCut, mapping, negative, positive, report);
    if (!fillCut || !(tangled_ || collided_)) return report;
    // Where the plane meets faces lying in it or a cluster of vertices a few ulps apart, the
    // fill can come out tangled, or welded points join two sheets of the surface. Then move the
    // plane off the cluster by a few tolerances: the pieces differ from the exact cut by less
    // than that, and they are closed.
    auto closed = [&] { return FindTwinEdges(negative, twin_) && FindTwinEdges(positive, twin_); };
    if (closed() || !FindTwinEdges(src, twin_)) return report;
    for (float shift : {4.0f, -4.0f, 16.0f, -16.0f}) {
        PlaneCutReport retry;
        CutOnce(src, normal, d + shift * eps_, fillCut, mapping, negative, positive, retry);
        retry.nudged = true;
        report = retry;
        if (closed()) return report;
    }
    // Last, the exact plane without the weld: the clusters stay, and so do the sheets they joined.
    weld_ = false;
    CutOnce(src, normal, d, fillCut, mapping, negative, positive, report);
    weld_ = true;
    report.piecesOpen = !closed();
    return report;
}

void PlaneCutter::CutOnce(const MeshData& src, Vector3 normal, float d, bool fillCut, const CutFaceMapping& mapping,
                          MeshData& negative, MeshData& positive, PlaneCutReport& report) {
    negative.Clear();
    positive.Clear();
    tangled_ = false;
    const size_t n = src.positions.size();
    const bool hasColors = src.colors.size() == n && n > 0;

    dist_.resize(n);
    side_.resize(n);
    float extent = std::fabs(std::isfinite(d) ? d : 0.0f);
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = src.positions[i];
        dist_[i] = Vector3::Dot(normal, p) + d;
        extent = std::max(extent, std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z))));
    }
    const float eps = eps_ = extent * 1e-6f + 1e-30f;
    bool anyBelow = false, anyAbove = false;
    for (size_t i = 0; i < n; ++i) {
        side_[i] = dist_[i] > eps ? 1 : (dist_[i] < -eps ? -1 : 0);
        anyBelow |= side_[i] < 0;
        anyAbove |= side_[i] > 0;
    }
    // Nothing on one side: the plane at most touches the mesh, which stays whole on the other.
    // Sorting its faces in the plane by their normals would tear a flat mesh into two sheets.
    if (!anyBelow || !anyAbove) {
        int8_t all = anyAbove ? 1 : -1;
        for (size_t i = 0; i < n; ++i) side_[i] = all;
    }

    for (auto& r : remap_) r.assign(n, -1);
    MeshData* out[2] = {&negative, &positive};
    // Room for about half the source and its cut on each side, so the arrays grow once at most.
    const size_t vertices = n / 2 + 64, corners = src.triangles.size() / 2 + 192;
    for (MeshData* m : out) {
        m->positions.reserve(vertices);
        m->normals.reserve(vertices);
        m->uv.reserve(vertices);
        m->tangents.reserve(vertices);
        if (hasColors) m->colors.reserve(vertices);
        m->triangles.reserve(corners);
    }
    auto vertex = [&](int s, uint32_t i) -> uint32_t {
        int32_t& r = remap_[s][i];
        if (r < 0) {
            MeshData& m = *out[s];
            r = static_cast<int32_t>(m.positions.size());
            Push(m, src.positions[i], src.normals[i], src.uv[i], src.tangents[i], hasColors ? &src.colors[i] : nullptr);
        }
        return static_cast<uint32_t>(r);
    };
    planar_.clear();
    for (size_t i = 0; i < n; ++i)
        if (side_[i] == 0) planar_.push_back({src.positions[i], false});
    auto pushBoth = [&](const Vertex& v, uint32_t idx[2]) {
        planar_.push_back({v.position, true});
        for (int s = 0; s < 2; ++s) {
            idx[s] = static_cast<uint32_t>(out[s]->positions.size());
            Push(*out[s], v.position, v.normal, v.uv, v.tangent, hasColors ? &v.color : nullptr);
        }
    };
    auto colorOf = [&](uint32_t i) { return hasColors ? src.colors[i] : Color(); };
    // Triangles with a corner in the plane: the only ones a fin can be made of.
    for (auto& t : touched_) t.clear();
    auto add = [&](int s, uint32_t a, uint32_t b, uint32_t c, bool touched) {
        const size_t at = out[s]->triangles.size();
        if (AddTriangle(*out[s], a, b, c) && touched) touched_[s].push_back(static_cast<uint32_t>(at));
    };

    segments_.clear();
    onPlane_.clear();
    const auto& tri = src.triangles;
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
        uint32_t v[3] = {tri[t], tri[t + 1], tri[t + 2]};
        int s[3] = {side_[v[0]], side_[v[1]], side_[v[2]]};
        int below = (s[0] < 0) + (s[1] < 0) + (s[2] < 0), above = (s[0] > 0) + (s[1] > 0) + (s[2] > 0);
        if (below == 0 || above == 0) {
            int piece;
            if (below == 0 && above == 0) {
                // A face in the plane: it bounds the solid on the side opposite its normal.
                Vector3 f = Vector3::Cross(src.positions[v[1]] - src.positions[v[0]],
                                           src.positions[v[2]] - src.positions[v[0]]);
                piece = Vector3::Dot(f, normal) > 0 ? 0 : 1;
            } else {
                piece = below > 0 ? 0 : 1;
            }
            add(piece, vertex(piece, v[0]), vertex(piece, v[1]), vertex(piece, v[2]), below + above < 3);
            if (piece == 0)
                for (int k = 0; k < 3; ++k)
                    if (s[k] == 0 && s[(k + 1) % 3] == 0)
                        onPlane_.push_back({src.positions[v[k]], src.positions[v[(k + 1) % 3]], colorOf(v[k])});
            continue;
        }
        if (below + above == 2) {
            // One corner on the plane: the opposite edge is cut, the triangle halves.
            int r = s[0] == 0 ? 0 : (s[1] == 0 ? 1 : 2);
            uint32_t z = v[r], b = v[(r + 1) % 3], c = v[(r + 2) % 3];
            bool bBelow = side_[b] < 0;
            Vertex x = bBelow ? Between(src, b, c) : Between(src, c, b);
            uint32_t xi[2];
            pushBoth(x, xi);
            int sb = bBelow ? 0 : 1, sc = 1 - sb;
            add(sb, vertex(sb, z), vertex(sb, b), xi[sb], true);
            add(sc, vertex(sc, z), xi[sc], vertex(sc, c), true);
            if (bBelow)
                segments_.push_back({x.position, src.positions[z], x.color});
            else
                segments_.push_back({src.positions[z], x.position, colorOf(z)});
            continue;
        }
        // No corner on the plane: one corner alone on its side, two edges cut.
        int r = (s[0] == s[1]) ? 2 : (s[0] == s[2] ? 1 : 0);
        uint32_t a = v[r], b = v[(r + 1) % 3], c = v[(r + 2) % 3];
        bool aBelow = side_[a] < 0;
        Vertex x1 = aBelow ? Between(src, a, b) : Between(src, b, a);
        Vertex x2 = aBelow ? Between(src, a, c) : Between(src, c, a);
        uint32_t i1[2], i2[2];
        pushBoth(x1, i1);
        pushBoth(x2, i2);
        int sa = aBelow ? 0 : 1, so = 1 - sa;
        add(sa, vertex(sa, a), i1[sa], i2[sa], true);
        add(so, i1[so], vertex(so, b), vertex(so, c), true);
        add(so, i1[so], vertex(so, c), i2[so], true);
        if (!Same(x1.position, x2.position)) {
            if (aBelow)
                segments_.push_back({x1.position, x2.position, x1.color});
            else
                segments_.push_back({x2.position, x1.position, x2.color});
        }
    }

    if (weld_) WeldPlanar(negative, positive);
    if (!onPlane_.empty()) {
        tangled_ = true;
        // Edges of the lower piece lying in the plane are open only where no edge of that piece
        // runs back along them (a face touching the plane from below, or a face in it).
        auto key = [](const Segment& s) { return Less(s.a, s.b) ? std::pair{s.a, s.b} : std::pair{s.b, s.a}; };
        std::sort(onPlane_.begin(), onPlane_.end(), [&](const Segment& x, const Segment& y) {
            auto kx = key(x), ky = key(y);
            if (!Same(kx.first, ky.first)) return Less(kx.first, ky.first);
            return Less(kx.second, ky.second);
        });
        for (size_t i = 0; i < onPlane_.size();) {
            size_t j = i;
            int net = 0;
            auto ki = key(onPlane_[i]);
            size_t fwd = i, back = i;
            while (j < onPlane_.size() && Same(key(onPlane_[j]).first, ki.first) &&
                   Same(key(onPlane_[j]).second, ki.second)) {
                bool forward = Same(onPlane_[j].a, ki.first);
                net += forward ? 1 : -1;
                (forward ? fwd : back) = j;
                ++j;
            }
            for (int k = 0; k < std::abs(net); ++k) segments_.push_back(onPlane_[net > 0 ? fwd : back]);
            i = j;
        }
    }

    report.capStart[0] = negative.triangles.size();
    report.capStart[1] = positive.triangles.size();
    if (fillCut && !segments_.empty()) {
        ChainLoops(report);
        FillCaps(normal, hasColors, mapping, negative, positive);
    }
    for (int s = 0; s < 2; ++s) DropFins(*out[s], s, report.capStart[s]);
    for (int s = 0; s < 2; ++s)
        if (out[s]->triangles.empty()) {
            out[s]->Clear();
            report.capStart[s] = 0;
        }
}

// Links the open edges of the lower piece end to start into loops; each loop is stored reversed,
// the order in which the fill must run to close that piece. A walk that comes back to a point it
// passed (faces meeting at one vertex of the plane) splits off the stretch in between as a loop of
// its own, so no loop runs through a point twice.
void PlaneCutter::ChainLoops(PlaneCutReport& report) {
    const size_t k = segments_.size();
    order_.resize(k);
    for (size_t i = 0; i < k; ++i) order_[i] = static_cast<uint32_t>(i);
    std::sort(order_.begin(), order_.end(),
              [&](uint32_t x, uint32_t y) { return Less(segments_[x].a, segments_[y].a); });
    // Segments starting at one point share an id: the rank of the first of them.
    pointId_.resize(k);
    for (size_t r = 0; r < k; ++r)
        pointId_[order_[r]] = r > 0 && Same(segments_[order_[r]].a, segments_[order_[r - 1]].a)
                                  ? pointId_[order_[r - 1]]
                                  : static_cast<uint32_t>(r);
    used_.assign(k, 0);
    inWalk_.assign(k, -1);
    capPoints_.clear();
    capColors_.clear();
    loopStart_.clear();
    auto findFrom = [&](Vector3 p) -> int64_t {
        auto it = std::lower_bound(order_.begin(), order_.end(), p,
                                   [&](uint32_t s, Vector3 q) { return Less(segments_[s].a, q); });
        for (; it != order_.end() && Same(segments_[*it].a, p); ++it)
            if (!used_[*it]) return *it;
        return -1;
    };
    auto emit = [&](size_t from) {
        loopStart_.push_back(static_cast<uint32_t>(capPoints_.size()));
        for (size_t i = walk_.size(); i-- > from;) {
            capPoints_.push_back(segments_[walk_[i]].a);
            capColors_.push_back(segments_[walk_[i]].color);
            inWalk_[pointId_[walk_[i]]] = -1;
        }
        walk_.resize(from);
    };
    for (size_t first = 0; first < k; ++first) {
        if (used_[first]) continue;
        walk_.clear();
        const Vector3 start = segments_[first].a;
        int64_t cur = static_cast<int64_t>(first);
        while (cur >= 0) {
            used_[cur] = 1;
            const uint32_t id = pointId_[cur];
            if (inWalk_[id] >= 0) {
                tangled_ = true;
                emit(static_cast<size_t>(inWalk_[id]));
            }
            inWalk_[id] = static_cast<int32_t>(walk_.size());
            walk_.push_back(static_cast<uint32_t>(cur));
            const Vector3 end = segments_[cur].b;
            if (Same(end, start)) break;
            cur = findFrom(end);
            if (cur < 0) report.openEdges = true;
        }
        if (!walk_.empty()) emit(0);
    }
    loopStart_.push_back(static_cast<uint32_t>(capPoints_.size()));
}

void PlaneCutter::FillCaps(Vector3 normal, bool hasColors, const CutFaceMapping& mapping, MeshData& negative,
                           MeshData& positive) {
    Vector3 u, v;
    PlaneAxes(normal, u, v);
    const size_t count = capPoints_.size();
    cap2d_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Vector3 p = capPoints_[i];
        cap2d_[i] = {double(p.x) * u.x + double(p.y) * u.y + double(p.z) * u.z,
                     double(p.x) * v.x + double(p.y) * v.y + double(p.z) * v.z};
    }
    capTriangles_.clear();
    triangulator_.Triangulate(cap2d_, loopStart_, capTriangles_);

    for (int s = 0; s < 2; ++s) {
        uv_[s].assign(count, Vector2::zero());
        tangents_[s].assign(count, Tangent{u, 1.0f});
    }
    CutFace face{capPoints_, normal};
    CutFaceUv sides[2] = {{uv_[0], tangents_[0]}, {uv_[1], tangents_[1]}};
    mapping.Map(face, sides[0], sides[1]);

    MeshData* out[2] = {&negative, &positive};
    for (int s = 0; s < 2; ++s) {
        MeshData& m = *out[s];
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        Vector3 nrm = s == 0 ? normal : -normal;
        for (size_t i = 0; i < count; ++i) {
            Tangent t = tangents_[s][i];
            if (!std::isfinite(t.direction.x) || !std::isfinite(t.direction.y) || !std::isfinite(t.direction.z))
                t = {u, 1.0f};
            Vector2 tc = uv_[s][i];
            if (!std::isfinite(tc.x) || !std::isfinite(tc.y)) tc = Vector2::zero();
            Push(m, capPoints_[i], nrm, tc, t, hasColors ? &capColors_[i] : nullptr);
        }
        for (size_t t = 0; t + 2 < capTriangles_.size(); t += 3) {
            uint32_t a = base + capTriangles_[t], b = base + capTriangles_[t + 1], c = base + capTriangles_[t + 2];
            if (s == 0)
                AddTriangle(m, a, b, c);
            else
                AddTriangle(m, a, c, b);
        }
    }
}

// Points in the plane closer than the tolerance become one. Cut points of different edges can
// come out a few float steps apart or even equal (a cut near a vertex, or through a sliver); kept
// apart they make clusters in which a later cut computes one point from different edges and joins
// parts of the surface that should stay separate. Welded, each piece's points in the plane keep
// at least the tolerance between them. Triangles that collapse are dropped: their two other edges
// run against each other, so the surface stays closed.
void PlaneCutter::WeldPlanar(MeshData& negative, MeshData& positive) {
    std::sort(planar_.begin(), planar_.end(), [](const PlanarPoint& a, const PlanarPoint& b) { return Less(a.p, b.p); });
    // On a closed surface each cut point comes from the two triangles on its edge; more copies,
    // or a cut point on a vertex in the plane, mean that different points collided.
    collided_ = false;
    points_.clear();
    for (size_t i = 0; i < planar_.size();) {
        size_t j = i + 1, cuts = planar_[i].cut;
        for (; j < planar_.size() && Same(planar_[j].p, planar_[i].p); ++j) cuts += planar_[j].cut;
        collided_ |= cuts > 2 || (cuts > 0 && cuts < j - i);
        points_.push_back(planar_[i].p);
        i = j;
    }
    welded_ = points_;
    WeldPositions(welded_, eps_);
    bool any = false;
    for (size_t i = 0; i < points_.size() && !any; ++i) any = !Same(points_[i], welded_[i]);
    collided_ |= any;
    if (!any) return;
    auto move = [&](Vector3& p) {
        auto it = std::lower_bound(points_.begin(), points_.end(), p, Less);
        if (it != points_.end() && Same(*it, p)) p = welded_[it - points_.begin()];
    };
    MeshData* out[2] = {&negative, &positive};
    for (int s = 0; s < 2; ++s) {
        MeshData& m = *out[s];
        for (Vector3& p : m.positions) move(p);
        size_t write = 0, next = 0, kept = 0;
        auto& touched = touched_[s];
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const bool wasTouched = next < touched.size() && touched[next] == t;
            next += wasTouched;
            uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
            const auto& p = m.positions;
            if (Same(p[a], p[b]) || Same(p[b], p[c]) || Same(p[c], p[a])) continue;
            if (wasTouched) touched[kept++] = static_cast<uint32_t>(write);
            m.triangles[write] = a, m.triangles[write + 1] = b, m.triangles[write + 2] = c;
            write += 3;
        }
        m.triangles.resize(write);
        touched.resize(kept);
    }
    for (auto* list : {&segments_, &onPlane_}) {
        for (Segment& seg : *list) move(seg.a), move(seg.b);
        list->erase(std::remove_if(list->begin(), list->end(), [](const Segment& seg) { return Same(seg.a, seg.b); }),
                    list->end());
    }
}

// Cut points of different edges that round to one float (a cut through a sliver, which earlier
// cuts leave where their points lie almost in a line) can give two triangles on the same three
// points facing opposite ways. Such a pair bounds nothing, yet each of its edges then runs twice
// each way where it meets the surface around it; dropping both keeps the surface closed.
void PlaneCutter::DropFins(MeshData& m, int side, size_t& capStart) {
    if (!collided_ && !tangled_) return;
    // A triangle's corners as a set, smallest first, and which way round they run.
    auto cornersOf = [&](size_t t) {
        Vector3 a = m.positions[m.triangles[t]], b = m.positions[m.triangles[t + 1]],
                c = m.positions[m.triangles[t + 2]];
        if (Less(b, a) && !Less(c, b))
            std::swap(a, b), std::swap(b, c);
        else if (Less(c, a) && Less(c, b))
            std::swap(b, c), std::swap(a, b);
        return Less(b, c) ? Corners{{a, b, c}, false} : Corners{{a, c, b}, true};
    };
    auto less = [](const Corners& x, const Corners& y) {
        for (int k = 0; k < 3; ++k)
            if (!Same(x.p[k], y.p[k])) return Less(x.p[k], y.p[k]);
        return false;
    };
    fins_.clear();
    for (uint32_t t : touched_[side]) fins_.push_back({cornersOf(t), t});
    for (size_t t = capStart; t + 2 < m.triangles.size(); t += 3) fins_.push_back({cornersOf(t), uint32_t(t)});
    std::sort(fins_.begin(), fins_.end(), [&](const auto& x, const auto& y) { return less(x.first, y.first); });
    dropped_.clear();
    for (size_t i = 0; i < fins_.size();) {
        size_t j = i + 1;
        while (j < fins_.size() && !less(fins_[i].first, fins_[j].first)) ++j;
        // Pair each triangle one way round with one the other way round.
        for (size_t a = i, b = i;; ++a, ++b) {
            while (a < j && fins_[a].first.flipped) ++a;
            while (b < j && !fins_[b].first.flipped) ++b;
            if (a == j || b == j) break;
            dropped_.push_back(fins_[a].second);
            dropped_.push_back(fins_[b].second);
        }
        i = j;
    }
    if (dropped_.empty()) return;
    std::sort(dropped_.begin(), dropped_.end());
    size_t write = 0, d = 0, beforeCap = 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        if (d < dropped_.size() && dropped_[d] == t) {
            ++d;
            beforeCap += t < capStart;
            continue;
        }
        for (int k = 0; k < 3; ++k) m.triangles[write + k] = m.triangles[t + k];
        write += 3;
    }
    m.triangles.resize(write);
    capStart -= 3 * beforeCap;
}

}  // namespace fb
