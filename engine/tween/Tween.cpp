/*
 * Moves values from a start to an end over time and owns the running tweens in one static State. A
 * factory in Tweens packs two steps, capture, which reads the start value, and apply, which writes
 * the value for a factor k, and hands them to TweenEngine::Add. Each Tick then calls Step, which
 * works through the delay, the one-time start, the finished loops and ApplyAt. Killing only sets a
 * flag and the sweep at the end of Tick frees the tween, so callbacks can kill or add tweens while
 * the list is being walked.
 */
#include "engine/tween/Tween.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace fb {

namespace {
struct State {
    // Each tween is owned through a pointer, so its address stays the same when a callback adds
    // tweens and the vector grows; byId and the references returned by Add rely on that.
    std::vector<std::unique_ptr<Tween>> tweens;
    std::unordered_map<uint64_t, Tween*> byId;
    // Starts at 1 because a default TweenHandle holds 0, which must find nothing. Reset leaves the
    // counter alone, so an old handle cannot match a later tween.
    uint64_t nextId = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

// Looks the id up on each call and gives null once the tween is killed. Keep the handle across
// frames rather than the pointer, as Tick frees killed tweens.
Tween* TweenHandle::get() const { return TweenEngine::Find(id); }
void TweenHandle::Kill(bool complete) const {
    if (Tween* t = get()) t->Kill(complete);
}

// A negative duration becomes 0, which ApplyAt treats as already at the end.
Tween::Tween(float duration, std::function<void()> capture, std::function<void(float)> apply)
    : duration_(duration < 0 ? 0 : duration), capture_(std::move(capture)), apply_(std::move(apply)) {}

Tween& Tween::SetEase(Ease ease, int flashes) {
    ease_ = ease;
    flashes_ = flashes;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // 0 counts as one loop. A negative count is kept, and since Step asks for loops_ > 0 before it
    // looks for a last loop, such a tween never reaches one.
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}
Tween& Tween::SetDelay(float s) {
    delay_ = s;
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    unscaled_ = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    // Tells a tween without a target, which runs on, from one whose target is gone, which must
    // stop.
    hasTarget_ = target != nullptr;
    target_ = target ? target->handle() : Handle{};
    return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
    onStart_ = std::move(f);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    onUpdate_ = std::move(f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    onComplete_ = std::move(f);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
    onKill_ = std::move(f);
    return *this;
}

bool Tween::TargetAlive() const {
    if (!hasTarget_) return true;
    Object* o = ObjectRegistry::Get(target_);
    return o != nullptr;
}

// Turns seconds within the loop into the factor for apply_. In the third Incremental loop
// completedLoops_ is 2, so an eased 0.5 is passed on as 2.5; apply_ must therefore cope with
// factors above 1.
void Tween::ApplyAt(float loopTime) {
    float t = duration_ > 0 ? loopTime / duration_ : 1.0f;
    // Every second Yoyo loop runs back: with one loop done, a t of 0.25 is evaluated at 0.75.
    bool backwards = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
    float eased = Evaluate(ease_, backwards ? 1.0f - t : t, flashes_);
    if (loopType_ == LoopType::Incremental) eased += static_cast<float>(completedLoops_);
    if (apply_) apply_(eased);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && TargetAlive()) {
        // A tween killed before its first step has not read its start value yet, which apply_ may
        // need. onStart_ is not called on this path.
        if (!started_) {
            started_ = true;
            if (capture_) capture_();
        }
        // Jumps to the last loop, since its number decides the final value. Four Yoyo loops give
        // 3, an odd number, so the ease is evaluated at 0, the start side. An endless tween
        // finishes its current loop instead.
        if (loops_ > 0) completedLoops_ = loops_ - 1;
        ApplyAt(duration_);
        if (onUpdate_) onUpdate_();
        // Set before the callback, so a Kill from inside onComplete_ returns at once.
        killed_ = true;
        if (onComplete_) onComplete_();
    }
    killed_ = true;
    if (onKill_) {
        auto f = std::move(onKill_);
        onKill_ = nullptr;
        f();
    }
}

void Tween::Step(float dt) {
    if (killed_) return;
    if (!TargetAlive()) {  // quietly, without completing
        // onKill_ is not called here either.
        killed_ = true;
        return;
    }
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return;
        // Only the time past the delay counts: with a delay of 0.5, 0.4 already waited and a dt of
        // 0.3, about 0.2 goes into the first loop.
        dt = delayElapsed_ - delay_;
    }
    if (!started_) {
        started_ = true;
        // The start value is read here, after the delay, so changes made while waiting are taken
        // in.
        if (capture_) capture_();
        if (onStart_) onStart_();
        // Either callback may have killed the tween or destroyed its target, so both are checked
        // again before a value is applied.
        if (killed_ || !TargetAlive()) return;
    }
    elapsed_ += dt;
    // Finish as many loops as this step covers (a zero duration completes at once).
    while (elapsed_ >= duration_) {
        bool last = loops_ > 0 && completedLoops_ + 1 >= loops_;
        if (last) {
            ApplyAt(duration_);
            if (onUpdate_) onUpdate_();
            // onUpdate_ may have called Kill, which has then run onKill_ already; going on would
            // complete a killed tween.
            if (killed_) return;
            killed_ = true;
            if (onComplete_) onComplete_();
            if (onKill_) {
                auto f = std::move(onKill_);
                onKill_ = nullptr;
                f();
            }
            return;
        }
        ++completedLoops_;
        // The remainder carries over. With a duration of 1 and elapsed_ at 2.2, an endless tween
        // counts two loops and goes on at about 0.2.
        elapsed_ -= duration_;
        // Subtracting a zero duration never brings elapsed_ below it, so an endless tween would
        // stay in this loop; one loop is counted per step instead.
        if (duration_ <= 0) break;
    }
    ApplyAt(elapsed_);
    if (onUpdate_) onUpdate_();
}

Tween& TweenEngine::Add(float duration, std::function<void()> capture, std::function<void(float)> apply) {
    auto t = std::make_unique<Tween>(duration, std::move(capture), std::move(apply));
    t->id_ = S().nextId++;
    Tween* raw = t.get();
    S().byId[raw->id_] = raw;
    S().tweens.push_back(std::move(t));
    return *raw;
}

void TweenEngine::Tick() {
    auto& v = S().tweens;
    size_t n = v.size();  // tweens made by callbacks start next frame
    // Goes by index, since a callback inside Step may grow the vector and an iterator might not
    // survive that.
    for (size_t i = 0; i < n; ++i) {
        Tween* t = v[i].get();
        if (t->killed_) continue;
        t->Step(t->unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    // Closes the gaps in place and keeps the order of creation. With the second of three tweens
    // killed, the third moves to index 1 and the list shrinks to 2. The id is erased before the
    // tween is freed, as byId holds a plain pointer.
    size_t w = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i]->killed_) {
            S().byId.erase(v[i]->id_);
            continue;
        }
        if (w != i) v[w] = std::move(v[i]);
        ++w;
    }
    v.resize(w);
}

