/*
 * Paints into a CPU copy of a model's texture and can bring it back to the original. A ray hit or
 * world point is first turned into a texture coordinate, by the hit itself or through the triangle
 * tree, and then goes through AtUV, which joins it to the current stroke and calls Stamp for each
 * step. Stamp changes the pixels and reports the touched rectangle to the texture. Ready makes the
 * canvas and its saved original, and must have succeeded before Stamp runs, as Stamp uses both
 * without checking.
 */
#include "kits/paint/PaintCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace fb {
namespace {

// A world point counts as on the model when it lies this close to its surface, relative to the
// model's size: colliders approximate the drawn mesh.
constexpr float kOnSurface = 0.02f;

// For a tiny negative v, such as -1e-9, the subtraction rounds to exactly 1; that becomes 0 to
// keep the result below 1.
float Wrap01(float v) {
    float w = v - std::floor(v);
    return w < 1.0f ? w : 0.0f;
}

}  // namespace

// Makes the canvas once, on the first call that finds a renderer. A missing renderer is remembered
// in failed_, so the warning is logged once and later calls return at once.
bool PaintCanvas::Ready() {
    if (canvas_.value) return true;
    if (failed_) return false;
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) {
        failed_ = true;
        Log::Warning("PaintCanvas on " + gameObject().name + " has no MeshRenderer; nothing can be painted.");
        return false;
    }
    const int n = std::clamp(size, 16, 4096);
    auto canvas = std::make_shared<Texture>(n, n, Color::white());
    canvas->name = gameObject().name + " canvas";
    // Changed in part every frame while painting: mipmaps would be rebuilt for each stamp.
    canvas->filter = TextureFilter::Bilinear;
    canvas->wrap = TextureWrap::Clamp;
    const std::shared_ptr<Material>& material = renderer->material();
    if (auto source = material->mainTexture()) {
        auto& px = canvas->MutablePixels();
        const bool same = source->width() == n && source->height() == n;
        if (same) {
            // Equal sizes are copied byte for byte, so the model looks the same until it is
            // painted; other sizes are resampled at texel centres.
            px = source->pixels();
        } else {
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    Color c = source->GetPixelBilinear((x + 0.5f) / n, (y + 0.5f) / n);
                    uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
                    p[0] = Texture::ToByte(c.r), p[1] = Texture::ToByte(c.g), p[2] = Texture::ToByte(c.b);
                    p[3] = Texture::ToByte(c.a);
                }
        }
        canvas->MarkChanged();
    }
    // Taken after scaling and before any stamp, so it matches the canvas texel for texel. Stamp
    // and Clear rely on that equal layout.
    original_ = std::make_shared<std::vector<uint8_t>>(canvas->pixels());
    material->SetMainTexture(canvas);
    canvas_ = canvas;
    return true;
}

// Whole numbers are texel centres, hence the half subtracted: on a canvas 1024 wide, 0.5 gives
// 511.5, midway between texels 511 and 512. The canvas's own width is preferred because Ready
// clamps size.
Vector2 PaintCanvas::TexelOf(Vector2 uv) const {
    const float n = canvas_.value ? static_cast<float>(canvas_.value->width()) : static_cast<float>(size);
    return {Wrap01(uv.x) * n - 0.5f, Wrap01(uv.y) * n - 0.5f};
}

// The tree is built on the first query and kept, as building it visits the whole mesh. The search
// runs in the mesh's space; the point is taken back to world space, while the other results stay
// as the tree gave them.
SurfacePoint PaintCanvas::NearestSurfacePoint(Vector3 worldPoint) {
    if (!tree_.value) {
        auto* filter = GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) return {};
        tree_ = std::make_shared<TriangleTree>(*filter->sharedMesh());
    }
    SurfacePoint s = tree_.value->Nearest(transform().InverseTransformPoint(worldPoint));
    if (s.found) s.point = transform().TransformPoint(s.point);
    return s;
}

// The hit's texture coordinate is used only if the collider is non-convex and shares this object's
// transform and drawn mesh. Any other hit, including one without a mesh collider, goes by its
// world point and must lie near the surface.
bool PaintCanvas::At(const PaintBrush& brush, const RaycastHit& hit, bool erase) {
    auto* collider = dynamic_cast<const MeshCollider*>(hit.collider);
    auto* filter = GetComponent<MeshFilter>();
    // The hit's own texture coordinate is exact when it comes from this very mesh.
    if (collider && !collider->convex() && hit.triangleIndex >= 0 && hit.transform == &transform() && filter &&
        collider->sharedMesh() == filter->sharedMesh())
        return AtUV(brush, hit.textureCoord, erase);
    return AtWorld(brush, hit.point, erase, true);
}

