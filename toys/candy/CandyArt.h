#pragma once
// Models, looks, icon and sounds of the candy-crushing toy, made in code: six convex candies
// whose looks are atlases (the skin below, the inside a cut shows above), the trims that come off
// when a candy breaks (wrapper twists, the lollipop stick), the hammer, the pestle and the stone
// board they strike on.
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Game_15::CandyArt {

/// The candies a turn picks from.
enum class Kind { WrappedSweet, Lollipop, CandyBall, ChocolateBar, MintStick, Gumdrop };
inline constexpr Kind kKinds[] = {Kind::WrappedSweet, Kind::Lollipop,  Kind::CandyBall,
                                  Kind::ChocolateBar, Kind::MintStick, Kind::Gumdrop};
/// The template's name ("Lollipop", ...); clones add "(Clone)".
const char* Name(Kind kind);

/// Candy looks are atlases twice as tall as wide: v 0..kSkinV is the skin the model's faces show,
/// the rest the inside a cut reveals (see CandyInside).
inline constexpr float kSkinV = 0.5f;

/// A candy's model: closed and convex (so it breaks face for face), its bounds centred on the
/// origin, its texture coordinates in the skin half.
std::shared_ptr<fb::Mesh> CandyMesh(Kind kind);
/// The candy's atlas, `size` texels wide and twice as tall; depends only on its arguments.
std::shared_ptr<fb::Texture> CandyTexture(Kind kind, int size);
/// How glossy the candy is, 0..1.
float Gloss(Kind kind);

/// How a cut shows the inside: rings round the candy's middle, or layers stacked along y.
enum class InsideStyle { Rings, Layers };
InsideStyle Inside(Kind kind);
/// The largest distance from the candy's centre, which the inside half of the atlas spans.
float InsideReach(Kind kind);

/// What comes off a candy when it first breaks, as a child of it (see CandyTrim).
struct TrimDef {
    const char* name;
    std::shared_ptr<fb::Mesh> mesh;
    fb::Color color;
    float gloss;
    fb::Vector3 localPosition;
    fb::Vector3 localEuler;
};
/// The trims of a candy (none for most).
std::vector<TrimDef> Trims(Kind kind);

// Tools. The hammer's frame: the handle runs from the pivot (the hand) along +z; the head sits at
// kHammerReach, its striking face down. The pestle stands on its broad end at y = 0.
inline constexpr float kHammerReach = 7.2f, kHammerHeadRadius = 0.74f, kHammerHeadLength = 1.7f;
inline constexpr float kPestleFoot = 0.7f, kPestleHeight = 4.6f;
std::shared_ptr<fb::Mesh> HammerHeadMesh();
std::shared_ptr<fb::Mesh> HammerHandleMesh();
std::shared_ptr<fb::Mesh> HammerBandMesh();
std::shared_ptr<fb::Mesh> PestleMesh();
/// Handle wood, brushed steel, the pestle's speckled stone and the board's polished granite.
std::shared_ptr<fb::Texture> HandleTexture(int size);
std::shared_ptr<fb::Texture> SteelTexture(int size);
std::shared_ptr<fb::Texture> StoneTexture(int size);
std::shared_ptr<fb::Texture> BoardTexture(int size);

/// The start-view picture: a hammer over a lollipop and broken candy.
std::shared_ptr<fb::Texture> PaintIcon(int size);

/// A whole candy breaking: crisp sugary cracks, three takes.
extern const fb::ClipDef kCrack1, kCrack2, kCrack3;
/// A tool landing on the stone board: a heavy dull knock.
extern const fb::ClipDef kToolKnock;
/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kCrack1, &kCrack2, &kCrack3, &kToolKnock};

}  // namespace Game_15::CandyArt
