/*
 * Fills in the steps of a split for a general breakable: the sound before the pieces, the clone
 * for each piece, then its share of mass and motion. The motion is read from the source body,
 * which must still hold the push it got before the split.
 */
#include "toys/breakable/ShatterTool.h"

#include <algorithm>
#include <numeric>

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "toys/breakable/DemolitionSounds.h"

namespace fb::Breakable {

// Each capital C lowers the volume: "Vase" gives 1 and "Vase(Clone)" 1/2. One in the object's own
// name counts too, so "Crystal" starts at 1/2.
float DemolitionVolume(std::string_view name) {
    return 1.0f / static_cast<float>(1 + std::count(name.begin(), name.end(), 'C'));
}

void ShatterTool::BeforePieces() {
    if (DemolitionSounds* sounds = DemolitionSounds::Instance()) {
        const auto* clip = GetComponent<DemolitionClip>();
        if (clip)
            sounds->PlaySoundEffect(clip->_clipDemolition, DemolitionVolume(name()));
        else
            Log::Warning(name() + " breaks silently: a scene with demolition sounds needs a DemolitionClip on it.");
    }
}

GameObject& ShatterTool::ClonePiece(int index) {
    GameObject& clone = GameObject::Instantiate(gameObject(), transform().position(), transform().rotation());
    clone.transform().SetParent(transform().parent(), true);
    return clone;
}

void ShatterTool::SetUpPiece(int index, GameObject& clone, std::span<const float> volumes) {
    auto* body = clone.GetComponent<Rigidbody>();
    const auto* source = GetComponent<Rigidbody>();
    if (!body || !source) return;
    const float sum = std::accumulate(volumes.begin(), volumes.end(), 0.0f);
    // Pieces without bounds volume (flat ones) would get no mass; an even share keeps it positive.
    const float share = sum > 0.0f ? volumes[index] / sum : 1.0f / static_cast<float>(volumes.size());
    // For bounds volumes 3 and 1 and a source of mass 1, the pieces get 0.75 and 0.25.
    body->SetMass(share * source->mass());
    if (body->isKinematic()) return;
    body->SetVelocity(source->GetPointVelocity(body->worldCenterOfMass()) * speedForce);
    body->SetAngularVelocity(transform().up() * speedForce);
}

}  // namespace fb::Breakable
