/*
 * Gives the shared stroke loop its hammer motion: the whole tool turns between two Euler poses, so
 * the head, its first child, sweeps along.
 */
#include "toys/candy/HammerController.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

using namespace fb;

namespace Game_15 {

void HammerController::TakeTransforms() {
    StrikingTool::TakeTransforms();
    if (!hammer && transform().childCount() > 0) hammer = &transform().GetChild(0);
}

// Sets the pose at once, without a tween, because OnSetUp starts StrikeDown straight after.
void HammerController::Raise() { thisTrans->SetRotation(Quaternion::Euler(eulerStart)); }

// The whole tool swings about its grip.
Tween& HammerController::StrikeDown(float seconds) { return Tweens::Rotate(*thisTrans, eulerRotate, seconds); }
Tween& HammerController::LiftUp(float seconds) { return Tweens::Rotate(*thisTrans, eulerStart, seconds); }

}  // namespace Game_15
