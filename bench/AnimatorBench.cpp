// One frame of N animated characters, each with the nine-bone rig: nanoseconds per animator per
// frame, and the heap allocations a steady-state frame makes (expected: 0).
// - EnemyWalk: the game's Enemy controller walking with its legs and hands layers on (four layers).
// - WalkWithEvents: a walk whose clip fires two events per loop into a component method.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/ControllerLibrary.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace Bench {

// Receives the events: the walk's footsteps, and the punch end the Enemy controller names (a
// controller whose event no registered component can receive does not load).
class StepCounter : public Engine::Component {
public:
    long long steps = 0;
    void Footstep() { ++steps; }
    void PunchCompleted() {}
    static void Describe(Engine::TypeBuilder<StepCounter>& type) {
        type.Method("Footstep", &StepCounter::Footstep).Method("PunchCompleted", &StepCounter::PunchCompleted);
    }
};

}  // namespace Bench

TAPEWISE_REGISTER_COMPONENT(Bench::StepCounter);

namespace {

using namespace Engine;

const char* WALK_WITH_EVENTS = R"({
    "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "walk"}]}],
    "clipEvents": {"walk": [{"time": 0, "method": "Footstep"}, {"time": 0.5, "method": "Footstep"}]}})";

GameObject& Character(Runtime& runtime) {
    GameObject& root = runtime.CreateGameObject("Character");
    GameObject& hips = runtime.CreateGameObject("hips");
    hips.GetTransform().SetParent(&root.GetTransform());
    GameObject& spine = runtime.CreateGameObject("spine");
    spine.GetTransform().SetParent(&hips.GetTransform());
    for (const char* name : {"head", "arm_l", "arm_r"}) runtime.CreateGameObject(name).GetTransform().SetParent(&spine.GetTransform());
    runtime.CreateGameObject("hand_l").GetTransform().SetParent(&spine.GetTransform().GetChild(1));
    runtime.CreateGameObject("hand_r").GetTransform().SetParent(&spine.GetTransform().GetChild(2));
    for (const char* name : {"leg_l", "leg_r"}) runtime.CreateGameObject(name).GetTransform().SetParent(&hips.GetTransform());
    return root;
}

void Measure(benchmark::State& state, Runtime& runtime, int count) {
    for (int i = 0; i < 30; ++i) runtime.Frame();  // starts done, fades over, buffers at their steady size
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) runtime.Frame();
    const long long allocations = Bench::g_allocations.load() - before;
    state.counters["ns_per_animator"] = benchmark::Counter(
        double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

void EnemyWalk(benchmark::State& state) {
    Runtime runtime;
    runtime.Content() = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        Animator& animator = Character(runtime).AddComponent<Animator>("Enemy");
        animator.SetTrigger("Walk");
        animator.SetFloat("Legs", 0.5f);
        animator.SetFloat("Hands", 1);
        animator.SetTrigger("AffectLegs");
        animator.SetTrigger("AffectHands");
        animator.SetLayerWeight(1, 1);
        animator.SetLayerWeight(2, 1);
    }
    Measure(state, runtime, count);
}

void WalkWithEvents(benchmark::State& state) {
    Runtime runtime;
    auto controller = ControllerLibrary::Parse(WALK_WITH_EVENTS, "bench", "WalkWithEvents");
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& character = Character(runtime);
        character.AddComponent<Bench::StepCounter>();
        character.AddComponent<Animator>().SetController(controller);
    }
    Measure(state, runtime, count);
}

BENCHMARK(EnemyWalk)->Arg(100)->Arg(1000);
BENCHMARK(WalkWithEvents)->Arg(100)->Arg(1000);

}  // namespace
BENCHMARK_MAIN();
