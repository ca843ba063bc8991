#pragma once
// Models and materials of the Shatter scene: a glossy vase, a faceted crystal and a
// checkered box, all convex so they break face for face.
#include <memory>
#include <span>

#include "engine/math/Vector2.h"

namespace fb {
class Mesh;
class Material;
}  // namespace fb

namespace fb::Breakable::ShatterArt {

/// 1.1 high, 0.84 wide at the belly, flat foot and mouth; convex.
std::shared_ptr<Mesh> VaseMesh();
/// A six-sided double point, 1.5 high.
std::shared_ptr<Mesh> CrystalMesh();
/// A rounded cube of side `kBoxSide`.
std::shared_ptr<Mesh> BoxMesh();
inline constexpr float kBoxSide = 0.95f;

std::shared_ptr<Material> VaseMaterial();
std::shared_ptr<Material> CrystalMaterial();
/// Checkered, so a cut face shows the planar mapping of its texture.
std::shared_ptr<Material> BoxMaterial();

}  // namespace fb::Breakable::ShatterArt
