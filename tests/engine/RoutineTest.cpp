/*
 * Steps coroutines through a RoutineScheduler and checks when they resume, when they are dropped
 * and what memory they use. Calling a routine function runs it at once up to its first wait; Start
 * then hands the result to the scheduler under an owner's id, and later Steps resume it. Most
 * tests drive the scheduler by hand with a summed time and a frame number, while the Walker test
 * goes through the full Runtime loop. The results come back through references to variables in the
 * test, which must outlive the routine. Counters of live coroutine frames, cancellation states and
 * global allocations are compared with a value taken earlier, as they are shared by the whole
 * program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/async/RoutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

// Counts every global allocation, so a test can prove a steady-state frame makes none.
// GCC sees malloc/free through these replacements and warns of a mismatch that is not there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Only grows: freeing does not lower it, so a new followed at once by a delete still shows up.
long long allocationCount = 0;
}
void* operator new(std::size_t size) {
    ++allocationCount;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Every form that pairs with the deletes above goes through malloc too (the standard library's
// temporary buffers use the nothrow form).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Counted before the attempt, as in the throwing form; on failure this form returns null
    // instead of throwing.
    ++allocationCount;
    return std::malloc(size ? size : 1);
}
// The array forms forward to the single-object forms, which do the counting, so an array
// allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace Engine {
namespace {

// Sets its flag when destroyed: shows that a dropped routine's locals were destroyed.
struct DestroyFlag {
    // Points outside the coroutine frame, because the flag is read after that frame is gone.
    bool* destroyed;
    ~DestroyFlag() { *destroyed = true; }
};

// A scheduler stepped as the frame loop would: game time sums float frame times.
class RoutineTest : public ::testing::Test {
protected:
    void StepFrames(int frames, float deltaTime = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            // Time and frame number move on before the step, so the first step is frame 1 at 1/60
            // s. The float step is added to a double.
            time += deltaTime;
            scheduler.Step(time, frame);
        }
    }

    RoutineScheduler scheduler;
    Object owner;
    double time = 0.0;
    // Also passed by reference into routines, which then read the number of the step that resumed
    // them.
    uint64_t frame = 0;
};

// Counts before it waits, so the call itself already makes one pass; after n steps the count is n
// + 1.
Routine CountFrames(int& passes) {
    for (;;) {
        ++passes;
        co_await NextFrame();
    }
}

// co_return makes this a coroutine although it has nothing to wait for: it is finished when the
// call returns.
Routine FinishAtOnce(int& passes) {
    ++passes;
    co_return;
}

TEST_F(RoutineTest, FirstPassRunsInsideTheCallThenOnePassPerStep) {
    const int framesBefore = Routine::LiveFrameCount();
    int passes = 0;
    Routine routine = CountFrames(passes);
    EXPECT_EQ(passes, 1);
    scheduler.Start(owner.Id(), std::move(routine));
    EXPECT_EQ(passes, 1) << "starting must not resume";
    StepFrames(1);
    EXPECT_EQ(passes, 2);
    StepFrames(3);
    EXPECT_EQ(passes, 5);

    int donePasses = 0;
    scheduler.Start(owner.Id(), FinishAtOnce(donePasses));
    EXPECT_EQ(donePasses, 1);
    EXPECT_EQ(scheduler.LiveCount(), 1) << "a routine done in its eager pass is not kept";
    // The one extra frame belongs to the endless counter; the finished routine has already given
    // its own back.
    EXPECT_EQ(Routine::LiveFrameCount(), framesBefore + 1);
}

// The frame number is a reference so that it is read on resuming; a copy would hold the value from
// the call. A resumedAt still at 0 means the wait has not ended.
Routine ResumeAfter(SecondsAwaiter wait, const uint64_t& frame, uint64_t& resumedAt) {
    co_await wait;
    resumedAt = frame;
}

TEST_F(RoutineTest, TimedWaitsEndAtTheFirstStepThatReachesTheirDeadline) {
    struct Case {
        SecondsAwaiter wait;
        uint64_t step;
    };
    // At 60 steps a second, 0.5 s is 30 steps and 300 ms is 18. Zero, negative and
    // shorter-than-a-frame waits all take one step: none of them resumes within the call.
    const Case cases[] = {
        {Seconds(0.5f), 30}, {Seconds(1.5f), 90}, {Milliseconds(300), 18},
        {Seconds(0.0f), 1},  {Seconds(-2.0f), 1}, {Seconds(0.001f), 1},
    };
    // Both ways of adding up 1/60 s land a hair below 0.5 s and 1.5 s at steps 30 and 90.
    for (bool floatSum : {false, true}) {
        for (const Case& c : cases) {
            // A new scheduler for each case, so that every deadline counts from time 0.
            RoutineScheduler local;
            uint64_t step = 0, resumedAt = 0;
            local.Start(owner.Id(), ResumeAfter(c.wait, step, resumedAt));
            float floatTime = 0.0f;
            double doubleTime = 0.0;
            // The limit of 200, well above the longest wait of 90 steps, ends the loop if the
            // routine is not resumed at all.
            while (resumedAt == 0 && step < 200) {
                ++step;
                floatTime += 1.0f / 60.0f;
                doubleTime += 1.0 / 60.0;
                local.Step(floatSum ? floatTime : doubleTime, step);
            }
            // Where the summed time falls just short of 0.5 s at step 30, an exact comparison with
            // the deadline would resume at step 31, one frame late.
            EXPECT_EQ(resumedAt, c.step) << "wait " << c.wait.seconds << " s, float sum " << floatSum;
        }
    }
}

TEST_F(RoutineTest, WaitsCountFromTheStepInWhichTheRoutineSuspended) {
    uint64_t resumedAt = 0;
    StepFrames(10);
    // A Seconds wait begun in the eager pass counts from the last step (frame 10 at 10/60 s).
    scheduler.Start(owner.Id(), ResumeAfter(Seconds(0.5f), frame, resumedAt));
    // The wait began at frame 10 and lasts 30 frames, so it is due at frame 40. These steps lead
    // to frame 39, one too early.
    StepFrames(29);
    EXPECT_EQ(resumedAt, 0u);
    StepFrames(1);
    EXPECT_EQ(resumedAt, 40u);
}

Routine StartsAnother(RoutineScheduler& scheduler, ObjectId owner, std::vector<char>& order, int& innerPasses) {
    order.push_back('A');
    co_await NextFrame();
    order.push_back('A');
    // The new routine's first pass runs while the argument is evaluated, and Start is then called
    // from inside the scheduler's own Step, so the set of routines grows while it is being worked
    // through.
    scheduler.Start(owner, CountFrames(innerPasses));
}

// Waits before it records, so starting it leaves no mark and each entry stands for one step.
Routine Records(char name, std::vector<char>& order) {
    for (;;) {
        co_await NextFrame();
        order.push_back(name);
    }
}

TEST_F(RoutineTest, StepsResumeInStartOrderAndLeaveRoutinesStartedDuringTheStepForTheNext) {
    std::vector<char> order;
    int innerPasses = 0;
    scheduler.Start(owner.Id(), StartsAnother(scheduler, owner.Id(), order, innerPasses));
    scheduler.Start(owner.Id(), Records('B', order));
    StepFrames(1);
    // The first 'A' comes from the call itself; the step then resumes the earlier routine ('A')
    // before the later one ('B').
    EXPECT_EQ(order, (std::vector<char>{'A', 'A', 'B'}));
    EXPECT_EQ(innerPasses, 1) << "started in this step: eager pass only";
    StepFrames(1);
    EXPECT_EQ(innerPasses, 2);
}

// Takes the token by value, so the coroutine frame keeps its own copy after the source is
// disposed. The check comes before the effect, so a cancelled routine leaves without another one.
Routine WalkUntilCancelled(CancellationToken token, int& effects) {
    while (!token.IsCancellationRequested()) {
        ++effects;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, CancelledRoutineEndsAtItsNextResumeWithoutFurtherEffects) {
    const int framesBefore = Routine::LiveFrameCount();
    CancellationSource source;
    int effects = 0;
    scheduler.Start(owner.Id(), WalkUntilCancelled(source.Token(), effects));
    StepFrames(2);
    // One effect from the call and two from the steps.
    EXPECT_EQ(effects, 3);
    source.Cancel();
    source.Dispose();
    StepFrames(3);
    EXPECT_EQ(effects, 3);
    EXPECT_EQ(scheduler.LiveCount(), 0);
    EXPECT_EQ(Routine::LiveFrameCount(), framesBefore);
}

// The two flags tell a dropped routine from a finished one: both destroy the local, but only a
// routine that got past its wait sets resumed.
Routine WaitHolding(SecondsAwaiter wait, bool& destroyed, bool& resumed) {
    DestroyFlag flag{&destroyed};
    co_await wait;
    resumed = true;
}

// Holds a reference to the test's own pointer, so the victim dies in the middle of a step.
Routine DestroyAfterOneFrame(std::unique_ptr<Object>& victim) {
    co_await NextFrame();
    victim.reset();
}

TEST_F(RoutineTest, OwnerDeathDropsTheRoutineWithoutResumingAndRunsItsLocalsDestructors) {
    const int framesBefore = Routine::LiveFrameCount();
    // Owner destroyed between steps, while the routine waits.
    {
        auto victim = std::make_unique<Object>();
        bool destroyed = false, resumed = false;
        scheduler.Start(victim->Id(), WaitHolding(Seconds(0.5f), destroyed, resumed));
        StepFrames(10);
        victim.reset();
        EXPECT_FALSE(destroyed) << "dropped by the next step, not by the owner";
        // This is step 11 and the wait is due at step 30, so the scheduler has to look at the
        // owner of a routine that is still waiting. The 30 steps after it pass the old deadline to
        // show that nothing resumes late.
        StepFrames(1);
        EXPECT_TRUE(destroyed);
        StepFrames(30);
        EXPECT_FALSE(resumed);
    }
    // Owner destroyed during the step by a routine resumed before it, in the frame it was due.
    {
        auto victim = std::make_unique<Object>();
        bool destroyed = false, resumed = false;
        scheduler.Start(owner.Id(), DestroyAfterOneFrame(victim));
        // Must be started second: routines resume in start order, so the victim is already dead
        // when this one's turn comes in the same step.
        scheduler.Start(victim->Id(), WaitHolding(Seconds(0.0f), destroyed, resumed));
        StepFrames(1);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(resumed);
    }
    EXPECT_EQ(scheduler.LiveCount(), 0);
    EXPECT_EQ(Routine::LiveFrameCount(), framesBefore);
}

TEST_F(RoutineTest, UnstartedRoutineValueFreesItsFrameWithoutResuming) {
    const int framesBefore = Routine::LiveFrameCount();
    bool destroyed = false, resumed = false;
    {
        Routine routine = WaitHolding(Seconds(0.0f), destroyed, resumed);
        EXPECT_EQ(Routine::LiveFrameCount(), framesBefore + 1);
        // Moving hands over the single coroutine frame. Both values die at the closing brace, and
        // the live count must go down by one, not two.
        Routine moved = std::move(routine);
    }
    // Nothing was given to the scheduler, so these steps have no routine to resume.
    StepFrames(2);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(Routine::LiveFrameCount(), framesBefore);
}

Routine WaitUntil(int& checks, int readyAtCheck, uint64_t& resumedAt, const uint64_t& frame) {
    // The predicate counts its own calls through the reference and turns true at call number
    // readyAtCheck.
    co_await Until([&checks, readyAtCheck] { return ++checks >= readyAtCheck; });
    resumedAt = frame;
}

TEST_F(RoutineTest, UntilTestsOncePerStepFromTheNextFrameOn) {
    int checks = 0;
    uint64_t resumedAt = 0;
    scheduler.Start(owner.Id(), WaitUntil(checks, 1, resumedAt, frame));
    EXPECT_EQ(checks, 0) << "a predicate already true still waits a frame";
    StepFrames(1);
    EXPECT_EQ(resumedAt, 1u);

    checks = 0;
    resumedAt = 0;
    scheduler.Start(owner.Id(), WaitUntil(checks, 3, resumedAt, frame));
    // Started after frame 1, the predicate is tested in frames 2, 3 and 4 and is true the third
    // time. The steps left over must not call it again, so checks stays at 3.
    StepFrames(5);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(resumedAt, 4u);
}

Routine Inner(int frames, bool& destroyed) {
    DestroyFlag flag{&destroyed};
    for (int i = 0; i < frames; ++i) co_await NextFrame();
}

Routine Outer(int innerFrames, bool& innerDestroyed, const uint64_t& frame, uint64_t& resumedAt) {
    co_await Inner(innerFrames, innerDestroyed);
    resumedAt = frame;
    // Keeps the outer routine alive for one more step after the inner one has finished, so its own
    // end can be seen separately.
    co_await NextFrame();
}

TEST_F(RoutineTest, AwaitedRoutineResumesItsCallerInTheStepItFinishes) {
    const int framesBefore = Routine::LiveFrameCount();
    bool innerDestroyed = false;
    uint64_t resumedAt = 0;
    // The inner routine waits three times, the first time within this call. Step 3 ends its last
    // wait, and the outer routine goes on in that same step.
    scheduler.Start(owner.Id(), Outer(3, innerDestroyed, frame, resumedAt));
    StepFrames(2);
    EXPECT_EQ(resumedAt, 0u);
    StepFrames(1);
    EXPECT_EQ(resumedAt, 3u);
    EXPECT_TRUE(innerDestroyed);
    StepFrames(1);
    EXPECT_EQ(scheduler.LiveCount(), 0);

    // An inner routine done in its eager pass costs no frame; one dropped with its owner goes too.
    resumedAt = 99;
    scheduler.Start(owner.Id(), Outer(0, innerDestroyed, frame, resumedAt));
    // With no waits inside, the outer routine gets past its await during the call, so the 99 is
    // already overwritten before any step.
    EXPECT_EQ(resumedAt, frame);
    auto victim = std::make_unique<Object>();
    // Still true from the runs before, so it has to be cleared for the next check to mean
    // anything.
    innerDestroyed = false;
    scheduler.Start(victim->Id(), Outer(10, innerDestroyed, frame, resumedAt));
    victim.reset();
    StepFrames(2);
    EXPECT_TRUE(innerDestroyed);
    EXPECT_EQ(Routine::LiveFrameCount(), framesBefore);
}

// Starts its routines from Start and records the frame of every pass (outside itself: the
// component is gone after its object's destruction).
struct WalkerRecord {
    std::vector<uint64_t> passes, delayed;
    bool destroyed = false;
};

struct Walker : Component {
    WalkerRecord* record;
    explicit Walker(WalkerRecord& r) : record(&r) {}
    void Start() override {
        // Uses both ways to name the owner: the component itself here, its id in the next call.
        StartRoutine(*this, Walk(*record));
        StartRoutine(Id(), Delayed(*record));
    }
    // Static, with the record passed in, so the coroutine holds no pointer to the component and
    // can outlast it by a frame.
    static Routine Walk(WalkerRecord& record) {
        DestroyFlag flag{&record.destroyed};
        for (;;) {
            record.passes.push_back(Time::FrameCount());
            co_await NextFrame();
        }
    }
    static Routine Delayed(WalkerRecord& record) {
        record.delayed.push_back(Time::FrameCount());
        co_await Seconds(0.5f);
        record.delayed.push_back(Time::FrameCount());
    }
};

TEST(RoutineRuntimeTest, RoutinesRunInTheFrameLoopFromTheFrameAfterTheirStartUntilTheirOwnerIsGone) {
    // Declared before the runtime so that it is destroyed after it: routines still held by the
    // runtime write into the record.
    WalkerRecord record;
    Runtime runtime;
    GameObject& object = runtime.CreateGameObject("Walker");
    object.AddComponent<Walker>(record);
    runtime.Frame();  // Start runs in frame 1 before the routine step, and makes the eager passes
    EXPECT_EQ(record.passes, (std::vector<uint64_t>{1}));
    runtime.Frame();
    EXPECT_EQ(record.passes, (std::vector<uint64_t>{1, 2}));
    // Brings the total to 31 frames. The half-second wait began in frame 1 and takes 30 frames, so
    // it ends in frame 31.
    for (int i = 0; i < 29; ++i) runtime.Frame();
    EXPECT_EQ(record.delayed, (std::vector<uint64_t>{1, 31}));

    // The object reads alive until the end of the frame it is destroyed in; its routine goes in the next.
    Destroy(object);
    runtime.Frame();
    // Frame 32 still makes its pass, one for each frame so far; frame 33 drops the routine without
    // another.
    EXPECT_EQ(record.passes.size(), 32u);
    EXPECT_FALSE(record.destroyed);
    runtime.Frame();
    EXPECT_EQ(record.passes.size(), 32u);
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(runtime.GetSystem<RoutineScheduler>().LiveCount(), 0);
}

TEST(CancellationTest, TokensStaySafeAfterTheirSourceIsDisposedOrDestroyed) {
    const int statesBefore = CancellationSource::LiveStateCount();
    // A default token has no source behind it and reads as not cancelled.
    EXPECT_FALSE(CancellationToken().IsCancellationRequested());
    CancellationToken cancelled, untouched, afterDispose;
    {
        CancellationSource source;
        cancelled = source.Token();
        source.Cancel();
        source.Dispose();
        // A second Dispose changes nothing; the cancelled state can still be read, and even a
        // token taken afterwards reports it.
        source.Dispose();
        EXPECT_TRUE(source.IsCancellationRequested());
        afterDispose = source.Token();
        source.Cancel();
    }
    {
        CancellationSource source;
        untouched = source.Token();
        CancellationSource replaced = std::move(source);
        // Overwriting a source lets go of its old state without cancelling it, so the token taken
        // from it must still read false.
        replaced = CancellationSource();
        EXPECT_FALSE(replaced.IsCancellationRequested());
    }
    EXPECT_TRUE(cancelled.IsCancellationRequested());
    EXPECT_TRUE(afterDispose.IsCancellationRequested());
    EXPECT_FALSE(untouched.IsCancellationRequested());
    // Tokens keep a state alive after its source is gone. Giving up the last ones here is what
    // brings the count back to where it began.
    cancelled = CancellationToken();
    untouched = cancelled;
    afterDispose = CancellationToken();
    EXPECT_EQ(CancellationSource::LiveStateCount(), statesBefore);
}

Routine EnemyActivation(CancellationToken token, int& activations) {
    while (!token.IsCancellationRequested()) {
        co_await Seconds(0.5f);
        // Cancelling can happen during the half-second wait, so the token is asked again before
        // the activation counts.
        if (token.IsCancellationRequested()) co_return;
        ++activations;
        // Already true, because of the increment just before it, so this wait costs one frame.
        co_await Until([&activations] { return activations > 0; });
    }
}

// Sources, routines and waits come and go as in play; once warmed up, a cycle allocates nothing.
TEST(RoutineAllocationTest, SteadyStateFramesAllocateNothing) {
    RoutineScheduler scheduler;
    Object owner;
    uint64_t frame = 0;
    double time = 0.0;
    int activations = 0;
    auto cycle = [&] {
        // Made anew in every cycle and destroyed at its end, so their states must be reused too
        // for the second cycle to allocate nothing.
        CancellationSource sources[8];
        for (CancellationSource& source : sources) scheduler.Start(owner.Id(), EnemyActivation(source.Token(), activations));
        for (int i = 0; i < 90; ++i) {
            // The routines activate at step 30, pass the Until at step 31 and are due again at
            // step 61. This cancels just before step 61, so they resume, see the request and end:
            // 8 activations a cycle.
            if (i == 60)
                for (CancellationSource& source : sources) source.Cancel();
            scheduler.Step(time += 1.0 / 60.0, ++frame);
        }
    };
    // The warm-up cycle lets containers and pools reach their full size; only the second cycle is
    // measured.
    cycle();
    ASSERT_EQ(scheduler.LiveCount(), 0);
    const long long before = allocationCount;
    const int poolBefore = Routine::PoolAllocationCount();
    cycle();
    EXPECT_EQ(allocationCount - before, 0);
    EXPECT_EQ(Routine::PoolAllocationCount(), poolBefore);
    // Shows that the routines did real work, as a cycle that did nothing would allocate nothing
    // either.
    EXPECT_GT(activations, 0);
}

}  // namespace
}  // namespace Engine
