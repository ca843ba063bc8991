#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace fb {

/// One line of a replay file: a finger event, a key press, or an app event (pause, resume, quit).
struct ReplayEvent {
    uint64_t frame = 0;
    int finger = 0;
    enum class Action { Down, Move, Up, Cancel, Key, Pause, Resume, Quit } action = Action::Down;
    /// The key of a Key event.
    Key key = Key::Escape;
    /// Fractions of the window, from the top-left corner.
    float x = 0, y = 0;
};

/// Plays a replay file back: each event is fed in the frame it names.
class ReplayPlayer : public EngineSystem {
public:
    /// Parses JSON lines; bad lines are skipped with one warning that counts them.
    static std::vector<ReplayEvent> Parse(const std::string& text);
    /// False (and an error line) when the file cannot be read.
    bool Load(const std::string& path);
    void SetEvents(std::vector<ReplayEvent> events);
    /// Plays the events again and again, each round starting the frame after the last one's last
    /// event; fingers still down when a round ends are lifted first. For long runs of busy play.
    void SetLoop(bool loop) { loop_ = loop; }
    void PollEvents() override;
    bool finished() const { return !loop_ && next_ >= events_.size(); }

private:
    std::vector<ReplayEvent> events_;
    size_t next_ = 0;
    bool loop_ = false;
    /// Added to every event's frame in the present round.
    uint64_t offset_ = 0;
    /// Fingers down and where each last was, to lift them when a round ends.
    std::vector<std::pair<int, Vector2>> down_;
};

}  // namespace fb
