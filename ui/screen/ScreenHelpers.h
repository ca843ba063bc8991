#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace fb {

class CanvasScaler;

/// Fits its panel vertically into the screen's safe area, once, before the first frame.
class MySafeArea : public Component {
public:
    Ref<CanvasScaler> canvasScaler;
    float bottomUnits = 0;
    float topUnits = 0;

    void Start() override;
    void ApplyVerticalSafeArea();
};

/// Orbits the camera slowly around a target; a horizontal swipe that starts off the user
/// interface turns it faster.
class CameraController : public Component {
public:
    Ref<Transform> target;
    Ref<Transform> _thisTrans;
    bool isRotate = false;
    float speed_ = 2.0f;
    Vector2 previousPos;

    void Start() override;
    void Update() override;

private:
    int swipeFinger_ = -1;
};

}  // namespace fb
