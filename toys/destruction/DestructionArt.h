#pragma once
// Models, looks, icon and sounds of the destruction shooter, made in code.
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "kits/destruction/Structure.h"

namespace Game_20::DestructionArt {

/// A building block: a box of the given size with softly rounded edges, centred on its origin.
std::shared_ptr<fb::Mesh> BlockMesh(fb::Vector3 size);
/// An arch stone: a wedge between two radii, thick along z, its inner face centred on the
/// origin's -y side; `halfAngle` degrees either side of +y.
std::shared_ptr<fb::Mesh> WedgeMesh(float innerRadius, float outerRadius, float halfAngle, float depth);
/// The ball: a glossy sphere.
std::shared_ptr<fb::Mesh> BallMesh(float radius);

/// The structures' materials: clay brick with mortar lines, grey stone, pale pine, blue glass.
/// Each is made once per run and shared.
std::shared_ptr<fb::Material> SubstanceMaterial(fb::Destruction::Substance substance);
/// The ball's lacquered red, and the ground: a soft lawn-green stage.
std::shared_ptr<fb::Material> BallMaterial();
std::shared_ptr<fb::Material> GroundMaterial();

/// Textures of the materials above (size texels square).
std::shared_ptr<fb::Texture> BrickTexture(int size);
std::shared_ptr<fb::Texture> StoneTexture(int size);

/// The start-view picture: a ball flying into a brick tower, bricks tumbling off.
std::shared_ptr<fb::Texture> PaintIcon(int size);
/// The reset button's face: a round arrow.
std::shared_ptr<fb::Texture> PaintResetIcon(int size);

/// The launcher: a soft pneumatic "thoomp".
extern const fb::ClipDef kShot;
/// Joints letting go, per substance: masonry crumbling, stone cracking, wood splintering, glass.
extern const fb::ClipDef kBreakBrick;
extern const fb::ClipDef kBreakStone;
extern const fb::ClipDef kBreakWood;
extern const fb::ClipDef kBreakGlass;
/// A block landing hard: a dull heavy knock.
extern const fb::ClipDef kImpact;
/// A new structure standing up: a short bright rising sweep.
extern const fb::ClipDef kRebuild;
/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kShot,       &kBreakBrick, &kBreakStone, &kBreakWood,
                                              &kBreakGlass, &kImpact,     &kRebuild};

}  // namespace Game_20::DestructionArt
