/*
 * Recolours one shared particle system from two points of the bitten object's texture, moves it to
 * the bite and only then emits, so that the new chips take these colours and this place.
 */
#include "toys/shredder/ShredChips.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "toys/shredder/ShredderArt.h"

using namespace fb;

namespace Game_12 {

void ShredChips::Burst(Vector3 point, const GameObject& bitten, bool whole) {
    if (!particles) return;
    Color skin = Color::white(), inside = Color::white();
    const auto* renderer = bitten.GetComponent<MeshRenderer>();
    const auto material = renderer ? renderer->sharedMaterial() : nullptr;
    if (const auto texture = material ? material->mainTexture() : nullptr) {
        // The middle of the skin half and of the inside half of the item's atlas.
        skin = texture->GetPixelBilinear(0.3f, 0.25f);
        inside = texture->GetPixelBilinear(ShredderArt::kCutOffsetU, ShredderArt::kCutOffsetV);
    }
    particles->startColor = skin;
    particles->startColor2 = inside;
    particles->transform().SetPosition(point);
    // Integer division: with the default of 18 a piece throws 9 chips, and an odd count rounds
    // down.
    particles->Emit(whole ? chips : chips / 2);
}

}  // namespace Game_12
