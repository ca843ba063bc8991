/*
 * Turns JSON lines into events sorted by frame and hands them out as the frame counter reaches
 * them. Parse checks the lines, Load or SetEvents installs a list and rewinds, and PollEvents
 * moves a cursor through it, scaling fractions to pixels on the way. Finger and key events only
 * queue up in Input and take effect at its next BeginFrame. In loop mode the list starts over with
 * a larger frame offset each round.
 */
#include "engine/input/Replay.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"

namespace fb {

std::vector<ReplayEvent> ReplayPlayer::Parse(const std::string& text) {
    std::vector<ReplayEvent> out;
    std::istringstream in(text);
    std::string line;
    int bad = 0, lineNo = 0, firstBad = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, bad text gives a discarded value; is_object is false for it,
        // so the line counts as bad.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ReplayEvent e;
        // The frame must be a whole number without a sign: -1 or 1.5 makes the line bad.
        bool ok = j.is_object() && j.contains("frame") && j["frame"].is_number_unsigned() && j.contains("action") &&
                  j["action"].is_string();
        if (ok) {
            e.frame = j["frame"].get<uint64_t>();
            std::string a = j["action"].get<std::string>();
            using A = ReplayEvent::Action;
            static const std::pair<const char*, A> names[] = {{"down", A::Down},     {"move", A::Move},
                                                              {"up", A::Up},         {"cancel", A::Cancel},
                                                              {"key", A::Key},
                                                              {"pause", A::Pause},   {"resume", A::Resume},
                                                              {"quit", A::Quit}};
            auto it = std::find_if(std::begin(names), std::end(names), [&](auto& n) { return a == n.first; });
            ok = it != std::end(names);
            if (ok) e.action = it->second;
            bool finger = ok && (e.action == A::Down || e.action == A::Move || e.action == A::Up || e.action == A::Cancel);
            if (ok && e.action == A::Key)
                ok = j.contains("key") && j["key"].is_string() && KeyFromName(j["key"].get<std::string>(), e.key);
            if (finger) {
                // Cancel needs no coordinates, the other finger actions need both. A line that
                // names no finger means finger 0.
                bool coords = e.action == A::Cancel ||
                              (j.contains("x") && j["x"].is_number() && j.contains("y") && j["y"].is_number());
                ok = coords && (!j.contains("finger") || j["finger"].is_number_integer());
                if (ok) {
                    e.finger = j.value("finger", 0);
                    // Fractions outside the window are pulled to its edge, so 1.2 becomes 1.0,
                    // while a finger outside 0 to 63 makes the line bad.
                    e.x = std::clamp(j.value("x", 0.0f), 0.0f, 1.0f);
                    e.y = std::clamp(j.value("y", 0.0f), 0.0f, 1.0f);
                    ok = e.finger >= 0 && e.finger < 64;
                }
            }
        }
        if (!ok) {
            // lineNo counts blank lines too, so the number in the warning matches the file.
            if (bad++ == 0) firstBad = lineNo;
            continue;
        }
        out.push_back(e);
    }
    if (bad > 0)
        Log::Warning("Replay: skipped " + std::to_string(bad) + " unreadable line(s), the first at line " +
                     std::to_string(firstBad) + "; each line must be {\"frame\":N,\"action\":...}.");
    // PollEvents stops at the first event that is not yet due, so the list must be in frame order.
    // The stable sort keeps the file's order within a frame, so a down stays ahead of its up.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return out;
}

// If the file cannot be opened, the events loaded before stay in place. True does not mean that
// any line was usable, since Parse may have skipped them all.
bool ReplayPlayer::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot read the replay file " + path + ".");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    SetEvents(Parse(ss.str()));
    return true;
}

// Expects events sorted by frame, as Parse returns them. Loop mode is left as it was. Event frames
// are compared with the app's frame count, not counted from this call, so events of frames already
// past come out at the next poll.
void ReplayPlayer::SetEvents(std::vector<ReplayEvent> events) {
    events_ = std::move(events);
    next_ = 0;
    offset_ = 0;
    down_.clear();
}

void ReplayPlayer::PollEvents() {
    uint64_t frame = Time::frameCount();
    if (loop_ && next_ >= events_.size() && !events_.empty()) {
        // Lifted before the new round's first event, so that its Down does not meet a finger still
        // held.
        for (const auto& [finger, px] : down_) Input::FingerUp(finger, px);
        down_.clear();
        // With the last event at frame 99 the offset goes from 0 to 100, so an event of frame 0 is
        // next due at frame 100.
        offset_ += events_.back().frame + 1;
        next_ = 0;
    }
    // Events of frames already gone (a replay made for a faster start) are still delivered.
    while (next_ < events_.size() && events_[next_].frame + offset_ <= frame) {
        const ReplayEvent& e = events_[next_++];
        // Uses the window size at delivery, so a replay fits other sizes: x = 0.25 and y = 0.75 in
        // a window of 1000 by 800 give 250 and (1 - 0.75) * 800 = 200.
        Vector2 px{e.x * Screen::width(), (1.0f - e.y) * Screen::height()};
        using A = ReplayEvent::Action;
        // Only the rewind above needs down_, so it is tracked only while looping. Turn looping on
        // before play starts, or fingers pressed earlier are not known here.
        if (loop_) {
            auto held = std::find_if(down_.begin(), down_.end(), [&](const auto& d) { return d.first == e.finger; });
            if (e.action == A::Down || e.action == A::Move) {
                if (held == down_.end())
                    down_.push_back({e.finger, px});
                else
                    held->second = px;
            } else if ((e.action == A::Up || e.action == A::Cancel) && held != down_.end()) {
                down_.erase(held);
            }
        }
        switch (e.action) {
            case A::Down: Input::FingerDown(e.finger, px); break;
            case A::Move: Input::FingerMove(e.finger, px); break;
            case A::Up: Input::FingerUp(e.finger, px); break;
            case A::Cancel: Input::FingerCancel(e.finger); break;
            case A::Key: Input::KeyDown(e.key); break;
            case A::Pause: Engine::SetPaused(true); break;
            case A::Resume: Engine::SetPaused(false); break;
            case A::Quit: Platform::RequestQuit(); break;
        }
    }
}

}  // namespace fb
