// One frame of a scene of N objects, each with one updating component (and, in the second
// benchmark, one routine resumed every frame): nanoseconds per component per frame, and the number
// of heap allocations a steady-state frame makes (expected: 0).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/async/Routine.h"
#include "engine/async/RoutineScheduler.h"
#include "engine/core/Runtime.h"

namespace {

using namespace Engine;

// Moves its object a little every frame, the way walking code does.
class Mover : public Component {
public:
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vector3(0, 0, 0.01f * Time::DeltaTime()));
    }
};

// Walks with a routine that resumes every frame.
class RoutineMover : public Component {
public:
    void Start() override { StartRoutine(*this, Walk()); }

private:
    Routine Walk() {
        for (;;) {
            Transform& t = GetTransform();
            t.SetLocalPosition(t.LocalPosition() + Vector3(0, 0, 0.01f));
            co_await NextFrame();
        }
    }
};

template <class T>
void FrameOfObjects(benchmark::State& state) {
    Runtime runtime;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) runtime.CreateGameObject("Object").AddComponent<T>();
    for (int i = 0; i < 3; ++i) runtime.Frame();  // starts done, lists at their steady size

    const long long before = Bench::g_allocations.load();
    for (auto _ : state) runtime.Frame();
    const long long allocations = Bench::g_allocations.load() - before;

    state.counters["ns_per_component"] = benchmark::Counter(
        double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

BENCHMARK_TEMPLATE(FrameOfObjects, Mover)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(FrameOfObjects, RoutineMover)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
