#pragma once
// Timed routines as C++20 coroutines, owned by a component.
//
//   Routine Blink() { co_await WaitForSeconds{0.5f}; light.SetActive(false); }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await, then resumes in the frame's routine phase.
// It ends with its component and stops when the component's object is deactivated.
// Write routines as member functions or free functions taking arguments by value: a lambda
// coroutine's captures do not live in the coroutine frame.
//
// GCC 12 destroys a temporary with a destructor twice when it sits in a co_await expression
// across the suspension. Awaitables that own something (WaitUntil holds a std::function) must
// therefore be named first:  WaitUntil w{[op] { return op->isDone; }}; co_await std::move(w);
// WaitForFlag owns nothing and is safe as a temporary: co_await WaitForFlag{&op->isDone};
#include <coroutine>
#include <exception>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Object.h"

namespace fb {

class Component;

/// Wait this many seconds of game (scaled) time.
struct WaitForSeconds {
    float seconds;
};
/// Wait this many seconds of unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
};
/// Wait until the next frame's routine phase.
struct NextFrame {};
/// Wait until the predicate holds, checked once per frame. Name it before co_await (see above).
struct WaitUntil {
    std::function<bool()> predicate;
};
/// Wait until *flag is true, checked once per frame; the flag must outlive the wait.
struct WaitForFlag {
    const bool* flag;
};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, GameTime, RealTime, Frame, Until, Flag };
        Wait wait = Wait::None;
        double resumeAt = 0;
        uint64_t resumeFrame = 0;
        std::function<bool()> until;
        const bool* flag = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitForFlag w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

/// Identifies a started routine; zero is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Runs every started routine in the frame's routine phase.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(RoutineHandle h);
    static void StopAll(const Component& owner);
    static bool IsRunning(RoutineHandle h);
    /// Resumes every routine whose wait is over; drops those whose owner is gone.
    static void Tick();
    static size_t Count();
    static void Reset();
};

}  // namespace fb
