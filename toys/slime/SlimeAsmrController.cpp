/*
 * Hands the chosen texture to the slime material as its main texture, or logs a warning and
 * changes nothing without a material.
 */
#include "toys/slime/SlimeAsmrController.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"

using namespace fb;

namespace Game_11 {

void SlimeAsmrController::OnClick_Button_ChangeMa(std::shared_ptr<Texture> texture2D) {
    if (!_maSlime) {
        Log::Warning("SlimeAsmrController on " + name() + " has no slime material; set _maSlime in the scene.");
        return;
    }
    _maSlime->SetMainTexture(std::move(texture2D));
}

}  // namespace Game_11
