// Navigation on a street: a strip 12 x 200 units with kerbs broken by crossings, lamp posts,
// benches and scattered crates. Measures one frame of 200 agents walking the length of it (time
// per frame and per agent, heap allocations per steady-state frame, expected 0), the path search
// of one long route from one end to the other, and the bake of the street. Also the plans of a
// crowd starting to walk at once on open ground.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"

namespace {

using namespace Engine;

constexpr float HALF_WIDTH = 6;
constexpr float HALF_LENGTH = 100;

void AddObstacle(Runtime& runtime, const char* name, Vector3 position, Vector3 size) {
    GameObject& object = runtime.CreateGameObject(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<NavObstacle>().SetSize(size);
}

// The street, its furniture, and the runtime's generator reseeded so every run is the same.
void BuildStreet(Runtime& runtime) {
    GameObject& ground = runtime.CreateGameObject("Street");
    ground.AddComponent<NavSurface>().SetSize({2 * HALF_WIDTH, 0, 2 * HALF_LENGTH});
    for (float z = -HALF_LENGTH; z < HALF_LENGTH; z += 20) {
        // Kerbs 16 long on both sides, a 4-unit crossing between them.
        AddObstacle(runtime, "Kerb", {-4.8f, 0.1f, z + 10}, {0.3f, 0.2f, 16});
        AddObstacle(runtime, "Kerb", {4.8f, 0.1f, z + 10}, {0.3f, 0.2f, 16});
    }
    for (float z = -HALF_LENGTH + 5; z < HALF_LENGTH; z += 10) {
        AddObstacle(runtime, "LampPost", {-5.5f, 2, z}, {0.2f, 4, 0.2f});
        AddObstacle(runtime, "LampPost", {5.5f, 2, z + 5}, {0.2f, 4, 0.2f});
    }
    for (float z = -HALF_LENGTH + 12; z < HALF_LENGTH; z += 25) {
        AddObstacle(runtime, "Bench", {-3.6f, 0.25f, z}, {0.6f, 0.5f, 2});
        AddObstacle(runtime, "Bench", {3.6f, 0.25f, z + 12}, {0.6f, 0.5f, 2});
    }
    RandomGenerator& random = runtime.Rng();
    random.Seed(7);
    for (int i = 0; i < 40; ++i)
        AddObstacle(runtime, "Crate", {random.Range(-3.0f, 3.0f), 0.5f, random.Range(-90.0f, 90.0f)}, {1, 1, 1});
}

void NavFrame(benchmark::State& state) {
    Runtime runtime;
    BuildStreet(runtime);
    const int count = int(state.range(0));
    std::vector<NavAgent*> agents;
    RandomGenerator& random = runtime.Rng();
    NavSystem& nav = runtime.GetSystem<NavSystem>();
    for (int i = 0; i < count; ++i) {
        // Half walk up the street, half down, each from a spot near its own end to the far end.
        const bool up = i % 2 == 0;
        Vector3 start{random.Range(-3.5f, 3.5f), 0, (up ? -1.0f : 1.0f) * random.Range(40.0f, 95.0f)};
        nav.SamplePosition(start, start);
        GameObject& object = runtime.CreateGameObject("Walker");
        object.GetTransform().SetPosition(start);
        NavAgent& agent = object.AddComponent<NavAgent>();
        agent.SetDestination({random.Range(-3.5f, 3.5f), 0, up ? 98.0f : -98.0f});
        agents.push_back(&agent);
    }
    for (int i = 0; i < 3; ++i) runtime.Frame();  // starts done, lists at their steady size

    const long long before = Bench::g_allocations.load();
    for (auto _ : state) runtime.Frame();
    const long long allocations = Bench::g_allocations.load() - before;

    int walking = 0;
    for (const NavAgent* agent : agents) walking += agent->HasPath() ? 1 : 0;
    state.counters["ns_per_agent"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    state.counters["still_walking"] = walking;
}
// 1,200 frames (20 s of game time): every agent is still on its way at the end.
BENCHMARK(NavFrame)->Arg(50)->Arg(200)->Arg(800)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void NavLongRoute(benchmark::State& state) {
    Runtime runtime;
    BuildStreet(runtime);
    NavSystem& nav = runtime.GetSystem<NavSystem>();
    std::vector<Vector3> corners;
    nav.CalculatePath({-4, 0, -98}, {4, 0, 98}, corners);  // bakes; buffers at their size
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.CalculatePath({-4, 0, -98}, {4, 0, 98}, corners));
    }
    state.counters["corners"] = double(corners.size());
    state.counters["opened_cells"] = nav.LastPathOpenedCells();
    state.counters["cells"] = nav.Grid().CellCount();
    state.counters["allocs_per_path"] = double(Bench::g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(NavLongRoute)->Unit(benchmark::kMicrosecond);

// An area's enemies starting to walk at once: N agents in rows of 25 on an open 120 x 700 ground
// (cell 0.25) each plan a route to one point 30 to 150 units away. Time per round of N plans and
// per plan.
void NavOpenGroundPlans(benchmark::State& state) {
    Runtime runtime;
    GameObject& ground = runtime.CreateGameObject("Ground");
    ground.GetTransform().SetPosition({0, 0, 330});
    ground.AddComponent<NavSurface>().SetSize({120, 0, 700});
    const int count = int(state.range(0));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject& object = runtime.CreateGameObject("Walker");
        object.GetTransform().SetPosition({-48.0f + 4.0f * float(i % 25), 0, 40.0f + 3.0f * float(i / 25)});
        agents.push_back(&object.AddComponent<NavAgent>());
    }
    runtime.Frame();
    // Two goals taken in turn, so every round plans anew.
    const Vector3 goals[2] = {{0, 0, 10}, {0.5f, 0, 10}};
    int round = 0;
    for (NavAgent* agent : agents) agent->SetDestination(goals[1]);  // buffers at their size
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) {
        const Vector3& goal = goals[round++ % 2];
        for (NavAgent* agent : agents) benchmark::DoNotOptimize(agent->SetDestination(goal));
    }
    state.counters["per_plan"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["corners"] = double(agents.back()->PathCorners().size());
    state.counters["allocs_per_round"] = double(Bench::g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(NavOpenGroundPlans)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void NavBakeStreet(benchmark::State& state) {
    Runtime runtime;
    BuildStreet(runtime);
    NavSystem& nav = runtime.GetSystem<NavSystem>();
    for (auto _ : state) {
        nav.MarkDirty();
        nav.BakeIfNeeded();
    }
    state.counters["walkable_cells"] = nav.Grid().WalkableCount();
}
BENCHMARK(NavBakeStreet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
