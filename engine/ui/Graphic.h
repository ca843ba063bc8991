#pragma once
// Base of everything the canvas draws (Image, Text) and the geometry helpers they share. Graphics
// build their triangles in local units; the draw context maps them to screen pixels.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace fb {

class DrawList2D;
class RectTransform;
class Texture;

/// A 2D affine map: (x, y) → (a x + c y + tx, b x + d y + ty).
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    UiAffine operator*(const UiAffine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    /// False when the map is flat (a zero scale) and has no inverse.
    bool Inverse(UiAffine& out) const;
    /// Screen pixels per local unit (the mean of both axes).
    float PixelScale() const;
    /// Screen bounds of a local rectangle.
    Rect Bounds(const Rect& r) const;
};

struct UiVertex {
    Vector2 position;  // local units
    Vector2 uv;
    Color color;
};

/// Scratch triangles in local units; reused between graphics so drawing allocates nothing once warm.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t Add(Vector2 p, Vector2 uv, Color c) {
        vertices.push_back({p, uv, c});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t i, uint32_t j, uint32_t k) {
        indices.push_back(i);
        indices.push_back(j);
        indices.push_back(k);
    }
    void Quad(Rect r, Vector2 uv0, Vector2 uv1, Color c);
    /// Rounded rectangle with an anti-aliased rim `feather` wide centred on its edge.
    void RoundedRect(Rect r, float radius, float feather, Color c, float pixelScale);
    /// Keeps the part left of x = cut (keepLeft) or right of it, splitting triangles on the line.
    void ClipX(float cut, bool keepLeft);
};

/// Where and how a graphic draws this frame.
struct UiDrawContext {
    DrawList2D* list = nullptr;
    /// Local units to screen pixels.
    UiAffine world;
    /// The graphic's rectangle in local units.
    Rect rect;
    /// Colour factor from canvas groups and button looks.
    Color tint = Color::white();
    /// Scissor in pixels; width 0 means none.
    Rect clip;
    float pixelScale() const { return world.PixelScale(); }
    /// Appends the mesh, mapped to screen pixels, as one draw of this texture.
    void Emit(const UiMesh& mesh, const Texture* texture, bool alphaMask = false) const;
};

class Graphic : public UIBehaviour {
public:
    Graphic() : UIBehaviour(Kind::Graphic) {}

    Color color = Color::white();
    /// Whether pointer hit tests see this graphic.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// Appends this graphic's triangles.
    virtual void Populate(const UiDrawContext& ctx) = 0;

protected:
    /// The shared scratch mesh (one thread draws the UI).
    static UiMesh& Scratch();
};

}  // namespace fb