// A killed tween stays in byId until the sweep in Tick, so the flag has to be checked too.
Tween* TweenEngine::Find(uint64_t id) {
    auto it = S().byId.find(id);
    return it == S().byId.end() || it->second->killed_ ? nullptr : it->second;
}

void TweenEngine::KillAll(bool complete) {
    // Completions may start new tweens; those survive, as they were made after the kill.
    size_t n = S().tweens.size();
    // Kill takes nothing out of the list, so the entries keep their index even when a callback
    // adds more.
    for (size_t i = 0; i < n; ++i) S().tweens[i]->Kill(complete);
}

int TweenEngine::KillTarget(const Object* target, bool complete) {
    int count = 0;
    size_t n = S().tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = S().tweens[i].get();
        // Tweens killed earlier but not yet swept are passed over, so count covers only those
        // ended by this call.
        if (!t->killed_ && t->hasTarget_ && t->target_ == target->handle()) {
            t->Kill(complete);
            ++count;
        }
    }
    return count;
}

size_t TweenEngine::ActiveCount() {
    size_t n = 0;
    for (auto& t : S().tweens) n += !t->killed_;
    return n;
}

// Drops the tweens at once, without calling onComplete_ or onKill_.
void TweenEngine::Reset() {
    S().tweens.clear();
    S().byId.clear();
}

// ---- factories ----

namespace Tweens {

Tween& Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return TweenEngine::Add(duration, nullptr, [from, to, f = std::move(onValue)](float k) {
        if (f) f(from + (to - from) * k);
    });
}

Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // Shared by the two lambdas: the first fills it when the tween starts, the second reads it on
    // every update. No target is set here, so a caller whose setter touches an object that may go
    // away should call SetTarget.
    auto start = std::make_shared<float>(0.0f);
    return TweenEngine::Add(
        duration, [start, getter = std::move(getter)] { *start = getter(); },
        [start, end, setter = std::move(setter)](float k) { setter(*start + (end - *start) * k); });
}

Tween& To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    auto start = std::make_shared<Vector3>();
    return TweenEngine::Add(
        duration, [start, getter = std::move(getter)] { *start = getter(); },
        [start, end, setter = std::move(setter)](float k) { setter(Vector3::LerpUnclamped(*start, end, k)); });
}

namespace {
// Transform tweens hold the transform by handle and stop once it is gone.
template <class Get, class Set>
Tween& TransformVec(Transform& t, Vector3 end, float duration, Get get, Set set) {
    Ref<Transform> ref(&t);
    auto start = std::make_shared<Vector3>();
    Tween& tw = TweenEngine::Add(
        duration, [ref, start, get] { if (Transform* p = ref.get()) *start = get(*p); },
        [ref, start, end, set](float k) {
            if (Transform* p = ref.get()) set(*p, *start, end, k);
        });
    // Also makes the tween visible to KillTarget. If a caller sets another target later, the ref
    // in the lambdas still guards the writes.
    tw.SetTarget(&t);
    return tw;
}
Vector3 Pos(Transform& t) { return t.position(); }
Vector3 LPos(Transform& t) { return t.localPosition(); }
}  // namespace

