#pragma once
// Surfaces, looks, button swatches, icon and sound of the cleaning toy, made in code.
#include <cstdint>
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fb::Game_16::CleaningArt {

/// The surfaces the buttons offer, in button order.
enum class Surface {
    CarDoor,  ///< a red car door splashed with mud, its side window dusty
    Window,   ///< a window onto hills and sky behind a film of dust
    Tile,     ///< white bathroom tiles under yellowed grime and dark grout
};
inline constexpr Surface kSurfaces[] = {Surface::CarDoor, Surface::Window, Surface::Tile};
const char* SurfaceName(Surface s);

/// Every surface is this wide and tall (local units), centred on its origin in the x-y plane,
/// facing −z.
inline constexpr float kWidth = 3.3f, kHeight = 4.3f;

/// The surface's dense grid: res × res vertices (res ≥ 2), opaque white colours (all dirty),
/// UVs across the whole surface; the car door bulges towards the viewer.
std::shared_ptr<Mesh> SurfaceMesh(Surface s, int res);
/// A coarse copy of the same shape for the surface's collider.
std::shared_ptr<Mesh> SurfaceColliderMesh(Surface s);

/// The clean and the dirty look at a point of the surface (u, v in 0..1, v up).
Color CleanAt(Surface s, float u, float v);
Color DirtAt(Surface s, float u, float v);
/// The looks as textures, size × size.
std::shared_ptr<Texture> CleanTexture(Surface s, int size);
std::shared_ptr<Texture> DirtTexture(Surface s, int size);
/// The clean look's shine (the material's glossiness).
float Glossiness(Surface s);
/// The dirt's average colour, shown until the dirt texture is painted.
Color DirtTint(Surface s);

/// A round button picture of a surface: dirty with one clean wipe across, in a white ring.
std::shared_ptr<Texture> Swatch(Surface s, int size);
/// The start-view picture of the toy: a grimy tile with a sparkling clean wipe and a sponge.
std::shared_ptr<Texture> PaintIcon(int size);

/// A quick squeaky wipe, played when another surface comes in.
extern const ClipDef kSurfaceSwap;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {&kSurfaceSwap};

}  // namespace fb::Game_16::CleaningArt
