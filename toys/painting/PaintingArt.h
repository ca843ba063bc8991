#pragma once
// The painting toy's mug, its glaze, the button pictures, the icon and the brush sound, made in code.
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Game_13::PaintingArt {

/// The mug's measures in model units: it stands on y = 0, its axis along y, the handle towards +x.
inline constexpr float kMugRadius = 1.0f;
inline constexpr float kMugHeight = 2.1f;
inline constexpr float kMugWall = 0.09f;

/// Where the mug's parts lie on its texture. The outer wall, rim and inner wall are unrolled into
/// one band: u runs once round the mug (the seam at the back), v along the profile at the same
/// rate per unit of length, so a round stamp stays round on the wall. The handle has a strip of
/// its own at that rate too.
struct MugLayout {
    /// v of the foot of the outer wall, of the top of the rim and of the end of the inside.
    float wallBottomV, rimV, insideEndV;
    /// The handle's strip: u from handleU0 to handleU1, v from handleV0 to handleV1.
    float handleU0, handleU1, handleV0, handleV1;
    /// Texture units per model unit on the outer wall, along u and along v alike.
    float uvPerUnit;
};
MugLayout Layout();

/// The mug with its handle: one mesh, smooth, clockwise front faces, texture coordinates as Layout().
std::shared_ptr<fb::Mesh> MugMesh();
/// The mug's own glaze: warm white with a soft blue rim line; what the eraser brings back.
std::shared_ptr<fb::Texture> GlazeTexture(int size);

/// Palette button: a glossy drop of paint on a white face.
std::shared_ptr<fb::Texture> PaintDropIcon(fb::Color color, int size);
/// Eraser button: a pink rubber block with a paper sleeve.
std::shared_ptr<fb::Texture> EraserIcon(int size);
/// Brush-size button: a round dot whose diameter is `fraction` of the face.
std::shared_ptr<fb::Texture> BrushSizeIcon(float fraction, int size);
/// The start-view picture of the toy: a mug with bright strokes of paint on it.
std::shared_ptr<fb::Texture> PaintIcon(int size);

/// The palette in button order.
inline constexpr uint32_t kPalette[] = {0xFF6B6B, 0xFFA94D, 0xFFD43B, 0x69DB7C, 0x4DABF7, 0x9775FA, 0xF783AC, 0x3B3F4A};
/// Brush radii in canvas texels, small to large.
inline constexpr float kBrushRadii[] = {5.0f, 11.0f, 22.0f};

/// A brush dragged over glazed ceramic: a soft bristly scratch, a seamless 2 s loop.
extern const fb::ClipDef kScratchLoop;

/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kScratchLoop};

}  // namespace Game_13::PaintingArt
