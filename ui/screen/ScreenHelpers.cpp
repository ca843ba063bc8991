/*
 * Two independent components. One converts the safe area's pixel margins to canvas units and
 * insets its panel by them; the other turns the camera around a target, by the swipe while one is
 * on and otherwise by a small fixed step each frame.
 */
#include "ui/screen/ScreenHelpers.h"

#include <sstream>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace fb {

void MySafeArea::Start() {
    canvasScaler = FindObjectOfType<CanvasScaler>();
    ApplyVerticalSafeArea();
}

void MySafeArea::ApplyVerticalSafeArea() {
    Rect s = Screen::safeArea();
    float h = static_cast<float>(Screen::height());
    if (h <= 0) {
        Log::Warning("MySafeArea: the screen has no height yet; the panel keeps its offsets.");
        return;
    }
    // The safe area counts from the bottom, so what remains above y + height is the top margin. On
    // a 2400 pixel screen with y 60 and height 2220 that is 120 pixels, ratio 0.05, or 96 of 1920
    // units; the bottom becomes 48.
    float topRatio = (h - (s.y + s.height)) / h;
    std::ostringstream ratio;
    ratio << topRatio;
    Log::Info(ratio.str());
    Vector2 ref = canvasScaler ? canvasScaler->referenceResolution : Vector2(1080, 1920);
    bottomUnits = s.y / h * ref.y;
    topUnits = topRatio * ref.y;
    std::ostringstream line;
    line << h << " ||||| " << s.y << " ||||| " << s.height << " ||||| (" << ref.x << ", " << ref.y << ") ||||| "
         << topUnits << " ||||| " << topRatio;
    Log::Info(line.str());
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    rt->SetOffsetMin({rt->offsetMin().x, bottomUnits});
    // Negative because offsetMax counts upwards from the upper anchor; the horizontal offsets stay
    // as they were.
    rt->SetOffsetMax({rt->offsetMax().x, -topUnits});
}

void CameraController::Start() { _thisTrans = &transform(); }

void CameraController::Update() {
    if (!isRotate) {
        if (Input::touchCount() > 0) {
            const Touch& t = Input::GetTouch(0);
            if (t.phase == TouchPhase::Began && !Input::IsPointerOverUI(t.fingerId)) {
                isRotate = true;
                previousPos = t.position;
                swipeFinger_ = t.fingerId;
                return;
            }
        }
    } else {
        // A finger that vanished without an end ends the swipe as well.
        const Touch* t = nullptr;
        // Looked up by finger id, since the index of a touch can change when another finger lifts.
        for (const Touch& c : Input::touches())
            if (c.fingerId == swipeFinger_) t = &c;
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            isRotate = false;
        } else if (t->phase == TouchPhase::Moved && target && _thisTrans) {
            float dx = t->deltaPosition.x;
            // The sign of dx picks the direction and its size the angle: 30 pixels in a frame of
            // 1/60 s at speed 2 turn by 1.
            Vector3 axis = dx > 0 ? Vector3::up() : Vector3::down();
            _thisTrans->RotateAround(target->position(), axis, std::fabs(dx) * Time::deltaTime() * speed_);
        }
    }
    // Also runs in the frame in which a swipe ends, because isRotate has just been cleared above.
    if (!isRotate && target && _thisTrans) _thisTrans->RotateAround(target->position(), Vector3::up(), 0.035f);
}

}  // namespace fb
