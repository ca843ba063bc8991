/*
 * Widgets build their geometry here as a UiMesh in local units, optionally cut it with ClipX, and
 * hand it to UiDrawContext::Emit, which transforms and tints it into the frame's draw list.
 * UiAffine supplies the mapping, its inverse and the pixel scale that decides how finely round
 * corners are divided. The mesh from Graphic::Scratch and the clipping buffers are static and
 * shared, so a mesh has to be emitted before another graphic reuses it.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace fb {

// Returns false and leaves out untouched when the matrix is flat or not finite. out must be a
// different object, because a is read after out.a is written. For a scale of 2 with tx 10, the
// result is a scale of 0.5 with tx -5.
bool UiAffine::Inverse(UiAffine& out) const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f || !std::isfinite(det)) return false;
    float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

// The square root of the area factor: a scale of 2 by 8 gives 4, and rotation or mirroring does
// not change it.
float UiAffine::PixelScale() const { return std::sqrt(std::fabs(Determinant())); }

// All four corners are mapped because under rotation any of them can become an extreme.
Rect UiAffine::Bounds(const Rect& r) const {
    Vector2 p[4] = {Apply({r.xMin(), r.yMin()}), Apply({r.xMax(), r.yMin()}), Apply({r.xMax(), r.yMax()}),
                    Apply({r.xMin(), r.yMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Corners run counter-clockwise from the lower left, which takes uv0. The triangles rely on Add
// handing out consecutive indices.
void UiMesh::Quad(Rect r, Vector2 uv0, Vector2 uv1, Color c) {
    uint32_t i = Add({r.xMin(), r.yMin()}, uv0, c);
    Add({r.xMax(), r.yMin()}, {uv1.x, uv0.y}, c);
    Add({r.xMax(), r.yMax()}, uv1, c);
    Add({r.xMin(), r.yMax()}, {uv0.x, uv1.y}, c);
    Triangle(i, i + 1, i + 2);
    Triangle(i, i + 2, i + 3);
}

void UiMesh::RoundedRect(Rect r, float radius, float feather, Color c, float pixelScale) {
    if (r.width <= 0 || r.height <= 0) return;
    radius = Mathf::Clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    float half = std::max(feather, 0.0f) * 0.5f;
    // Enough segments that a corner's chords stay within a third of a pixel of the true arc.
    float outerPx = (radius + half) * pixelScale;
    int n = 0;
    if (radius > 0 && outerPx > 0.34f) {
        // A chord spanning angle step strays r * (1 - cos(step / 2)) from its arc; solving for
        // 0.33 pixels gives step. At 10 pixels it is about 0.515, so a quarter turn needs 3.05,
        // rounded up to 4 segments.
        float step = 2.0f * std::acos(1.0f - 0.33f / outerPx);
        n = std::clamp(static_cast<int>(std::ceil((Mathf::PI * 0.5f) / step)), 2, 24);
    } else if (radius > 0) {
        n = 1;
    }
    // The inner outline is the shape shrunk by half the feather, the outer one grown by it, so the
    // alpha ramp is centred on the true edge.
    float ix0 = std::min(r.xMin() + half, r.center().x), ix1 = std::max(r.xMax() - half, r.center().x);
    // Clamping to the centre keeps the inner outline from turning inside out when the feather is
    // wider than the shape.
    float iy0 = std::min(r.yMin() + half, r.center().y), iy1 = std::max(r.yMax() - half, r.center().y);
    float ir = std::min(std::max(radius - half, 0.0f), std::min(ix1 - ix0, iy1 - iy0) * 0.5f);
    float ox0 = r.xMin() - half, ox1 = r.xMax() + half, oy0 = r.yMin() - half, oy1 = r.yMax() + half;
    float orad = radius + half;
    // Same colour with zero alpha, so the feather fades out without shifting hue.
    Color edge = c.WithAlpha(0.0f);
    auto uvOf = [&](Vector2 p) { return Vector2{(p.x - r.x) / r.width, (p.y - r.y) / r.height}; };

    uint32_t centre = Add(r.center(), {0.5f, 0.5f}, c);
    // From here vertices come in pairs: the inner point i sits at first + 2 * i and its outer
    // partner right after it.
    uint32_t first = static_cast<uint32_t>(vertices.size());
    // Corners counter-clockwise from the bottom-left one; each contributes n + 1 points (one when square).
    const float cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    const float start[4] = {Mathf::PI, Mathf::PI * 1.5f, 0.0f, Mathf::PI * 0.5f};
    int perCorner = n + 1;
    if (radius <= 0) perCorner = 1;
    for (int k = 0; k < 4; ++k) {
        Vector2 ic{cx[k] ? ix1 - ir : ix0 + ir, cy[k] ? iy1 - ir : iy0 + ir};
        Vector2 oc{cx[k] ? ox1 - orad : ox0 + orad, cy[k] ? oy1 - orad : oy0 + orad};
        if (radius <= 0) {
            ic = {cx[k] ? ix1 : ix0, cy[k] ? iy1 : iy0};
            oc = {cx[k] ? ox1 : ox0, cy[k] ? oy1 : oy0};
        }
        for (int s = 0; s < perCorner; ++s) {
            float a = start[k] + (perCorner > 1 ? (Mathf::PI * 0.5f) * s / (perCorner - 1) : 0.0f);
            Vector2 dir{std::cos(a), std::sin(a)};
            Vector2 ip = ic + dir * ir, op = oc + dir * orad;
            if (radius <= 0) {
                ip = ic;
                op = oc;
            }
            Add(ip, uvOf(ip), c);
            Add(op, uvOf(op), edge);
        }
    }
    uint32_t count = static_cast<uint32_t>(perCorner * 4);
    for (uint32_t i = 0; i < count; ++i) {
        // The modulo joins the last point to the first and closes the ring. A fan from the centre
        // covers the inside because the shape is convex.
        uint32_t j = (i + 1) % count;
        uint32_t in0 = first + 2 * i, out0 = in0 + 1, in1 = first + 2 * j, out1 = in1 + 1;
        Triangle(centre, in0, in1);
        if (half > 0) {
            Triangle(in0, out0, out1);
            Triangle(in0, out1, in1);
        }
    }
}

namespace {
std::vector<uint32_t>& ClipScratch() {
    static std::vector<uint32_t> v;
    return v;
}
std::vector<UiVertex>& VertexScratch() {
    static std::vector<UiVertex> v;
    return v;
}
UiVertex LerpVertex(const UiVertex& p, const UiVertex& q, float t) {
    return {Vector2::Lerp(p.position, q.position, t), Vector2::Lerp(p.uv, q.uv, t), Color::Lerp(p.color, q.color, t)};
}
}  // namespace

void UiMesh::ClipX(float cut, bool keepLeft) {
    // Points exactly on the cut count as inside for either side, so two halves cut at the same x
    // meet without a gap.
    auto inside = [&](const UiVertex& v) { return keepLeft ? v.position.x <= cut : v.position.x >= cut; };
    auto& out = ClipScratch();
    out.clear();
    size_t triCount = indices.size() / 3;
    for (size_t t = 0; t < triCount; ++t) {
        uint32_t tri[3] = {indices[t * 3], indices[t * 3 + 1], indices[t * 3 + 2]};
        int in = inside(vertices[tri[0]]) + inside(vertices[tri[1]]) + inside(vertices[tri[2]]);
        if (in == 3) {
            out.insert(out.end(), tri, tri + 3);
            continue;
        }
        if (in == 0) continue;
        // One plane against a triangle leaves a triangle or a quad: walk the edges, keeping the
        // inside points and the crossings.
        uint32_t poly[4];
        // At most four points result: one corner inside gives 1 + 2 crossings, two give 2 + 2.
        int m = 0;
        for (int e = 0; e < 3; ++e) {
            uint32_t ia = tri[e], ib = tri[(e + 1) % 3];
            bool aIn = inside(vertices[ia]), bIn = inside(vertices[ib]);
            if (aIn) poly[m++] = ia;
            if (aIn != bIn) {
                const UiVertex& a = vertices[ia];
                const UiVertex& b = vertices[ib];
                // The ends lie on different sides, so the divisor is not zero. For a at 0, b at 10
                // and a cut at 4, t01 is 0.4.
                float t01 = (cut - a.position.x) / (b.position.x - a.position.x);
                UiVertex v = LerpVertex(a, b, t01);
                v.position.x = cut;
                // push_back may move the vertices, so a and b must not be used after it.
                vertices.push_back(v);
                poly[m++] = static_cast<uint32_t>(vertices.size() - 1);
            }
        }
        for (int k = 1; k + 1 < m; ++k) {
            out.push_back(poly[0]);
            out.push_back(poly[k]);
            out.push_back(poly[k + 1]);
        }
    }
    // After the swap the scratch buffer holds only the old indices, which is why it can be reused
    // as remap below.
    indices.swap(out);
    // Drop the vertices no triangle uses any more, so the draw list holds only what shows.
    auto& remap = ClipScratch();
    remap.assign(vertices.size(), UINT32_MAX);
    auto& kept = VertexScratch();
    kept.clear();
    for (uint32_t& i : indices) {
        // Vertices are kept in order of first use, and a shared one is copied once; UINT32_MAX
        // marks those not yet placed.
        if (remap[i] == UINT32_MAX) {
            remap[i] = static_cast<uint32_t>(kept.size());
            kept.push_back(vertices[i]);
        }
        i = remap[i];
    }
    vertices.swap(kept);
}

void UiDrawContext::Emit(const UiMesh& mesh, const Texture* texture, bool alphaMask) const {
    if (!list || mesh.indices.empty()) return;
    // Mesh indices start at 0, so base shifts them to where this mesh's vertices begin in the
    // shared list.
    uint32_t base = list->Begin(texture, clip, alphaMask);
    for (const UiVertex& v : mesh.vertices) list->vertices.push_back({world.Apply(v.position), v.uv, v.color * tint});
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        list->AddTriangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// The mesh comes back with whatever its last user left in it.
UiMesh& Graphic::Scratch() {
    static UiMesh mesh;
    return mesh;
}

}  // namespace fb
