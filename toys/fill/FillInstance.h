#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class BoxCollider;
class Transform;
}  // namespace fb

namespace fb::Game_14 {

/// The root of one shape; its children are the blocks (named "Main") and the rest of the shape
/// (tagged "Item"). Everything is read from the children when the component is made.
class FillInstance : public Component {
public:
    /// Each child's box collider (null for a child without one), in child order.
    std::vector<BoxCollider*> boxColliders;
    /// Each child's world position when the component was made.
    std::vector<Vector3> defaultPos;
    std::vector<Transform*> transChild;
    Transform* thisTran = nullptr;
    /// Children named "Main": the presses that finish the shape.
    int numberMain = 0;
    /// Presses still needed.
    int currentNumber = 0;

    /// Every block back up at its place, pressable again.
    void OnReset();

protected:
    void Awake() override;
};

}  // namespace fb::Game_14
