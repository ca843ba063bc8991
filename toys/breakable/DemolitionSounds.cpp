/*
 * Finds a scene's sound player by interface; the cross-cast is needed because DemolitionSounds is
 * not a Component.
 */
#include "toys/breakable/DemolitionSounds.h"

#include "engine/scene/Scene.h"

namespace fb::Breakable {

DemolitionSounds* DemolitionSounds::Instance() {
    Component* found =
        ObjectLifecycle::FindFirst([](Component& c) { return dynamic_cast<DemolitionSounds*>(&c) != nullptr; });
    return dynamic_cast<DemolitionSounds*>(found);
}

}  // namespace fb::Breakable
