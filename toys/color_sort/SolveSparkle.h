#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace fb::Game_18 {

/// Glitter that bursts out of a sorted row: small diamonds and dots in the row's colours and
/// white, thrown up, turning, falling and fading. The pieces are made once and reused.
class SolveSparkle : public Component {
public:
    /// How many pieces a burst throws.
    int pieces = 44;
    /// Seconds a piece lives.
    float lifetime = 1.1f;

    /// Throws every piece from the rectangle of `around` (a UI object), tinted from `colors`.
    void Burst(const Transform& around, const std::vector<Color>& colors);
    /// Pieces still in flight.
    int live() const;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Piece {
        Ref<Image> image;
        Vector2 at, velocity;
        float age = 0, spin = 0, size = 1;
        Color color;
        bool alive = false;
    };
    float Next();
    std::vector<Piece> pieces_;
    float pixelScale_ = 1.0f;
    // Its own little generator: glitter never shifts the deals a seed gives.
    uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

}  // namespace fb::Game_18
