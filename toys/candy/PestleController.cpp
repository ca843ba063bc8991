#include "toys/candy/PestleController.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

using namespace fb;

namespace Game_15 {

void PestleController::TakeTransforms() {
    StrikingTool::TakeTransforms();
    if (!_pestle && transform().childCount() > 0) _pestle = &transform().GetChild(0);
}

// Only the pestle moves; the tool stays where the drag put it.
Tween& PestleController::StrikeDown(float seconds) { return Tweens::LocalMoveY(*_pestle, yEnd, seconds); }
Tween& PestleController::LiftUp(float seconds) { return Tweens::LocalMoveY(*_pestle, yStart, seconds); }

}  // namespace Game_15