bool PaintCanvas::AtWorld(const PaintBrush& brush, Vector3 worldPoint, bool erase, bool onSurface) {
    if (!Ready()) return false;
    SurfacePoint s = NearestSurfacePoint(worldPoint);
    if (!s.found) return false;
    if (onSurface) {
        // Distances in the mesh's space: the tree measures there.
        Vector3 local = transform().InverseTransformPoint(worldPoint);
        // NearestSurfacePoint gave a world point, so it is brought back to the mesh's space. Both
        // sides of the test are then free of the object's scale: a unit cube has a diagonal of
        // about 1.73, which allows about 0.035.
        Vector3 onMesh = transform().InverseTransformPoint(s.point);
        if ((local - onMesh).magnitude() > kOnSurface * tree_.value->size()) return false;
    }
    return AtUV(brush, s.uv, erase);
}

bool PaintCanvas::AtUV(const PaintBrush& brush, Vector2 uv, bool erase) {
    if (!Ready()) return false;
    // The negated comparison refuses a NaN radius as well as zero and negative ones. Stamp divides
    // by the squared radius and turns these values into texel indices.
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || !(brush.radius > 0) || !std::isfinite(brush.radius))
        return false;
    Texture& canvas = *canvas_.value;
    const Vector2 at = TexelOf(uv);
    Stroke& stroke = stroke_.value;
    const uint64_t frame = Time::frameCount();
    // On a canvas 1024 wide, a jump of more than 256 texels is not joined; otherwise crossing a
    // texture seam would draw a line across unrelated parts of the model.
    const bool joined = stroke.active && stroke.erase == erase && frame <= stroke.frame + 1 &&
                        (at - stroke.last).magnitude() <= canvas.width() * 0.25f;
    if (joined) {
        // Stamps a fifth of the radius apart (at least a texel) along the way from the last one.
        const Vector2 from = stroke.last;
        const float length = (at - from).magnitude();
        const float step = std::max(1.0f, brush.radius * 0.2f);
        // With radius 16 the step is 3.2, so a move of 40 texels takes 13 stamps. Counting starts
        // at 1 because the last point already has its stamp. A brush held still gets one stamp per
        // call, so low strengths build up.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int i = 1; i <= steps; ++i) {
            Vector2 p = from + (at - from) * (static_cast<float>(i) / steps);
            Stamp(brush, p.x, p.y, erase);
        }
    } else {
        Stamp(brush, at.x, at.y, erase);
    }
    stroke = {true, erase, frame, at};
    return true;
}

