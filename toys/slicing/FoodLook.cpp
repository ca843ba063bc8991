/*
 * Puts a painted look on a food's shared material when the component wakes, painting on a job, and
 * does nothing if the material already has a texture.
 */
#include "toys/slicing/FoodLook.h"

#include "engine/jobs/Jobs.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

using namespace fb;

namespace Game_17 {

void FoodLook::Awake() {
    if (!material || material->mainTexture()) return;
    Jobs::Run(
        *this, [food = food] { return SlicingArt::FoodLookTexture(food); },
        [](FoodLook& self, std::shared_ptr<Texture> look) {
            if (self.material) self.material->SetMainTexture(std::move(look));
        });
}

}  // namespace Game_17
