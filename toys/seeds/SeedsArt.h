#pragma once
// Models, looks, seed layouts, icon and sounds of the seed-removal toy, made in code.
#include <memory>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Game_5::SeedsArt {

/// The cut fruits the plate brings.
enum class Fruit { Watermelon, Papaya, Pomegranate };
inline constexpr Fruit kFruits[] = {Fruit::Watermelon, Fruit::Papaya, Fruit::Pomegranate};
const char* FruitName(Fruit fruit);

/// Fruit models stand on their lowest point at the origin, their cut face in the plane z = 0
/// looking towards -z (the viewer), the rest of the fruit behind it.

/// The cut face: a flat outline of the fruit, its texture coordinates spanning its bounds.
std::shared_ptr<fb::Mesh> FaceMesh(Fruit fruit);
/// The skin and rind behind the face.
std::shared_ptr<fb::Mesh> BodyMesh(Fruit fruit);
/// The face's look (flesh, rind ring, the hollows the seeds sit in); depends only on its arguments.
std::shared_ptr<fb::Texture> FaceTexture(Fruit fruit, int size);
/// The face look the toy shows (512 texels), painted once per run by the first caller, from any thread.
std::shared_ptr<fb::Texture> FaceLookTexture(Fruit fruit);
/// Skin colour and gloss of the body; gloss of the wet face.
fb::Color SkinColor(Fruit fruit);
float SkinGloss(Fruit fruit);
float FaceGloss(Fruit fruit);
/// The colour of the juice a seed sprays as it comes out.
fb::Color JuiceColor(Fruit fruit);

/// Where a seed sits in its fruit: its centre (fruit space, just proud of the face) and its turn
/// about the face normal (degrees).
struct SeedSpot {
    fb::Vector3 position;
    float angle;
};
/// The seed layout of a fruit, the same on every call: none overlaps another, all inside the face.
std::vector<SeedSpot> SeedSpots(Fruit fruit);
/// One seed of the fruit, centred on the origin, its long axis along y.
std::shared_ptr<fb::Mesh> SeedMesh(Fruit fruit);
/// Radius of the seed's collider.
float SeedRadius(Fruit fruit);
fb::Color SeedColor(Fruit fruit);
float SeedGloss(Fruit fruit);

/// The tools stand on their tip at the origin, pointing down; the handle rises along +y.
/// The scoop: a steel spoon with a small oval bowl and a rounded plastic grip.
std::shared_ptr<fb::Mesh> ScoopMesh();
/// Length of a tweezer jaw, from its hinge at the top to its tip.
inline constexpr float kJawLength = 2.7f;
/// Half the gap between the open jaws' tips.
inline constexpr float kJawGap = 0.16f;
/// One jaw of the tweezers hanging from its hinge (the origin) down to the tip, which lies at
/// (side × kJawGap, -kJawLength); side is +1 for the right jaw, -1 for the left.
std::shared_ptr<fb::Mesh> JawMesh(float side);
/// The block that holds the jaws together at the hinge.
std::shared_ptr<fb::Mesh> HingeMesh();

/// The start-view picture: a watermelon slice with black seeds, tweezers lifting one.
std::shared_ptr<fb::Texture> PaintIcon(int size);

/// A seed coming out of the flesh: a soft wet pop.
extern const fb::ClipDef kSeedPop;
/// The tweezers' jaws meeting: a small bright metal snap.
extern const fb::ClipDef kJawSnap;
/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kSeedPop, &kJawSnap};

}  // namespace Game_5::SeedsArt
