/*
 * Finds the stroke's controller by interface alone; a failed search stays null through the last
 * cast.
 */
#include "toys/breakable/KnifeStroke.h"

#include "engine/scene/Scene.h"

namespace fb::Breakable {

KnifeStroke* KnifeStroke::Instance() {
    Component* found =
        ObjectLifecycle::FindFirst([](Component& c) { return dynamic_cast<KnifeStroke*>(&c) != nullptr; });
    return dynamic_cast<KnifeStroke*>(found);
}

}  // namespace fb::Breakable
