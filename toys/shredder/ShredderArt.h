#pragma once
// Models, looks, icon and sounds of the shredder toy, made in code: the machine (housing, hopper,
// toothed blade rollers, the bin) and the things fed to it.
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Game_12::ShredderArt {

/// What the shredder is fed. Every model is convex (the hull kit splits convex solids), centred
/// on its bounds, at most 0.9 across.
enum class Item { Soda, Bottle, Block, Doll, Apple, Phone, Parcel };
inline constexpr Item kItems[] = {Item::Soda,  Item::Bottle, Item::Block, Item::Doll,
                                  Item::Apple, Item::Phone,  Item::Parcel};

/// The item's name: the name of its template. None holds a capital "C", so a fresh item breaks at
/// the loudest volume its generation allows.
const char* ItemName(Item item);
std::shared_ptr<fb::Mesh> ItemMesh(Item item);
/// Item looks are atlases: the lower half (v 0..0.5) is the skin the model's faces show, the upper
/// half the inside a cut reveals. Painted once per run by the first caller, from any thread.
std::shared_ptr<fb::Texture> ItemTexture(Item item);
/// The item's material, glossy as its stuff is; its texture is ItemTexture, which the scene paints
/// on a worker and sets when it is there.
std::shared_ptr<fb::Material> ItemMaterial(Item item);
/// Cut faces map into the inside half: mesh units × kCutScale around kCutOffset keep an item of
/// 0.9 across within it.
inline constexpr float kCutScale = 0.5f;
inline constexpr float kCutOffsetU = 0.5f, kCutOffsetV = 0.75f;
/// The breaking sound of the item.
const fb::ClipDef& ItemSound(Item item);

/// A blade roller along x: a steel shaft with `discs` toothed discs of `radius`, `length` long.
std::shared_ptr<fb::Mesh> RollerMesh(float radius, float length, int discs);
/// Brushed steel for the rollers.
std::shared_ptr<fb::Material> BladeMaterial();
/// The housing's painted metal, the hopper's darker rubber and the bin's plastic.
std::shared_ptr<fb::Material> HousingMaterial();
std::shared_ptr<fb::Material> HopperMaterial();
std::shared_ptr<fb::Material> BinMaterial();
/// The front window: faintly tinted glass.
std::shared_ptr<fb::Material> GlassMaterial();

/// The start-view picture: a shredder's mouth chewing a soda can into pieces.
std::shared_ptr<fb::Texture> PaintIcon(int size);
/// The reset button's picture: a round arrow.
std::shared_ptr<fb::Texture> PaintResetIcon(int size);

/// Metal (soda, phone): a hard bite, a tearing screech and rattling bits, over a motor growl.
extern const fb::ClipDef kGrindMetal;
/// Wood and card (block, doll, parcel): splintering cracks and a thick crunch.
extern const fb::ClipDef kGrindWood;
/// Glass: a sharp crack and tinkling shards ground down.
extern const fb::ClipDef kGrindGlass;
/// Fruit: a wet crunch with juicy squelches.
extern const fb::ClipDef kGrindFruit;
/// The motor running: a low hum, a gear whine and the teeth's soft rhythm (a seamless 2 s loop).
extern const fb::ClipDef kMotorLoop;
/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kGrindMetal, &kGrindWood, &kGrindGlass, &kGrindFruit, &kMotorLoop};

}  // namespace Game_12::ShredderArt