Tween& Move(Transform& t, Vector3 end, float d) {
    return TransformVec(t, end, d, Pos, [](Transform& p, Vector3 s, Vector3 e, float k) { p.SetPosition(Vector3::LerpUnclamped(s, e, k)); });
}
Tween& LocalMove(Transform& t, Vector3 end, float d) {
    return TransformVec(t, end, d, LPos, [](Transform& p, Vector3 s, Vector3 e, float k) { p.SetLocalPosition(Vector3::LerpUnclamped(s, e, k)); });
}

namespace {
// One axis moves; the other two keep whatever they are at each update (others may move them).
Tween& Axis(Transform& t, int axis, float end, float d, bool local) {
    // end fills all three components, but only e[axis] is read. Going from 2 to 10 on that axis, a
    // k of 0.5 writes 6.
    return TransformVec(t, Vector3(end, end, end), d, local ? LPos : Pos, [axis, local](Transform& p, Vector3 s, Vector3 e, float k) {
        Vector3 cur = local ? p.localPosition() : p.position();
        cur[axis] = s[axis] + (e[axis] - s[axis]) * k;
        if (local) p.SetLocalPosition(cur); else p.SetPosition(cur);
    });
}
}  // namespace

Tween& MoveX(Transform& t, float e, float d) { return Axis(t, 0, e, d, false); }
Tween& MoveY(Transform& t, float e, float d) { return Axis(t, 1, e, d, false); }
Tween& MoveZ(Transform& t, float e, float d) { return Axis(t, 2, e, d, false); }
Tween& LocalMoveX(Transform& t, float e, float d) { return Axis(t, 0, e, d, true); }
Tween& LocalMoveY(Transform& t, float e, float d) { return Axis(t, 1, e, d, true); }
Tween& LocalMoveZ(Transform& t, float e, float d) { return Axis(t, 2, e, d, true); }

namespace {
Tween& Rot(Transform& t, Vector3 endEuler, float d, RotateMode mode, bool local) {
    Ref<Transform> ref(&t);
    // Both forms come from the same reading: q for the slerp, e for the path angle by angle.
    struct Start { Quaternion q; Vector3 e; };
    auto start = std::make_shared<Start>();
    Quaternion endQ = Quaternion::Euler(endEuler);
    Tween& tw = TweenEngine::Add(
        d,
        [ref, start, local] {
            if (Transform* p = ref.get()) {
                start->q = local ? p->localRotation() : p->rotation();
                start->e = start->q.eulerAngles();
            }
        },
        [ref, start, endQ, endEuler, mode, local](float k) {
            Transform* p = ref.get();
            if (!p) return;
            Quaternion q;
            if (mode == RotateMode::Fast) {
                q = Quaternion::SlerpUnclamped(start->q, endQ, k);
            } else {
                // Works on angles, not orientations: from a start angle of 10 to an end of 370, a
                // k of 0.5 gives 190, although both ends are the same orientation.
                q = Quaternion::Euler(Vector3::LerpUnclamped(start->e, endEuler, k));
            }
            if (local) p->SetLocalRotation(q); else p->SetRotation(q);
        });
    tw.SetTarget(&t);
    return tw;
}
// Given no Euler angles, there are no full turns to keep, so this always slerps.
Tween& RotQ(Transform& t, Quaternion end, float d, bool local) {
    Ref<Transform> ref(&t);
    auto start = std::make_shared<Quaternion>();
    Tween& tw = TweenEngine::Add(
        d, [ref, start, local] { if (Transform* p = ref.get()) *start = local ? p->localRotation() : p->rotation(); },
        [ref, start, end, local](float k) {
            if (Transform* p = ref.get()) {
                Quaternion q = Quaternion::SlerpUnclamped(*start, end, k);
                if (local) p->SetLocalRotation(q); else p->SetRotation(q);
            }
        });
    tw.SetTarget(&t);
    return tw;
}
}  // namespace

Tween& Rotate(Transform& t, Vector3 e, float d, RotateMode m) { return Rot(t, e, d, m, false); }
Tween& LocalRotate(Transform& t, Vector3 e, float d, RotateMode m) { return Rot(t, e, d, m, true); }
Tween& RotateQuaternion(Transform& t, Quaternion q, float d) { return RotQ(t, q, d, false); }
Tween& LocalRotateQuaternion(Transform& t, Quaternion q, float d) { return RotQ(t, q, d, true); }

Tween& Scale(Transform& t, Vector3 end, float d) {
    return TransformVec(t, end, d, [](Transform& p) { return p.localScale(); },
                        [](Transform& p, Vector3 s, Vector3 e, float k) { p.SetLocalScale(Vector3::LerpUnclamped(s, e, k)); });
}
Tween& Scale(Transform& t, float end, float d) { return Scale(t, Vector3(end, end, end), d); }

void KillAll(bool complete) { TweenEngine::KillAll(complete); }

}  // namespace Tweens

}  // namespace fb
