#pragma once
// Dresses a food in its look the first time one is brought to the board: the looks are big, so
// each is painted once per run on a worker, and only for the foods that come.
#include <memory>

#include "engine/scene/Component.h"
#include "toys/slicing/SlicingArt.h"

namespace fb {
class Material;
}

namespace Game_17 {

class FoodLook : public fb::Component {
public:
    // Saved with the object.
    SlicingArt::Food food = SlicingArt::Food::Cucumber;
    /// The food's shared material: the look shows on every piece that still shares it.
    std::shared_ptr<fb::Material> material;

    void Awake() override;
};

}  // namespace Game_17
