#pragma once
// Turns a blade roller about its own x axis.
#include "engine/scene/Component.h"

namespace fb {
class Transform;
}

namespace Game_12 {

class ShredRotate : public fb::Component {
public:
    /// Its own transform; taken on start.
    fb::Ref<fb::Transform> thisTrans;
    /// Turning speed, degrees per second about the local x axis (editor value).
    float _speed = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace Game_12
