#pragma once
// A small keyframe animation player: clips of eased keys on the local position, rotation and
// scale of an object and its children, played as states, with triggers that start a state.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace fb {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

/// The value a property reaches at `time` (seconds from the clip's start), and the ease of the
/// way there from the key before.
struct AnimationKey {
    float time = 0;
    Vector3 value;
    Ease ease = Ease::InOutSine;
};

/// One property of one object: the animator's own (path "") or a descendant's, as Transform::Find
/// names it. Keys in time order; before the first key the first value holds, after the last the
/// last.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;
    Vector3 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks;
    /// A looping clip starts over at its end; one that does not holds its last frame, and a state
    /// started by a trigger hands over to the default state.
    bool loop = false;
    /// The time of the last key of any track.
    float length() const;
};

/// Plays one state at a time. The first state added is the default: it plays from the start and
/// whenever a triggered state has finished. A trigger starts its state from the beginning at once,
/// also while that state is playing, so a button pressed twice in a row moves twice.
class Animator : public Component {
public:
    /// Playback speed; 1 is as keyed.
    float speed = 1.0f;

    void AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip);
    void AddTrigger(const std::string& trigger, const std::string& state);
    /// Starts the trigger's state; an unknown trigger does nothing (one warning per name).
    void SetTrigger(const std::string& trigger);
    /// Starts a state from the beginning; an unknown state does nothing (one warning per name).
    void Play(const std::string& state);
    /// The state playing ("" when there is none).
    const std::string& currentState() const;
    /// Seconds into the present state.
    float stateTime() const { return time_; }

protected:
    void Start() override;
    void Update() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        /// The transform each track drives, found when the state starts (null when missing).
        std::vector<Transform*> targets;
    };
    void Enter(size_t state);
    void Apply();
    void WarnOnce(const std::string& what);

    std::vector<State> states_;
    std::vector<std::pair<std::string, size_t>> triggers_;
    std::vector<std::string> warned_;
    // Not copied with the object: a clone starts its default state afresh on its own children.
    Transient<size_t> current_{static_cast<size_t>(-1)};
    Transient<float> time_;
};

}  // namespace fb
