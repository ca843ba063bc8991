#pragma once
// The chips a bite throws up: one particle system of the machine, moved to each bite and burst
// in the colours of what was bitten (its skin and its inside).
#include "core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class GameObject;
class ParticleSystem;
}  // namespace fb

namespace Game_12 {

class ShredChips : public fb::SceneSingleton<ShredChips> {
public:
    /// Editor value: the particle system it moves and bursts.
    fb::Ref<fb::ParticleSystem> particles;
    /// Chips per bite of a whole object; a piece's bite throws half as many.
    int chips = 18;

    /// Bursts chips at point, coloured like bitten's look (white without one).
    void Burst(fb::Vector3 point, const fb::GameObject& bitten, bool whole);
};

}  // namespace Game_12
