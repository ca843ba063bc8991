#pragma once
// Models, icon and sounds of the corn toy, made in code.
#include <memory>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fb::Game_19::CornArt {

/// The ear in its own units: upright along y, centred on the origin, the kernels from y = -kHalfLength
/// to +kHalfLength in kRows rings of kColumns kernels each.
inline constexpr int kRows = 24, kColumns = 14;
inline constexpr float kHalfLength = 2.45f;
/// A kernel's size at the widest ring (it is narrowed towards the tip).
inline constexpr float kKernelWidth = 0.255f, kKernelHeight = 0.19f, kKernelDepth = 0.2f;

/// Radius of the kernels' outer faces at height y: full at the base, narrowing towards the tip.
float EarRadius(float y);

/// Where one kernel sits on the ear, in the ear's units.
struct KernelPlace {
    Vector3 position;
    /// Unit direction out of the cob; the kernel's local +z.
    Vector3 outward;
    /// Narrowing of the kernel's width and height towards the tip (with a little natural jitter).
    Vector3 scale;
};
/// Every kernel, ring by ring from the base, kColumns to a ring; the same every time.
std::vector<KernelPlace> KernelPlaces();

/// One kernel: a plump rounded block, its crown (+z) pale and shiny, darker where it meets the cob.
std::shared_ptr<Mesh> KernelMesh();
/// The bare cob under the kernels, a little thinner than them, with rounded ends.
std::shared_ptr<Mesh> CobMesh();
/// The cob's socket pattern: pale pith with tan sockets, one per kernel when the texture wraps once.
std::shared_ptr<Texture> CobTexture();

/// A husk leaf, a curved sheet around the ear's axis seen from outside.
struct HuskDesc {
    /// Where the sheet starts (y) and how far it runs; a negative length runs downwards.
    float y0 = -2.6f, length = 5.6f;
    /// Angle of the sheet's middle around the axis, degrees (-90 faces the camera at -z).
    float angle = -90.0f;
    /// Half the sheet's width at its start, degrees around the axis.
    float halfWidth = 75.0f;
    /// Radius at the start; `hug` follows the ear's outline plus this gap, otherwise the radius
    /// grows by `flare` towards the tip.
    float radius = 0.8f, flare = 0.0f;
    bool hug = true;
    float gap = 0.09f;
    /// Share of the length after which the sheet narrows to its point.
    float taperFrom = 0.45f;
    /// Seed of the veins' small irregularities.
    unsigned seed = 1;
};
/// A husk leaf with veins along its length, green with a paler base and tip.
std::shared_ptr<Mesh> HuskMesh(const HuskDesc& desc);
/// The short stalk under the ear.
std::shared_ptr<Mesh> StalkMesh();

/// Start-view picture: a golden ear in its opened husk, a few kernels popped into puffs.
std::shared_ptr<Texture> PaintIcon(int size);

/// Kernels bursting: sharp hull cracks with hollow "puk"s of different sizes.
extern const ClipDef kPopSmall;
extern const ClipDef kPopBig;
extern const ClipDef kPopDry;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {&kPopSmall, &kPopBig, &kPopDry};

}  // namespace fb::Game_19::CornArt
