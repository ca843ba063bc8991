#pragma once
// The general breakable object: each piece gets a share of the mass by its bounds volume, the
// object's point velocity and a spin about the object's up axis, and stays under the object's
// parent. In a scene with DemolitionSounds each split plays the object's DemolitionClip, quieter
// for every "(Clone)" generation.
#include <string_view>

#include "toys/breakable/ShatterBase.h"

namespace fb::Breakable {

class ShatterTool : public ShatterBase {
public:
    /// Saved with the object. Multiplier of each piece's starting velocity and spin (rad/s).
    float speedForce = 10.0f;

protected:
    void BeforePieces() override;
    GameObject& ClonePiece(int index) override;
    void SetUpPiece(int index, GameObject& clone, std::span<const float> volumes) override;
};

/// 1 / k, where k is the number of parts `name` falls into at every capital "C".
float DemolitionVolume(std::string_view name);

}  // namespace fb::Breakable
