/*
 * Destroys, each frame, direct children that sit below floorY, going backwards so a removal cannot
 * shift an index still unvisited.
 */
#include "toys/candy/CandyTidy.h"

#include "engine/scene/GameObject.h"

using namespace fb;

namespace Game_15 {

void CandyTidy::Update() {
    Transform& self = transform();
    for (int i = self.childCount() - 1; i >= 0; --i) {
        GameObject& child = self.GetChild(i).gameObject();
        if (!child.IsDestroying() && child.transform().position().y < floorY) GameObject::Destroy(&child);
    }
}

}  // namespace Game_15
