#pragma once
// Models, looks, cut-face mappings, icon and sounds of the slicing toy, made in code.
#include <memory>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "kits/slice/CutFaceMapping.h"

namespace Game_17::SlicingArt {

/// The foods the board brings. Round ones lie along x, the way they slide. The soap bar is not
/// sliced but split into convex pieces (it is breakable, see IsBreakable).
enum class Food { Cucumber, Carrot, Banana, Sausage, Bread, Cheese, Soap };
inline constexpr Food kFoods[] = {Food::Cucumber, Food::Carrot, Food::Banana, Food::Sausage,
                                  Food::Bread,    Food::Cheese, Food::Soap};
/// Split by the hull kit instead of sliced: its look runs through it (marbled soap), so any plane
/// through it shows the same pattern.
inline constexpr bool IsBreakable(Food food) { return food == Food::Soap; }

/// Food looks are atlases: the lower half (v 0..0.5) is the skin the model's faces show, the upper
/// half the inside a cut reveals (see CrossSection).
inline constexpr float kSkinV = 0.5f;

/// A food's model: a closed mesh, its length along x centred on 0, resting on y = 0, its texture
/// coordinates in the skin half.
std::shared_ptr<fb::Mesh> FoodMesh(Food food);
/// The food's look; depends only on its arguments. The soap's is one marbled pattern throughout.
std::shared_ptr<fb::Texture> FoodTexture(Food food, int size);
/// The look the toy shows (512 texels): painted once per run by the first caller, from any thread.
std::shared_ptr<fb::Texture> FoodLookTexture(Food food);
/// How bright and glossy the food's material is.
float FoodGloss(Food food);

/// Maps a cut face of a food to the inside half of its atlas: each point by where it lies in the
/// food's cross-section at its x (centre and half sizes along y and z, sampled along x), so rings
/// and cores stay centred on curved foods too. Plain data: safe on the slicing worker.
struct CrossSection : fb::CutFaceMapping {
    struct Sample {
        float x, centreY, halfY, halfZ;
    };
    /// Ordered by x, at least one.
    std::vector<Sample> samples;
    void Map(const fb::CutFace& face, fb::CutFaceUv& negativeSide, fb::CutFaceUv& positiveSide) const override;
};
std::shared_ptr<const CrossSection> FoodCrossSection(Food food);

/// The knife's parts in the knife's frame: the edge runs along z at y = 0, the blade rises to
/// kBladeHeight, the handle reaches out along +z.
inline constexpr float kBladeHeight = 1.25f, kBladeLength = 4.2f, kBladeThickness = 0.07f;
std::shared_ptr<fb::Mesh> BladeMesh();
std::shared_ptr<fb::Mesh> HandleMesh();
/// Brushed steel with a bright bevel along the edge (u across the blade, edge at u = 0).
std::shared_ptr<fb::Texture> SteelTexture(int size);
/// Cutting-board and handle wood.
std::shared_ptr<fb::Texture> BoardTexture(int size);
std::shared_ptr<fb::Texture> HandleTexture(int size);

/// The start-view picture: a knife over a cucumber, a few slices with their pale insides.
std::shared_ptr<fb::Texture> PaintIcon(int size);

/// A blade through crisp food: a scraping band with fine crunchy crackle, a seamless 2 s loop.
extern const fb::ClipDef kCutLoop;
/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kCutLoop};

}  // namespace Game_17::SlicingArt
