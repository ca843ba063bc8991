#pragma once
// Models, icon and sounds of the bubble wrap, made in code.
#include <cstdint>
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fb::Game_21::BubbleWrapArt {

/// A bubble of bubble wrap and its popped twin.
struct BubbleDesc {
    /// Base radius of the bubble, > 0.
    float radius = 0.5f;
    /// Height of the full bubble, > 0.
    float height = 0.35f;
    /// Flat film ring around the bubble; 0 for none.
    float rimWidth = 0.08f;
    int radialSegments = 24;
    int rings = 8;
    /// Popped height as a fraction of the full height, 0..1.
    float flatten = 0.12f;
    /// Wrinkle amplitude of the popped film as a fraction of the full height.
    float crinkle = 0.25f;
};

/// A full bubble: dome plus flat film ring, top surface only, base at y = 0, every vertex
/// coloured white (the bubble material shows as it is). No UV seams, so normals recomputed after
/// a deformation shade like the generated ones.
std::shared_ptr<Mesh> BubbleMesh(const BubbleDesc& desc);
/// The popped bubble: same vertex count and order as BubbleMesh(desc), flattened and wrinkled
/// (the wrinkles depend on seed); the film ring and the base stay in place. Its vertex colours
/// are the popped look, multiplied into the bubble material: a dim, thin crinkled film, darker
/// in its creases, inside a bright ring where the burst skin folded at the rim.
std::shared_ptr<Mesh> PoppedBubbleMesh(const BubbleDesc& desc, uint32_t seed);

/// Start-view picture: a pink card under clear bubbles, two of them popped.
std::shared_ptr<Texture> PaintIcon(int size);

/// Bubble wrap giving way: a sharp snap of air.
extern const ClipDef kSnap;
/// Soft watery bubbles, rising in pitch.
extern const ClipDef kBubble1;
extern const ClipDef kBubble2;
extern const ClipDef kBubble3;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {&kSnap, &kBubble1, &kBubble2, &kBubble3};

}  // namespace fb::Game_21::BubbleWrapArt