// Works row by row: finds the part of the row inside the disc, fills weight_ with its coverage,
// then blends that span. Texels off the canvas are clipped, not wrapped to the other side.
void PaintCanvas::Stamp(const PaintBrush& brush, float cx, float cy, bool erase) {
    Texture& canvas = *canvas_.value;
    const int n = canvas.width();
    const float r = std::min(brush.radius, static_cast<float>(n));
    const int y0 = std::max(0, static_cast<int>(std::ceil(cy - r))), y1 = std::min(n - 1, static_cast<int>(std::floor(cy + r)));
    int minX = n, maxX = -1;
    const float r2 = r * r, inner2 = std::max(0.0f, r - 1.0f) * std::max(0.0f, r - 1.0f), inv = 1.0f / r2;
    const BrushBlend blend = erase ? BrushBlend::Erase : brush.blend;
    // Full weight is 256, not 255, so the shift by 8 in the blend loops replaces a texel
    // completely. Erasing ignores the colour's alpha.
    const float alpha = std::clamp(brush.strength, 0.0f, 1.0f) *
                        (blend == BrushBlend::Erase ? 1.0f : std::clamp(brush.color.a, 0.0f, 1.0f)) * 256.0f;
    const int col[4] = {Texture::ToByte(brush.color.r), Texture::ToByte(brush.color.g), Texture::ToByte(brush.color.b),
                        255};
    const BrushMask* mask = brush.shape == BrushShape::Textured ? brush.mask.get() : nullptr;
    const BrushShape shape = brush.shape == BrushShape::Textured && !mask ? BrushShape::RoundSoft : brush.shape;
    std::vector<uint16_t>& weight = weight_.value;
    // A row of the disc covers at most 2r + 1 texels, so no row can overrun the buffer.
    weight.resize(static_cast<size_t>(2 * r) + 3);
    uint8_t* px = canvas.MutablePixels().data();
    const uint8_t* orig = original_.value->data();
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y) - cy, dy2 = dy * dy;
        if (dy2 >= r2) continue;
        // Only the chord of the disc on this row.
        const float half = std::sqrt(r2 - dy2);
        const int xs = std::max(0, static_cast<int>(std::ceil(cx - half))), xe = std::min(n - 1, static_cast<int>(std::floor(cx + half)));
        if (xs > xe) continue;
        minX = std::min(minX, xs), maxX = std::max(maxX, xe);
        // Coverage first, as weights out of 256, then one blend loop: each loop without branches
        // on the brush, so the compiler can vectorise it.
        uint16_t* w = weight.data();
        const float fx = static_cast<float>(xs) - cx;
        const int count = xe - xs + 1;
        if (shape == BrushShape::RoundSoft) {
            for (int i = 0; i < count; ++i) {
                const float dx = fx + static_cast<float>(i);
                // Squaring t flattens the falloff at the rim: at half the radius t is 0.75 and the
                // weight at full alpha is 144 of 256.
                const float t = std::max(0.0f, 1.0f - (dx * dx + dy2) * inv);
                w[i] = static_cast<uint16_t>(t * t * alpha + 0.5f);
            }
        } else if (shape == BrushShape::RoundHard) {
            for (int i = 0; i < count; ++i) {
                const float dx = fx + static_cast<float>(i), d2 = dx * dx + dy2;
                // Inside r - 1 the square root is skipped. Further out coverage falls over one
                // texel: at radius 16, a distance of 15.25 gives 0.75.
                const float cover = d2 <= inner2 ? 1.0f : std::clamp(r - std::sqrt(d2), 0.0f, 1.0f);
                w[i] = static_cast<uint16_t>(cover * alpha + 0.5f);
            }
        } else {
            for (int i = 0; i < count; ++i) {
                const float dx = fx + static_cast<float>(i);
                // The mask spans the square around the disc, but just the disc's chord is visited,
                // so the mask's corners are not painted.
                w[i] = static_cast<uint16_t>(mask->Sample(0.5f + 0.5f * dx / r, 0.5f + 0.5f * dy / r) * alpha + 0.5f);
            }
        }
        uint8_t* p = px + (static_cast<size_t>(y) * n + xs) * 4;
        if (blend == BrushBlend::Normal) {
            // Alpha moves towards 255 too, so painting makes clear texels opaque. Adding 128
            // rounds to the nearest level: from 200 towards 0 at weight 128 gives 100.
            for (int i = 0; i < count; ++i, p += 4)
                for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(p[k] + (((col[k] - p[k]) * w[i] + 128) >> 8));
        } else if (blend == BrushBlend::Additive) {
            // Alpha is left alone, and sums stop at 255 instead of wrapping round.
            for (int i = 0; i < count; ++i, p += 4)
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255, p[k] + ((col[k] * w[i] + 128) >> 8)));
        } else {
            // Rounded towards the original, so repeated erasing reaches it exactly instead of
            // stalling a level short; never past it, as w <= 256.
            const uint8_t* o = orig + (static_cast<size_t>(y) * n + xs) * 4;
            for (int i = 0; i < count; ++i, p += 4, o += 4)
                for (int k = 0; k < 4; ++k) {
                    const int d = o[k] - p[k];
                    // A difference of 10 at weight 64 moves 3 levels, and a difference of 1 still
                    // moves 1 at any weight above 0.
                    const int step = d >= 0 ? (d * w[i] + 255) >> 8 : -((-d * w[i] + 255) >> 8);
                    p[k] = static_cast<uint8_t>(p[k] + (w[i] ? step : 0));
                }
        }
    }
    // The texture joins the stamps' rectangles until the renderer uploads them.
    if (maxX >= minX) canvas.MarkChanged({minX, y0, maxX - minX + 1, y1 - y0 + 1});
}

// Copies the original into the existing texture, so the material keeps its canvas. The stroke ends
// as well, or the next stamp could be joined to a point painted before the clearing.
void PaintCanvas::Clear() {
    if (!canvas_.value) return;
    canvas_.value->MutablePixels() = *original_.value;
    canvas_.value->MarkChanged();
    EndStroke();
}

}  // namespace fb
