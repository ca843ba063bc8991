#pragma once
// The painting kit's canvas: a model whose texture can be painted on and erased back. It keeps a
// copy of the texture on the CPU, stamps brushes into it and sends the GPU only the texels each
// frame's stamps changed.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "kits/paint/PaintBrush.h"
#include "kits/paint/TriangleTree.h"

namespace fb {

/// Sits on an object with a MeshFilter and a MeshRenderer. On start (or on the first stamp) it
/// takes the renderer's main texture as the original, makes a canvas of `size`² texels from it
/// (scaled when their sizes differ) and puts the canvas on the renderer's own material instance.
///
/// Every stamp operation gives whether the stamp was applied. Stamps of consecutive frames (or of
/// one frame) make a stroke: the kit fills the way between them with stamps, so a fast drag leaves
/// a continuous line; a frame without a stamp, a change between painting and erasing, or a jump
/// of over a quarter of the canvas (a texture seam) starts a new stroke.
class PaintCanvas : public Component {
public:
    /// Saved with the object: the canvas's width and height in texels.
    int size = 1024;

    /// At the ray-hit record: its texture coordinate when it hit this object's own mesh through a
    /// (non-convex) mesh collider, else the surface point found at its point.
    bool Paint(const PaintBrush& brush, const RaycastHit& hit) { return At(brush, hit, false); }
    /// At a world point on the model's surface (within 2% of the model's size); false off it.
    bool Paint(const PaintBrush& brush, Vector3 worldPoint) { return AtWorld(brush, worldPoint, false, true); }
    /// On the surface point nearest to a world point.
    bool PaintNearestSurfacePoint(const PaintBrush& brush, Vector3 worldPoint) {
        return AtWorld(brush, worldPoint, false, false);
    }
    /// At a texture coordinate (wrapped into [0, 1)).
    bool PaintUV(const PaintBrush& brush, Vector2 uv) { return AtUV(brush, uv, false); }

    /// The same four, taking the canvas back towards its original under the brush.
    bool Erase(const PaintBrush& brush, const RaycastHit& hit) { return At(brush, hit, true); }
    bool Erase(const PaintBrush& brush, Vector3 worldPoint) { return AtWorld(brush, worldPoint, true, true); }
    bool EraseNearestSurfacePoint(const PaintBrush& brush, Vector3 worldPoint) {
        return AtWorld(brush, worldPoint, true, false);
    }
    bool EraseUV(const PaintBrush& brush, Vector2 uv) { return AtUV(brush, uv, true); }

    /// Ends the present stroke: the next stamp is not joined to the last one.
    void EndStroke() { stroke_.value.active = false; }
    /// Every texel back to the original.
    void Clear();

    /// The canvas texture (null before the canvas is made).
    const std::shared_ptr<Texture>& texture() const { return canvas_.value; }
    /// The texel a texture coordinate falls on (x, y from the lower left), as stamps place it.
    Vector2 TexelOf(Vector2 uv) const;
    /// The model's surface point nearest to a world point, and its texture coordinate.
    SurfacePoint NearestSurfacePoint(Vector3 worldPoint);

protected:
    void Start() override { Ready(); }

private:
    struct Stroke {
        bool active = false, erase = false;
        uint64_t frame = 0;
        Vector2 last;
    };
    bool Ready();
    bool At(const PaintBrush& brush, const RaycastHit& hit, bool erase);
    bool AtWorld(const PaintBrush& brush, Vector3 worldPoint, bool erase, bool onSurface);
    bool AtUV(const PaintBrush& brush, Vector2 uv, bool erase);
    /// One stamp centred on texel coordinates (cx, cy); notes what it touched on the texture.
    void Stamp(const PaintBrush& brush, float cx, float cy, bool erase);

    Transient<std::shared_ptr<Texture>> canvas_;
    Transient<std::shared_ptr<std::vector<uint8_t>>> original_;
    Transient<std::shared_ptr<TriangleTree>> tree_;
    Transient<Stroke> stroke_;
    /// One row of a stamp's coverage, out of 256; kept to reuse its room.
    Transient<std::vector<uint16_t>> weight_;
    Transient<bool> failed_;
};

}  // namespace fb
