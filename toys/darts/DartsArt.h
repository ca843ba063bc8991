#pragma once
// Models, textures, icon and sounds of the darts toy, made in code. The board faces -z (towards
// the player); a dart's tip is its origin and its body runs back along -z.
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fb::Game_3::DartsArt {

/// Ring radii of a tournament board as shares of the board's full radius (the number ring's
/// outer edge): bull, outer bull, treble in/out, double in/out.
inline constexpr float kBull = 0.028f, kOuterBull = 0.0707f, kTrebleIn = 0.44f, kTrebleOut = 0.476f, kDoubleIn = 0.72f,
                       kDoubleOut = 0.756f;
/// The numbers round the board, clockwise from the top.
inline constexpr int kNumbers[20] = {20, 1, 18, 4, 13, 6, 10, 15, 2, 17, 3, 19, 7, 16, 8, 11, 14, 9, 12, 5};

/// Lengths of the dart's parts along its axis, world units; the whole dart is kDartLength.
inline constexpr float kPointLength = 0.95f, kBarrelLength = 1.25f, kShaftLength = 0.85f, kFlightLength = 0.95f;
inline constexpr float kDartLength = kPointLength + kBarrelLength + kShaftLength + 0.25f;

/// The board's face: a disc of `radius` in the XY plane facing -z, uv 0..1 across its square.
std::shared_ptr<Mesh> BoardFaceMesh(float radius);
/// The board's body behind the face: a black drum `depth` deep, its front at z = 0.
std::shared_ptr<Mesh> BoardBodyMesh(float radius, float depth);
/// The metal spider over the face, centred on the origin, just in front of z = 0.
std::shared_ptr<Mesh> WireMesh(float radius);
/// The foam surround ring round a board of `radius`, its face at z = 0.
std::shared_ptr<Mesh> SurroundMesh(float radius);

/// Black and cream segments, red and green rings, white numbers on the black ring, all over
/// pressed sisal fibre.
std::shared_ptr<Texture> BoardTexture(int size);
/// The sisal's bristle ends as a normal map.
std::shared_ptr<Texture> BoardBumpTexture(int size);
/// The wall: warm painted plaster, lit in a soft pool round the board in the middle.
std::shared_ptr<Texture> WallTexture(int size);
/// The flights' print: a bold wing over a two-tone field, for the flight mesh's planar uvs.
std::shared_ptr<Texture> FlightTexture(int size);

/// The dart's parts, tip at the origin, body along -z.
std::shared_ptr<Mesh> PointMesh();
std::shared_ptr<Mesh> BarrelMesh();
std::shared_ptr<Mesh> ShaftMesh();
/// Four fins in a cross at the tail.
std::shared_ptr<Mesh> FlightMesh();

/// Start-view picture: a dartboard with a dart in the bull.
std::shared_ptr<Texture> PaintIcon(int size);

/// A dart driving into sisal: a dense fibrous thunk with a short quiver of the shaft.
extern const ClipDef kThunk;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {&kThunk};

}  // namespace fb::Game_3::DartsArt
