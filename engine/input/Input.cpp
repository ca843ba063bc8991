/*
 * Collects finger and key events as they arrive and turns them, once a frame, into touch phases
 * and pointer and key flags for the frame's readers. The feeding methods append to queues in one
 * shared State; BeginFrame takes the events in order, holds back those that would hide a phase,
 * and then derives the pointer from finger 0. While a record file is open, BeginFrame also writes
 * the events it takes as JSON lines. State has no lock, so feeding, BeginFrame and reading must
 * not overlap across threads.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"

namespace fb {

namespace {
// Record uses these values as indexes into its names array, so a new action or another order must
// be matched there.
enum class Action { Down, Move, Up, Cancel };
struct Event {
    int finger;
    Action action;
    Vector2 pos;
};
struct State {
    std::vector<Touch> touches;
    std::vector<Event> queue;
    // Events that wait a frame so no phase is lost, and their fingers: kept to reuse their room.
    std::vector<Event> later;
    std::vector<int> deferredFingers;
    std::function<bool(Vector2)> overUI;
    Vector2 pointer;
    std::vector<Key> keyQueue, keysDown;
    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    // Null while nothing is recorded; StopRecording closes it.
    FILE* record = nullptr;
};
State& S() {
    static State s;
    return s;
}
// Null when the finger has no touch. Adding or erasing touches can make the pointer stale, so
// BeginFrame looks the finger up again for each event.
Touch* Find(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}
void WriteLine(const nlohmann::ordered_json& j) {
    std::string line = j.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), S().record);
    // Flushed line by line, so the lines written so far are in the file even if the app ends
    // abruptly.
    std::fflush(S().record);
}
void Record(const Event& e) {
    if (!S().record) return;
    static const char* names[] = {"down", "move", "up", "cancel"};
    nlohmann::ordered_json j;
    j["frame"] = Time::frameCount();
    j["finger"] = e.finger;
    j["action"] = names[static_cast<int>(e.action)];
    // A size below 1 counts as 1, which keeps the divisions below from dividing by zero.
    float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    j["x"] = std::round(e.pos.x / w * 10000.0) / 10000.0;
    // Turns the y axis over and keeps four decimals: in a window 800 pixels high, y = 200 gives 1
    // - 0.25 = 0.75. ReplayPlayer::PollEvents does the reverse.
    j["y"] = std::round((1.0 - e.pos.y / h) * 10000.0) / 10000.0;
    WriteLine(j);
}
void RecordKey(Key key) {
    if (!S().record) return;
    nlohmann::ordered_json j;
    j["frame"] = Time::frameCount();
    j["action"] = "key";
    j["key"] = KeyName(key);
    WriteLine(j);
}
}  // namespace

const char* KeyName(Key key) {
    switch (key) {
        case Key::Escape: return "escape";
    }
    return "escape";
}

// Compares with KeyName, so both directions share one spelling; a new key must be added to this
// list and to that switch. On false, key keeps its value.
bool KeyFromName(const std::string& name, Key& key) {
    for (Key k : {Key::Escape})
        if (name == KeyName(k)) {
            key = k;
            return true;
        }
    return false;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// at() throws std::out_of_range for an index outside the list; a negative one becomes a huge
// size_t and throws too.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pointerDown; }
bool Input::GetMouseButton(int button) { return button == 0 && S().pointerHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().pointerUp; }
Vector3 Input::mousePosition() { return Vector3(S().pointer); }

// False without a hook or for a finger that has no touch. A negative id asks about the pointer,
// which keeps its last position after finger 0 is lifted.
bool Input::IsPointerOverUI(int fingerId) {
    if (!S().overUI) return false;
    if (fingerId < 0) return S().overUI(S().pointer);
    Touch* t = Find(fingerId);
    return t && S().overUI(t->position);
}

bool Input::GetKeyDown(Key key) {
    const auto& down = S().keysDown;
    return std::find(down.begin(), down.end(), key) != down.end();
}

void Input::SetOverUIHook(std::function<bool(Vector2)> hook) { S().overUI = std::move(hook); }

void Input::FingerDown(int f, Vector2 p) { S().queue.push_back({f, Action::Down, p}); }
void Input::FingerMove(int f, Vector2 p) { S().queue.push_back({f, Action::Move, p}); }
void Input::FingerUp(int f, Vector2 p) { S().queue.push_back({f, Action::Up, p}); }
void Input::FingerCancel(int f) { S().queue.push_back({f, Action::Cancel, {}}); }
void Input::KeyDown(Key key) { S().keyQueue.push_back(key); }

bool Input::StartRecording(const std::string& path) {
    // Closes a recording already under way before its FILE pointer is overwritten.
    StopRecording();
    S().record = std::fopen(path.c_str(), "w");
    if (!S().record) Log::Error("Cannot write the record file " + path + "; check that its folder exists.");
    return S().record != nullptr;
}

void Input::StopRecording() {
    if (S().record) std::fclose(S().record);
    S().record = nullptr;
}

// A press and release that arrive together are spread over frames: the first call gives Began and
// holds the Up back, the second gives Ended, the third removes the touch.
void Input::BeginFrame() {
    State& s = S();
    auto& ts = s.touches;
    // Touches that ended last frame go first, so a Down held back for the same finger finds no
    // touch and can start a new one.
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
             ts.end());
    for (auto& t : ts) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.pointerDown = s.pointerUp = false;
    // The queued keys become this frame's and last frame's are cleared, so a press is seen for one
    // frame.
    s.keysDown.swap(s.keyQueue);
    s.keyQueue.clear();
    for (Key k : s.keysDown) RecordKey(k);

    auto& later = s.later;
    auto& deferredFingers = s.deferredFingers;
    later.clear();
    deferredFingers.clear();
    for (const Event& e : s.queue) {
        Touch* t = Find(e.finger);
        // Once one event of a finger waits, the rest of that finger's events wait behind it.
        bool deferred = std::find(deferredFingers.begin(), deferredFingers.end(), e.finger) != deferredFingers.end();
        if (!deferred)
        switch (e.action) {
            case Action::Down:
                if (t) {
                    // A finger that is already down went down again: end it first, press next frame.
                    if (t->phase == TouchPhase::Began) {
                        deferred = true;
                        break;
                    }
                    t->phase = TouchPhase::Ended;
                    deferred = true;
                    break;
                }
                ts.push_back({e.finger, e.pos, {}, TouchPhase::Began});
                break;
            case Action::Move:
                if (!t) break;
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                    // The ended touch must show its last phase for this frame. By the next call it
                    // is gone, and a move with no new Down before it changes nothing.
                    deferred = true;
                    break;
                }
                // Adds up, so several moves in one frame report the whole way: x going from 10 to
                // 14 to 20 gives 4 + 6 = 10.
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                // A new touch that also moves stays Began, or readers would miss the press.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                break;
            case Action::Up:
            case Action::Cancel:
                if (!t) break;
                // A press and its release in the same frame: keep the press visible for one frame.
                if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended) {
                    deferred = true;
                    break;
                }
                // A Cancel carries no position, so the touch stays where it was.
                if (e.action == Action::Up) {
                    t->deltaPosition += e.pos - t->position;
                    t->position = e.pos;
                }
                t->phase = e.action == Action::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
        }
        if (deferred) {
            later.push_back(e);
            deferredFingers.push_back(e.finger);
        } else
            Record(e);
    }
    // Held-back events become the new queue, so events fed later line up behind them. The old
    // queue lands in later, which the next call clears.
    s.queue.swap(later);

    Touch* p = Find(0);
    if (p) {
        s.pointer = p->position;
        s.pointerDown = p->phase == TouchPhase::Began;
        s.pointerUp = p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled;
        // Already true in the frame of the press, and false in the frame of the release.
        s.pointerHeld = !s.pointerUp;
    } else {
        s.pointerHeld = false;
    }
}

void Input::Reset() {
    // Must come before the assignment, which overwrites the FILE pointer. The assignment also
    // drops the UI hook, so that has to be set again.
    StopRecording();
    S() = State{};
}

}  // namespace fb
