/*
 * Turns its object by speed times frame time, which keeps the turning rate independent of the
 * frame rate.
 */
#include "toys/shredder/ShredRotate.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

using namespace fb;

namespace Game_12 {

void ShredRotate::Start() { thisTrans = Ref<Transform>(&transform()); }

void ShredRotate::Update() {
    if (thisTrans) thisTrans->Rotate({_speed * Time::deltaTime(), 0, 0}, Space::Self);
}

}  // namespace Game_12
