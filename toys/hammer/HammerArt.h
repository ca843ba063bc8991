#pragma once
// Models, looks, icon and sounds of the hammer-and-nails toy, made in code.
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fb::Game_4::HammerArt {

// Sizes the scene and the models agree on, world units.
/// Radius of a nail head, rusty or clean.
inline constexpr float kNailHeadRadius = 0.55f;
/// A rusty nail from the top of its head to its point.
inline constexpr float kNailLength = 6.2f;
/// Radius of a nail's shank.
inline constexpr float kShankRadius = 0.16f;

/// A rusty nail, head first: the top of the head at the origin, the shank running along +z to
/// the point. Texture coordinates run round the nail (u) and along it (v), for RustTexture.
std::shared_ptr<Mesh> RustyNailMesh();
/// The clean, slightly domed steel head left in the board: its face at the origin looking
/// towards -z, its underside at z = +kCleanHeadHeight, where a ring of crushed wood (out to
/// kDentRadius, vertex colours) lies round it.
std::shared_ptr<Mesh> CleanHeadMesh();
inline constexpr float kCleanHeadHeight = 0.2f;
inline constexpr float kDentRadius = 0.8f;
/// Length of the hammer's head along its striking axis.
inline constexpr float kHammerHeadLength = 2.3f;
/// The hammer's steel head: a cylinder along z, its striking face at z = 0 looking towards +z,
/// the rest of it (kHammerHeadLength) behind, towards -z.
std::shared_ptr<Mesh> HammerHeadMesh();
/// The wooden handle along +y from the head (y = 0, slim) to the grip (y = length, fuller).
std::shared_ptr<Mesh> HandleMesh(float length);
/// The soft rubber grip along +y from the wood (y = 0) to its knob at the butt (y = length).
std::shared_ptr<Mesh> GripMesh(float length);

/// Rust over steel: orange-brown mottling with dark pits and a few brighter flakes; tiles.
std::shared_ptr<Texture> RustTexture(int size);
/// The board's face: `planks` horizontal planks with their grain, knots and dark seams between
/// them; width x height texels. Depends only on its arguments.
std::shared_ptr<Texture> PlankTexture(int width, int height, int planks, uint32_t seed);
/// Darker, straight-grained wood for the hammer handle.
std::shared_ptr<Texture> HandleTexture(int size);
/// The workshop wall behind the board: a soft pegboard; tiles.
std::shared_ptr<Texture> PegboardTexture(int size);

/// Start-view picture: a hammer over a board with a rusty nail and a driven one.
std::shared_ptr<Texture> PaintIcon(int size);
/// The counter's badge: a clean nail head seen from the front.
std::shared_ptr<Texture> PaintCounterIcon(int size);

/// Steel on a nail that still stands well out of the wood: a ringing, lower strike.
extern const ClipDef kNailStrikeLow;
/// Steel on a nail halfway in.
extern const ClipDef kNailStrikeMid;
/// Steel on a nail going home: a short, bright, solid strike with the board's knock under it.
extern const ClipDef kNailStrikeHigh;
/// The hammer on bare wood: a dull, hollow wooden thud.
extern const ClipDef kBoardThud;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {&kNailStrikeLow, &kNailStrikeMid, &kNailStrikeHigh, &kBoardThud};

}  // namespace fb::Game_4::HammerArt
