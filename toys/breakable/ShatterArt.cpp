/*
 * Builds the Shatter scene's models in code, turning outlines of radius and height around an axis
 * or rounding a cube, and makes a material for each.
 */
#include "toys/breakable/ShatterArt.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"

namespace fb::Breakable::ShatterArt {

std::shared_ptr<Mesh> VaseMesh() {
    // A concave radius over the height (a line plus half a sine) keeps the solid convex.
    constexpr int kRings = 18;
    std::vector<Vector2> profile;
    for (int i = 0; i < kRings; ++i) {
        float t = static_cast<float>(i) / (kRings - 1);
        // The radius is 0.32 at the foot, 0.41 halfway up and 0.26 at the mouth; dividing by
        // kRings - 1 puts the last ring exactly at the top.
        profile.push_back({0.26f + 0.06f * (1 - t) + 0.12f * std::sin(std::numbers::pi_v<float> * t), 1.1f * t});
    }
    auto m = MeshGen::Lathe(profile, 40, false);
    m->name = "Vase";
    return m;
}

std::shared_ptr<Mesh> CrystalMesh() {
    // Radius 0 at both ends closes the solid to a point, so it needs no caps.
    const Vector2 profile[] = {{0, 0}, {0.3f, 0.32f}, {0.36f, 0.95f}, {0, 1.5f}};
    auto m = MeshGen::Lathe(profile, 6, true);
    m->name = "Crystal";
    return m;
}

std::shared_ptr<Mesh> BoxMesh() {
    auto m = MeshGen::RoundedBox({kBoxSide, kBoxSide, kBoxSide}, 0.1f, 3);
    m->name = "Box";
    return m;
}

std::shared_ptr<Material> VaseMaterial() { return Material::Lit(0xFF9FB8, 0.85f); }

std::shared_ptr<Material> CrystalMaterial() { return Material::Lit(0xB9A8FF, 0.9f); }

std::shared_ptr<Material> BoxMaterial() {
    auto m = Material::Lit(0xFFFFFF, 0.3f);
    m->SetMainTexture(TextureGen::Checker(256, Color::Hex(0xFFE08A), Color::Hex(0x9ADCC8), 4));
    return m;
}

}  // namespace fb::Breakable::ShatterArt
