#pragma once
// What a stamp of the painting kit puts down: its shape, size, colour and how it blends.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace fb {

enum class BrushShape {
    /// A disc fading out towards its rim.
    RoundSoft,
    /// A disc with a crisp, one-texel antialiased rim.
    RoundHard,
    /// The brush's mask image, scaled to the brush's size.
    Textured,
};

enum class BrushBlend {
    /// Colour over what is there, by the stamp's coverage and the colour's alpha.
    Normal,
    /// Colour added to what is there (glows, light strokes).
    Additive,
    /// Back towards the canvas's original texture, by the stamp's coverage.
    Erase,
};

/// A square coverage image (0..255) for textured brushes; sampled bilinearly.
struct BrushMask {
    int size = 0;
    std::vector<uint8_t> coverage;
    /// A five-pointed star with soft edges.
    static std::shared_ptr<const BrushMask> Star(int size = 64);
    /// A splatter: a blob with droplets around it, the same for the same seed.
    static std::shared_ptr<const BrushMask> Splatter(uint32_t seed, int size = 64);
    /// Coverage at (u, v) in [0, 1]², zero outside.
    float Sample(float u, float v) const;
};

struct PaintBrush {
    BrushShape shape = BrushShape::RoundSoft;
    /// Radius in texels of the canvas.
    float radius = 16.0f;
    Color color = Color::black();
    BrushBlend blend = BrushBlend::Normal;
    /// How much one stamp covers at its centre, 0..1: low values build up over a stroke.
    float strength = 1.0f;
    /// For BrushShape::Textured; a textured brush without a mask paints as RoundSoft.
    std::shared_ptr<const BrushMask> mask;
};

}  // namespace fb
