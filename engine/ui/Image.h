#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace fb {

/// A sprite or a plain (optionally rounded) colour filling the rectangle.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillOrigin { Left, Right };

    /// No texture: a plain colour, rounded by cornerRadius.
    Sprite sprite;
    /// Simple stretches the sprite; Sliced keeps its border; Filled shows fillAmount of the shape
    /// (sliced when the sprite has a border), cut horizontally.
    Type type = Type::Simple;
    /// Shown part for Filled, 0..1.
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Corner radius of a plain-colour image, in local units (clamped to half the shorter side).
    float cornerRadius = 0.0f;
    /// Keeps the sprite's aspect ratio inside the rectangle (Simple only).
    bool preserveAspect = false;
    /// Local units per sprite border pixel (for Sliced).
    float pixelsPerUnitMultiplier = 1.0f;
    /// Soft drop shadow behind a plain-colour image; alpha 0 draws none.
    Color shadowColor = Color::clear();
    Vector2 shadowOffset{0.0f, -8.0f};
    /// Width of the shadow's soft edge, in local units.
    float shadowSoftness = 16.0f;

    void Populate(const UiDrawContext& ctx) override;
    /// The rectangle the sprite covers (preserveAspect shrinks it).
    Rect DrawRect(const Rect& r) const;
};

}  // namespace fb
