#include "engine/async/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
// Game time adds up float frame times: 30 frames of 1/60 s may land a hair below 0.5 s, and
// that must not cost a wait of 0.5 s an extra frame.
constexpr double TIME_EPSILON = 1e-6;
constexpr size_t INITIAL_CAPACITY = 64;
}  // namespace

RoutineScheduler::RoutineScheduler() { _entries.reserve(INITIAL_CAPACITY); }

RoutineScheduler::RoutineScheduler(Runtime& runtime) : RoutineScheduler() {
    _runtime = &runtime;
    runtime.AddStep(FrameStep::Routines, this);
}

RoutineScheduler::~RoutineScheduler() {
    // A local's destructor may start a routine while its frame goes; Start drops it at once then.
    _closing = true;
    for (size_t i = 0; i < _entries.size(); ++i) Drop(i);
}

void RoutineScheduler::Start(ObjectId owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    if (handle.done() || _closing || !ObjectTable::IsAlive(owner)) {
        handle.destroy();
        return;
    }
    ResolveWait(handle);
    _entries.push_back({handle, owner});
}

void RoutineScheduler::Step(double gameTime, uint64_t frame) {
    assert(!_stepping && "RoutineScheduler::Step called from inside a routine: routines must not step their scheduler");
    _stepping = true;
    _time = gameTime;
    _frame = frame;

    // Routines started during this step land past count and wait for the next step.
    const size_t count = _entries.size();
    bool dropped = false;
    for (size_t i = 0; i < count; ++i) {
        // Copy out: resuming may start routines and grow the list under any reference into it.
        const Entry entry = _entries[i];
        if (!entry.routine) {
            dropped = true;
            continue;
        }
        if (!ObjectTable::IsAlive(entry.owner)) {
            Drop(i);
            dropped = true;
            continue;
        }
        Routine::Handle waiting = Innermost(entry.routine);
        if (!IsDue(waiting.promise())) continue;
        waiting.resume();
        // An inner routine that finished hands back to the routine awaiting it, in this same step.
        while (waiting.done() && waiting.promise().outer) {
            waiting = waiting.promise().outer;
            waiting.resume();
        }
        if (entry.routine.done()) {
            Drop(i);
            dropped = true;
        } else {
            ResolveWait(entry.routine);
        }
    }
    if (dropped) {
        // Stable, and keeps the capacity: the order of the survivors is their start order.
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.routine; }),
                       _entries.end());
    }
    _stepping = false;
}

void RoutineScheduler::Step(FrameStep step) {
    if (step == FrameStep::Routines && _runtime) Step(_runtime->Time(), _runtime->FrameCount());
}

int RoutineScheduler::LiveCount() const {
    int live = 0;
    for (const Entry& entry : _entries)
        if (entry.routine) ++live;
    return live;
}

double RoutineScheduler::Now() const { return _runtime && !_stepping ? _runtime->Time() : _time; }

uint64_t RoutineScheduler::NowFrame() const { return _runtime && !_stepping ? _runtime->FrameCount() : _frame; }

Routine::Handle RoutineScheduler::Innermost(Routine::Handle routine) {
    while (routine.promise().inner) routine = routine.promise().inner;
    return routine;
}

bool RoutineScheduler::IsDue(const Routine::promise_type& waiting) const {
    if (_frame < waiting.earliestFrame) return false;
    switch (waiting.wait) {
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::Seconds:
            return _time + TIME_EPSILON >= waiting.deadline;
        case RoutineWait::Until:
            return waiting.untilTest(waiting.untilContext);
        case RoutineWait::Routine:
            // Never the innermost: a routine waiting for another has that one as its inner.
            assert(false && "a routine waits for an inner routine that is gone: report this as an engine bug");
            return false;
    }
    return false;
}

void RoutineScheduler::ResolveWait(Routine::Handle routine) const {
    Routine::promise_type& waiting = Innermost(routine).promise();
    if (waiting.waitResolved) return;
    waiting.waitResolved = true;
    waiting.earliestFrame = NowFrame() + 1;
    waiting.deadline = Now() + waiting.seconds;
}

void RoutineScheduler::Drop(size_t index) {
    // Null the entry before destroying: the frame's local destructors may start routines.
    Routine::Handle routine = std::exchange(_entries[index].routine, {});
    if (routine) routine.destroy();
}

void StartRoutine(const Object& owner, Routine routine) { StartRoutine(owner.Id(), std::move(routine)); }

void StartRoutine(ObjectId owner, Routine routine) {
    Runtime* runtime = Runtime::Current();
    assert(runtime && "StartRoutine with no engine running: create an Engine::Runtime first, or use a "
                      "RoutineScheduler of your own");
    if (!runtime) {
        Log::Error("StartRoutine: no engine running; the routine is dropped");
        return;
    }
    runtime->GetSystem<RoutineScheduler>().Start(owner, std::move(routine));
}

}  // namespace Engine
