#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The keys the app reacts to; each backend maps its own key codes onto these (a phone's back
/// button is Escape too).
enum class Key { Escape };
/// The key's name in replay files ("escape"); KeyFromName gives false for a name it does not know.
const char* KeyName(Key key);
bool KeyFromName(const std::string& name, Key& key);

struct Touch {
    int fingerId = 0;
    /// Pixels from the bottom-left corner.
    Vector2 position;
    /// Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// Pointer, touches and key presses. Events are fed between frames (SDL, a replay file, a test) and applied at
/// the start of the next frame. Finger 0 is also the pointer (mouse button 0).
class Input {
public:
    // Reading, during a frame.
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// Pointer pressed this frame, held, released this frame.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    /// Pointer position in pixels (z is 0).
    static Vector3 mousePosition();
    /// Whether the pointer (fingerId -1) or that finger is over a user-interface element.
    static bool IsPointerOverUI(int fingerId = -1);
    /// The key went down this frame (held keys repeating do not count).
    static bool GetKeyDown(Key key);
    static void SetOverUIHook(std::function<bool(Vector2 pixelPos)> hook);

    // Feeding, between frames; positions in pixels from the bottom-left corner.
    static void FingerDown(int fingerId, Vector2 pos);
    static void FingerMove(int fingerId, Vector2 pos);
    static void FingerUp(int fingerId, Vector2 pos);
    static void FingerCancel(int fingerId);
    static void KeyDown(Key key);

    /// Records every applied finger and key event as a replay line to this file (fractions from the top-left).
    static bool StartRecording(const std::string& path);
    static void StopRecording();

    /// Frame start: ends last frame's released touches, applies the queued events.
    static void BeginFrame();
    static void Reset();
};

}  // namespace fb
