#pragma once
// A look button of the squishy: the colour and relief textures of both figures for that look.
#include <memory>

#include "engine/scene/Component.h"

namespace fb {
class Texture;
}

namespace Game_7 {

class SquishyUI : public fb::Component {
public:
    // Editor values, saved with the object.
    /// Colour textures of the first and second figure.
    std::shared_ptr<fb::Texture> _tex2D_Squishy_1;
    std::shared_ptr<fb::Texture> _tex2D_Squishy_2;
    /// Their relief: tangent-space normal maps for "_BumpMap".
    std::shared_ptr<fb::Texture> _tex2D_Squishy_Normal_1;
    std::shared_ptr<fb::Texture> _tex2D_Squishy_Normal_2;
};

}  // namespace Game_7
