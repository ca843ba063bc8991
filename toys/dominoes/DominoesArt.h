#pragma once
// Models, looks, icon and sounds of the domino run, made in code.
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fb::Game_8::DominoesArt {

/// A domino: width (x) × height (y) × thickness (z), world units. It falls along its local z.
inline constexpr Vector3 kDominoSize{0.3f, 0.6f, 0.1f};
/// Ball radius, world units.
inline constexpr float kBallRadius = 0.16f;

/// Body colours of the run, pastel, one per domino in turn along the list.
inline constexpr uint32_t kPalette[] = {0xFF8FA3, 0xFFB37A, 0xFFD966, 0x9EE07F, 0x6FD3C7, 0x7FB2FF, 0xB49BFF, 0xF29BD9};

/// A domino of size kDominoSize centred on its origin: a rounded body in `body`, both broad faces
/// (±z) carrying white pips, `top` (0..6) on the upper half and `bottom` on the lower, split by a
/// white bar. Vertex-coloured; shown with a white material.
std::shared_ptr<Mesh> DominoMesh(Color body, int top, int bottom);
/// The throwing ball: a smooth sphere of kBallRadius.
std::shared_ptr<Mesh> BallMesh();
/// The table top's look: light wood.
std::shared_ptr<Texture> TableTexture(int size);
/// Start-view picture: a row of pastel dominoes toppling from left to right.
std::shared_ptr<Texture> PaintIcon(int size);
/// The reset button's face: a round arrow.
std::shared_ptr<Texture> ResetIcon(int size);

/// Two hard tiles striking: a bright click over a short hollow body (three takes).
extern const ClipDef kClack1;
extern const ClipDef kClack2;
extern const ClipDef kClack3;
/// The run set up again: a quick ripple of soft ticks, low to high.
extern const ClipDef kSetUp;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {&kClack1, &kClack2, &kClack3, &kSetUp};

}  // namespace fb::Game_8::DominoesArt
