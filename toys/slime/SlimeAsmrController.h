#pragma once
// Swaps the slime's look: the texture buttons hand their texture to the slime material.
#include <memory>

#include "engine/scene/Component.h"

namespace fb {
class Material;
class Texture;
}  // namespace fb

namespace Game_11 {

class SlimeAsmrController : public fb::Component {
public:
    // Saved with the object.
    /// The slime model's shared material: a change shows on every renderer that uses it.
    std::shared_ptr<fb::Material> _maSlime;

    /// Puts texture2D on the slime material as its main texture (bound to each texture button).
    void OnClick_Button_ChangeMa(std::shared_ptr<fb::Texture> texture2D);
};

}  // namespace Game_11
