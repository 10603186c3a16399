#pragma once
// engine_async: routines, the engine's C++20 coroutines for work that spans frames (walk until a
// point is reached, wait 0.5 s between activations, poll a scene load once per frame), the awaiters
// they suspend on, the scheduler that resumes them from the frame loop, and cancellation sources
// and tokens.
//
// A routine starts eagerly: its first pass runs inside the call that creates it, up to its first
// co_await. The Routine value it returns is handed to the scheduler with StartRoutine(owner, ...);
// from then on the scheduler resumes it on the main thread in FrameStep::Routines, in start order,
// and destroys it (without resuming) as soon as its owner is dead. Routines test their own
// cancellation token; the scheduler knows nothing of tokens.
//
//     Routine Walk(CancellationToken token) {
//         while (!token.IsCancellationRequested() && !Arrived()) co_await NextFrame();
//     }
//     StartRoutine(*this, Walk(_source.Token()));
//
// Awaiters (valid only inside a Routine):
//   co_await NextFrame();          resumes in the next frame's routine step
//   co_await Seconds(0.5f);        game time; at least one frame later
//   co_await Milliseconds(300);    the same in ms
//   co_await Until(predicate);     predicate tested once per routine step, from the next frame on
//   co_await OtherRoutine(...);    resumes in the step in which the inner routine finishes (at
//                                  once if it finished in its eager pass)
//
// Frames come from a process-wide pool of size classes, so starting and ending routines in a
// steady state allocates nothing. Main thread only.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/async/CoroutineShim.h"

namespace Engine {

// What a suspended routine waits for. The awaiters record it; the scheduler decides when it is due.
enum class RoutineWait : uint8_t {
    NextFrame,  // due in any later frame
    Seconds,    // due once game time reaches the deadline (and in a later frame)
    Until,      // due once the predicate holds (tested from the next frame on)
    Routine,    // waiting for an inner routine; the scheduler steps the inner one instead
};

class Routine {
public:
    struct promise_type;
    using Handle = coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait = RoutineWait::NextFrame;
        // False until the scheduler has turned the recorded wait into earliestFrame and deadline;
        // that happens with the time of the step (or frame) in which the routine suspended.
        bool waitResolved = false;
        double seconds = 0.0;        // requested wait, Seconds only
        double deadline = 0.0;       // game time, seconds; Seconds only, once resolved
        uint64_t earliestFrame = 0;  // first frame in which the wait may end, once resolved
        bool (*untilTest)(void*) = nullptr;
        void* untilContext = nullptr;  // the Until awaiter, alive in this frame while suspended
        Handle inner;                  // the routine this one awaits (RoutineWait::Routine)
        Handle outer;                  // the routine awaiting this one, resumed once this one is done

        void Wait(RoutineWait what) {
            wait = what;
            waitResolved = false;
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        suspend_never initial_suspend() const noexcept { return {}; }
        // Kept suspended at the end so the owner of the handle sees done() and destroys the frame.
        // The scheduler, not the finished routine, resumes the routine awaiting it: handing control
        // over from final_suspend needs tail calls, which Emscripten's WebAssembly target lacks.
        suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        // Frames come from the routine frame pool (size classes, reused, never returned to the heap).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is destroyed here without being resumed.
    ~Routine();

    // True when the routine has finished (or this value holds none).
    bool IsDone() const { return !_handle || _handle.done(); }

    // Frames taken from the pool and not yet given back: tests and leak checks use it.
    static int LiveFrameCount();
    // Heap allocations the frame pool has made so far (pool misses and oversized frames).
    static int PoolAllocationCount();

    struct Awaiter;
    // co_await Inner(...): the outer routine resumes when the inner one finishes.
    Awaiter operator co_await() && noexcept;

    // The scheduler takes the frame over; this value holds none afterwards.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}

    Handle _handle;
};

struct Routine::Awaiter {
    Routine routine;
    Handle outer;
    bool await_ready() const noexcept { return routine.IsDone(); }
    void await_suspend(Handle self) noexcept {
        outer = self;
        self.promise().Wait(RoutineWait::Routine);
        self.promise().inner = routine._handle;
        routine._handle.promise().outer = self;
    }
    void await_resume() noexcept {
        if (outer) outer.promise().inner = {};
    }
};

inline Routine::Awaiter Routine::operator co_await() && noexcept { return Awaiter{std::move(*this), {}}; }

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) const noexcept { self.promise().Wait(RoutineWait::NextFrame); }
    void await_resume() const noexcept {}
};

struct SecondsAwaiter {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) const noexcept {
        self.promise().Wait(RoutineWait::Seconds);
        self.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

template <class Predicate>
struct UntilAwaiter {
    Predicate predicate;
    // Not tested now: the wait always ends in a later frame, like the other awaiters.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) noexcept {
        self.promise().Wait(RoutineWait::Until);
        self.promise().untilTest = &Test;
        self.promise().untilContext = this;
    }
    void await_resume() const noexcept {}

    static bool Test(void* self) { return static_cast<bool>(static_cast<UntilAwaiter*>(self)->predicate()); }
};

// Resume in the next frame's routine step.
inline NextFrameAwaiter NextFrame() { return {}; }
// Resume in the first routine step at which game time >= the time of suspending + s (seconds of
// game time); always at least one frame later. A negative or NaN wait counts as 0.
inline SecondsAwaiter Seconds(float s) { return {s > 0.0f ? double(s) : 0.0}; }
// Milliseconds of game time; as Seconds(ms / 1000).
inline SecondsAwaiter Milliseconds(int ms) { return {ms > 0 ? ms / 1000.0 : 0.0}; }
// Resume in the first routine step, from the next frame on, at which predicate() is true. The
// predicate is kept (by value) in the routine's frame: nothing is allocated.
template <class Predicate>
UntilAwaiter<std::decay_t<Predicate>> Until(Predicate&& predicate) {
    return {std::forward<Predicate>(predicate)};
}

}  // namespace Engine
