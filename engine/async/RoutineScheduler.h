#pragma once
// RoutineScheduler: holds the started routines and resumes the ones that are due, once per frame in
// FrameStep::Routines, in start order. A routine is bound to an owner object; once the owner is dead
// the scheduler destroys the routine's frame without resuming it (its locals' destructors run).
//
// One step: the count is taken at the start, so routines started during the step wait for the next
// one; each routine's owner is tested right before its turn, so an owner destroyed earlier in the
// same step drops its routine too; a wait is turned into a deadline with the game time of the step
// (or frame) in which the routine suspended, and always ends in a later frame.

#include <cstdint>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace Engine {

class Runtime;

class RoutineScheduler final : public System {
public:
    // The runtime's scheduler (Runtime::GetSystem creates it): stepped in FrameStep::Routines with
    // the runtime's game time and frame count; routines started outside the step count their waits
    // from the current frame's time.
    explicit RoutineScheduler(Runtime& runtime);
    // Stepped by hand with Step(gameTime, frame) (tests); routines started between steps count
    // their waits from the last step's time and frame (0 and 0 before the first).
    RoutineScheduler();
    // Destroys every routine it holds, without resuming any.
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine over, bound to owner. A routine that is already done, or whose owner is
    // already dead, is destroyed at once. A wait begun in the eager pass counts from this call.
    void Start(ObjectId owner, Routine routine);

    // Resumes every routine due at gameTime (seconds) in frame, in start order. No allocation once
    // the list has grown to its largest size.
    void Step(double gameTime, uint64_t frame);
    void Step(FrameStep step) override;

    // Routines held, finished ones not counted (dead owners' ones until the next step drops them).
    int LiveCount() const;
    // The game time and frame a wait begun now counts from.
    double Now() const;
    uint64_t NowFrame() const;

private:
    struct Entry {
        Routine::Handle routine;
        ObjectId owner;
    };

    static Routine::Handle Innermost(Routine::Handle routine);
    bool IsDue(const Routine::promise_type& waiting) const;
    void ResolveWait(Routine::Handle routine) const;
    void Drop(size_t index);

    Runtime* _runtime = nullptr;
    std::vector<Entry> _entries;  // start order; dropped entries are null until the step's end
    double _time = 0.0;
    uint64_t _frame = 0;
    bool _stepping = false;
    bool _closing = false;
};

// Hands a routine to the running runtime's scheduler, bound to owner (usually the component that
// starts it): the routine is dropped, without resuming, once owner is destroyed.
void StartRoutine(const Object& owner, Routine routine);
void StartRoutine(ObjectId owner, Routine routine);

}  // namespace Engine
