#pragma once
// The tweening library: floats, positions, rotations, scales and anything with a setter, eased
// over a duration, with loops and callbacks. Tweens run in the frame's tween phase on game time
// unless SetUpdate(true) asks for unscaled time. A tween whose target is destroyed stops quietly.
#include <cstdint>
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace fb {

class Transform;

enum class LoopType { Restart, Yoyo, Incremental };
/// Fast: the shortest way between the start and end rotation. FastBeyond360: each Euler angle
/// goes the full way from its start value to its end value (a 360 turn spins once).
enum class RotateMode { Fast, FastBeyond360 };

class Tween;

/// A weak handle to a tween; zero is none.
struct TweenHandle {
    uint64_t id = 0;
    Tween* get() const;
    bool IsActive() const { return get() != nullptr; }
    void Kill(bool complete = false) const;
    explicit operator bool() const { return IsActive(); }
};

class Tween {
public:
    Tween& SetEase(Ease ease, int flashes = 1);
    /// loops = -1 repeats without end; a loop whose type is not given restarts from the start.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    /// true: runs on unscaled time, unaffected by the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    /// The tween ends quietly (no completion) once target is destroyed.
    Tween& SetTarget(const Object* target);
    Tween& OnStart(std::function<void()> f);
    Tween& OnUpdate(std::function<void()> f);
    Tween& OnComplete(std::function<void()> f);
    Tween& OnKill(std::function<void()> f);
    /// Ends now; with complete the end value is set and the completion runs first.
    void Kill(bool complete = false);
    TweenHandle handle() const { return {id_}; }
    float duration() const { return duration_; }
    /// Seconds into the current loop.
    float elapsed() const { return elapsed_; }
    int completedLoops() const { return completedLoops_; }

    // Construction; the factory functions in Tweens below are the usual way in.
    Tween(float duration, std::function<void()> capture, std::function<void(float)> apply);

private:
    friend class TweenEngine;
    bool TargetAlive() const;
    void Step(float dt);
    void ApplyAt(float loopTime);

    uint64_t id_ = 0;
    float duration_;
    float delay_ = 0;
    float elapsed_ = 0;
    float delayElapsed_ = 0;
    Ease ease_ = Ease::OutQuad;
    int flashes_ = 1;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    int completedLoops_ = 0;
    bool unscaled_ = false;
    bool started_ = false;
    bool killed_ = false;
    bool hasTarget_ = false;
    Handle target_;
    std::function<void()> capture_;
    std::function<void(float)> apply_;
    std::function<void()> onStart_, onUpdate_, onComplete_, onKill_;
};

/// Owns and steps every tween.
class TweenEngine {
public:
    static Tween& Add(float duration, std::function<void()> capture, std::function<void(float)> apply);
    static void Tick();
    static Tween* Find(uint64_t id);
    static void KillAll(bool complete = false);
    /// Kills the tweens whose target is this object; returns how many.
    static int KillTarget(const Object* target, bool complete = false);
    static size_t ActiveCount();
    static void Reset();
};

namespace Tweens {
/// A float from `from` to `to`; onValue gets the eased value on every update.
Tween& Float(float from, float to, float duration, std::function<void(float)> onValue);
/// Any float property: getter read when the tween starts, setter on every update.
Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween& To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);

Tween& Move(Transform& t, Vector3 end, float duration);
Tween& MoveX(Transform& t, float end, float duration);
Tween& MoveY(Transform& t, float end, float duration);
Tween& MoveZ(Transform& t, float end, float duration);
Tween& LocalMove(Transform& t, Vector3 end, float duration);
Tween& LocalMoveX(Transform& t, float end, float duration);
Tween& LocalMoveY(Transform& t, float end, float duration);
Tween& LocalMoveZ(Transform& t, float end, float duration);
/// World rotation to Euler angles (degrees).
Tween& Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween& LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween& RotateQuaternion(Transform& t, Quaternion end, float duration);
Tween& LocalRotateQuaternion(Transform& t, Quaternion end, float duration);
Tween& Scale(Transform& t, Vector3 end, float duration);
Tween& Scale(Transform& t, float end, float duration);
void KillAll(bool complete = false);
}  // namespace Tweens

}  // namespace fb
