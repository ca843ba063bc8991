/*
 * Drives coroutines from one shared list of entries. Start runs a routine to its first co_await,
 * where await_transform records in the promise what it waits for; each Tick then tests that record
 * and resumes the routines that are ready. An entry with an empty handle is dead: stopping only
 * empties the slot, and the sweep at the end of Tick removes it, so indexes stay valid while
 * routines run.
 */
#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace fb {

namespace {
struct Entry {
    uint64_t id;
    Ref<Component> owner;
    // Plain copy of the owner's handle, so StopAll can match entries without resolving the Ref.
    Handle ownerHandle;
    Routine::Handle h;
    bool stopAfterResume = false;
};
// The routine being resumed right now: stopping it must wait until it suspends again.
Routine::Handle& Running() {
    static Routine::Handle r;
    return r;
}
// Destroying a coroutine that is not suspended is undefined behaviour, so a routine that stops
// itself is only flagged here and Tick destroys it once it has suspended.
void Kill(Entry& e) {
    if (!e.h) return;
    if (e.h == Running()) {
        e.stopAfterResume = true;
        return;
    }
    e.h.destroy();
    e.h = {};
}
std::vector<Entry>& Entries() {
    static std::vector<Entry> e;
    return e;
}
uint64_t& NextId() {
    // Ids start at 1 because zero means no routine.
    static uint64_t n = 1;
    return n;
}
bool Ready(Routine::promise_type& p) {
    using W = Routine::promise_type::Wait;
    switch (p.wait) {
        case W::None: return true;
        // A hair of slack so that 30 frames of 1/60 s finish a 0.5 s wait despite rounding.
        case W::GameTime: return Time::timeAsDouble() >= p.resumeAt - 1e-9;
        case W::RealTime: return Time::unscaledTimeAsDouble() >= p.resumeAt - 1e-9;
        case W::Frame: return Time::frameCount() >= p.resumeFrame;
        // An empty predicate, like a null flag below, counts as ready rather than waiting forever.
        case W::Until: return !p.until || p.until();
        case W::Flag: return !p.flag || *p.flag;
    }
    return true;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    resumeAt = Time::timeAsDouble() + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    resumeAt = Time::unscaledTimeAsDouble() + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    // Awaited in frame 10, this stores 11, so another Tick in frame 10 would not resume it.
    resumeFrame = Time::frameCount() + 1;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForFlag w) {
    wait = Wait::Flag;
    flag = w.flag;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    // Moved into the promise, the predicate lives as long as the coroutine frame.
    until = std::move(w.predicate);
    return {};
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // Release hands over the coroutine frame, so from here the scheduler must destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = NextId()++;
    h.resume();  // run to the first co_await, as the caller expects
    // The final suspend keeps a finished frame alive, so it is destroyed by hand. The caller still
    // gets a nonzero id, for which IsRunning returns false.
    if (h.done()) {
        h.destroy();
        return {id};
    }
    Entries().push_back({id, Ref<Component>(&owner), owner.handle(), h});
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle rh) {
    for (auto& e : Entries())
        if (e.id == rh.id) Kill(e);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : Entries())
        if (e.ownerHandle == owner.handle()) Kill(e);
}

bool RoutineScheduler::IsRunning(RoutineHandle rh) {
    for (auto& e : Entries())
        if (e.id == rh.id && e.h && !e.stopAfterResume) return true;
    return false;
}

void RoutineScheduler::Tick() {
    auto& entries = Entries();
    // Index loop: a resumed routine may start others, which are appended and wait for next frame.
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (!entries[i].h) continue;
        Component* owner = entries[i].owner.get();
        // An inactive owner ends the routine instead of pausing it; activating the object again
        // does not bring it back.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            entries[i].h.destroy();
            entries[i].h = {};
            continue;
        }
        Routine::Handle h = entries[i].h;
        if (!Ready(h.promise())) continue;
        h.promise().wait = Routine::promise_type::Wait::None;
        // Set only around the resume, so Kill can tell the executing routine from the suspended
        // ones.
        Running() = h;
        h.resume();
        Running() = {};
        // The vector may have grown; refetch by index.
        if (entries[i].h && (entries[i].h.done() || entries[i].stopAfterResume)) {
            entries[i].h.destroy();
            entries[i].h = {};
        }
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.h; }), entries.end());
}

size_t RoutineScheduler::Count() {
    size_t c = 0;
    for (auto& e : Entries())
        if (e.h) ++c;
    return c;
}

void RoutineScheduler::Reset() {
    for (auto& e : Entries())
        if (e.h) e.h.destroy();
    Entries().clear();
}

}  // namespace fb
