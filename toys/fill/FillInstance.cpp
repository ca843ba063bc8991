/*
 * Takes stock of a shape's children in Awake and puts them back in OnReset, with three lists that
 * share one index per child and must grow together.
 */
#include "toys/fill/FillInstance.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace fb::Game_14 {

void FillInstance::Awake() {
    thisTran = &transform();
    boxColliders.clear();
    defaultPos.clear();
    transChild.clear();
    numberMain = 0;
    for (int i = 0; i < thisTran->childCount(); ++i) {
        Transform* child = &thisTran->GetChild(i);
        transChild.push_back(child);
        // Stored in world space, so the root must already have its final position and scale;
        // moving it later would make OnReset misplace the blocks.
        defaultPos.push_back(child->position());
        boxColliders.push_back(child->GetComponent<BoxCollider>());
        numberMain += child->gameObject().name == "Main";
    }
    currentNumber = numberMain;
}

void FillInstance::OnReset() {
    currentNumber = numberMain;
    for (size_t i = 0; i < transChild.size(); ++i) {
        // A block still sinking would finish its tween after the reset and stay down.
        TweenEngine::KillTarget(transChild[i]);
        transChild[i]->SetPosition(defaultPos[i]);
        if (boxColliders[i]) boxColliders[i]->SetEnabled(true);
    }
}

}  // namespace fb::Game_14
