#pragma once
// Pointer events for the user interface. Each frame the fingers of Input (finger 0 is the pointer)
// are hit-tested against raycast targets from the top: higher canvas sorting order first, then
// the later-drawn graphic (later sibling, deeper child). The hit object and its parents are
// searched for the nearest component that handles each event. A press that moves more than the
// drag threshold starts a drag on the nearest drag handler; if that is not the pressed object,
// the press is released without a click. Events run once a frame in the UI system's Render hook,
// after LateUpdate, so handlers see the frame's final layout; Input::IsPointerOverUI answers at
// any time.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"

namespace fb {

class GameObject;

struct PointerEventData {
    /// Finger id (0 is also the pointer).
    int pointerId = 0;
    /// Screen pixels from the bottom-left corner.
    Vector2 position;
    /// Movement since the last frame, in pixels.
    Vector2 delta;
    /// Where the finger went down.
    Vector2 pressPosition;
    /// Object that took the press, object that takes the drag, object under the finger.
    Ref<GameObject> pointerPress, pointerDrag, pointerEnter;
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
/// Press and release on the same object, without a drag taking the press away.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
/// At press time, on the object that would take a drag (a scroll view stops gliding here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
/// Implementing OnDrag makes an object a drag target.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

class EventSystem {
public:
    /// Drag threshold in pixels at 160 dpi; denser screens scale it up.
    static inline float pixelDragThreshold = 10.0f;
    /// The threshold for the current screen, in pixels.
    static float dragThreshold();

    /// Objects of the raycast targets under a screen point, topmost first.
    static void RaycastAll(Vector2 screen, std::vector<GameObject*>& out);
    /// The topmost raycast target's object under a screen point, or null.
    static GameObject* Raycast(Vector2 screen);
    /// Whether any raycast target lies under the screen point.
    static bool IsOverUI(Vector2 screen);

    /// Runs one frame of pointer events (the UI system calls it).
    static void Process();
    /// Forgets every pointer (engine restarts).
    static void Reset();
};

}  // namespace fb
