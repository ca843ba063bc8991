/*
 * Plays keyframe clips by writing interpolated values to transforms each frame. Entering a state
 * rewinds the clock and looks up the transform for each track; applying then evaluates the tracks
 * at the current time and writes to those transforms. Update advances the clock and decides
 * whether the clip loops, holds or gives way to state 0. States are referred to by index, which
 * stays valid because they are only ever appended.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace fb {

Vector3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return Vector3::zero();
    // Written as a negation so that a NaN time also yields the first key instead of reaching the
    // scan.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`: keys are few, a scan is quickest.
    size_t next = 1;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const AnimationKey &a = keys[next - 1], &b = keys[next];
    const float span = b.time - a.time;
    const float t = span > 0 ? (time - a.time) / span : 1.0f;
    // The ease belongs to the key being approached. Between value 0 at 0 s and value 10 at 2 s,
    // time 0.5 gives t = 0.25, which a linear ease turns into 2.5. The fb:: prefix is needed
    // because the member Evaluate hides the free function.
    return a.value + (b.value - a.value) * fb::Evaluate(b.ease, t);
}

float AnimationClip::length() const {
    float end = 0;
    for (const AnimationTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

void Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    states_.push_back({name, std::move(clip), {}});
}

void Animator::AddTrigger(const std::string& trigger, const std::string& state) {
    // The name is resolved to an index here, so a state has to be added before its triggers. If
    // two states share a name, the first is taken.
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) {
            triggers_.push_back({trigger, i});
            return;
        }
    WarnOnce("Animator on " + gameObject().name + ": trigger '" + trigger + "' names no state '" + state + "'.");
}

void Animator::SetTrigger(const std::string& trigger) {
    for (const auto& [name, state] : triggers_)
        if (name == trigger) {
            Enter(state);
            // Shows the first frame at once rather than at the next Update.
            Apply();
            return;
        }
    WarnOnce("Animator on " + gameObject().name + " has no trigger '" + trigger + "'; nothing plays.");
}

void Animator::Play(const std::string& state) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) {
            Enter(i);
            Apply();
            return;
        }
    WarnOnce("Animator on " + gameObject().name + " has no state '" + state + "'; nothing plays.");
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_.value < states_.size() ? states_[current_].name : none;
}

void Animator::Start() {
    // The initial index is the largest size_t, so it fails every range check and means that no
    // state is playing. A state started before Start is left alone.
    if (current_.value >= states_.size() && !states_.empty()) {
        Enter(0);
        Apply();
    }
}

void Animator::Enter(size_t state) {
    current_ = state;
    time_ = 0;
    State& s = states_[state];
    s.targets.clear();
    if (!s.clip) return;
    for (const AnimationTrack& track : s.clip->tracks) {
        Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!t) WarnOnce("Animator on " + gameObject().name + ": clip '" + s.clip->name + "' animates '" + track.path +
                         "', which is not there.");
        // A missing transform is stored as null rather than skipped, because Apply pairs targets
        // with tracks by index.
        s.targets.push_back(t);
    }
}

void Animator::Update() {
    if (current_.value >= states_.size()) return;
    const State& s = states_[current_];
    if (!s.clip) return;
    time_.value += Time::deltaTime() * speed;
    const float length = s.clip->length();
    if (time_ >= length) {
        if (s.clip->loop && length > 0) {
            // Keeps the overshoot so the loop does not drift: 2.1 s into a 2 s clip becomes 0.1 s.
            // The length check above avoids a division by zero.
            time_ = std::fmod(time_, length);
        } else if (current_.value != 0) {
            // A finished state shows its last frame this frame; the default takes over from the next.
            time_ = length;
            Apply();
            Enter(0);
            return;
        } else {
            // The default state has nothing to hand over to, so its clock stops at the end and the
            // last frame is written again each Update.
            time_ = length;
        }
    }
    Apply();
}

void Animator::Apply() {
    if (current_.value >= states_.size()) return;
    const State& s = states_[current_];
    if (!s.clip) return;
    for (size_t i = 0; i < s.clip->tracks.size() && i < s.targets.size(); ++i) {
        Transform* t = s.targets[i];
        if (!t) continue;
        const AnimationTrack& track = s.clip->tracks[i];
        const Vector3 v = track.Evaluate(time_);
        switch (track.property) {
            case AnimatedProperty::LocalPosition: t->SetLocalPosition(v); break;
            case AnimatedProperty::LocalEulerAngles: t->SetLocalEulerAngles(v); break;
            case AnimatedProperty::LocalScale: t->SetLocalScale(v); break;
        }
    }
}

void Animator::WarnOnce(const std::string& what) {
    // Compares the whole message, so each distinct problem is logged once per animator.
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::Warning(what);
}

}  // namespace fb
