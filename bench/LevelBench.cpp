// Whole-game benchmarks on generated levels built from the game's own prefabs:
// - a level of 10 enemy areas of 5 enemies each, played headless: frames simulated per second;
// - one area whose N enemies (10 to 2,000) all walk toward the player: cost per frame;
// - the same area of 1,000 or 2,000 enemies unloaded: cost of the switch away from it.
// The levels are written into a scratch content folder laid over the game's content, which gives
// the prefabs, settings and animator controllers.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/camera/TimelineLibrary.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"

namespace {

// Keeps the log quiet: the levels write a line per activation and per refused tap.
struct QuietLog final : Engine::ILogSink {
    QuietLog() { Engine::Log::AddSink(this); }
    ~QuietLog() override { Engine::Log::RemoveSink(this); }
    void Write(Engine::LogLevel, std::string_view) override {}
};

std::string Header() {
    return R"({ "objects": [
  { "id": "control", "name": "GameControl", "components": [
    { "type": "StarterGame" },
    { "type": "GameProcess", "fields": { "_player": "#player:PlayerController" } },
    { "type": "NextSceneLoader" },
    { "type": "CameraController", "fields": { "_playerMoveCamera": "#camera/playerCamera:VirtualCamera" } } ] },
  { "id": "ground", "name": "Ground", "components": [ { "type": "NavSurface", "fields": { "_size": [120, 0, 700], "_center": [0, 0, 330] } } ] },
  { "id": "camera", "prefab": "LevelCamera", "name": "LevelCamera",
    "overrides": { "playerCamera": { "VirtualCamera": { "_follow": "#player" } } } },
  { "id": "player", "prefab": "Player", "name": "Player", "layer": 8,
    "overrides": { "root": { "PlayerController": { "_pathRoot": "#path" } } } },
  { "id": "path", "name": "Path" })";
}

std::string Point(int i, float z) {
    return std::string(",\n  { \"id\": \"p") + std::to_string(i) + "\", \"name\": \"P" + std::to_string(i) +
           "\", \"parent\": \"#path\", \"transform\": { \"position\": [0, 0, " + std::to_string(z) + "] } }";
}

std::string Area(int a, float z) {
    return std::string(",\n  { \"id\": \"area") + std::to_string(a) + "\", \"prefab\": \"EnemyArea\", \"name\": \"Area" + std::to_string(a) +
           "\", \"layer\": 2, \"transform\": { \"position\": [0, 0, " + std::to_string(z) + "] } }";
}

std::string Enemy(int a, int e, float x, float z, float speed) {
    const std::string id = std::string("e") + std::to_string(a) + "_" + std::to_string(e);
    return std::string(",\n  { \"id\": \"") + id + "\", \"prefab\": \"Enemy\", \"name\": \"" + id + "\", \"parent\": \"#area" +
           std::to_string(a) + "\", \"transform\": { \"position\": [" + std::to_string(x) + ", 0, " + std::to_string(z) +
           "], \"rotation\": [0, 180, 0] }, \"overrides\": { \"root\": { \"NavAgent\": { \"_speed\": " +
           std::to_string(speed) + " } } } }";
}

// A scratch content folder holding the given scene and a build list of the game's boot scene and
// it; laid over the game's content, which gives everything else.
std::string MakeContent(const std::string& scene) {
    char pattern[] = "/tmp/tapewise-level-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::filesystem::create_directory(folder + "/scenes");
    std::ofstream(folder + "/scenes/Bench.json") << scene;
    std::ofstream(folder + "/build.json") << R"({ "scenes": ["Boot", "Bench"] })";
    return folder;
}

struct Level {
    QuietLog quiet;
    std::string folder;
    Engine::Runtime runtime;
    Engine::ContentSceneSource content{runtime.Content()};
    explicit Level(const std::string& scene) : folder(MakeContent(scene)) {
        runtime.Content() = Engine::ContentFolders({folder, std::string(TAPEWISE_SOURCE_DIR) + "/content"});
        // 2,000 enemies of 42 objects each are far beyond any level of the game.
        content.SetBuildLimits({200000, 10000000});
        content.Attach(runtime.Scenes());
        runtime.Scenes().LoadScene("Boot");
        runtime.Frame();
        runtime.Scenes().LoadScene("Bench");
        runtime.Frame();
    }
    ~Level() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Ten areas of five enemies along a 600-unit street; nobody taps, so the first area's enemies
// catch the player and the rest wait: frames per second of the whole game loop.
void TenAreasOfFive(benchmark::State& state) {
    std::string scene = Header();
    for (int a = 0; a < 10; ++a) {
        const float z = 20.0f + 60.0f * float(a);
        scene += Point(a, z) + Area(a, z);
        for (int e = 0; e < 5; ++e) scene += Enemy(a, e, -4.0f + 2.0f * float(e), 10.0f, 1.0f);
    }
    scene += "\n] }\n";
    Level level(scene);
    for (auto _ : state) level.runtime.Frame();
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TenAreasOfFive)->Unit(benchmark::kMicrosecond);

// One area at the first stop with N enemies spread far out, all walking toward the player.
void WalkingEnemies(benchmark::State& state) {
    const int count = int(state.range(0));
    std::string scene = Header() + Point(0, 10) + Area(0, 10);
    const int perRow = 25;
    for (int e = 0; e < count; ++e)
        scene += Enemy(0, e, -48.0f + 4.0f * float(e % perRow), 40.0f + 3.0f * float(e / perRow), 0.3f);
    scene += "\n] }\n";
    Level level(scene);
    // The player walks 10 units (5 s at its speed) to the stop that activates the area.
    for (int i = 0; i < 330; ++i) level.runtime.Frame();
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) level.runtime.Frame();
    state.counters["per_enemy"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(Bench::g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(WalkingEnemies)->Arg(10)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The same area of N enemies, loaded and then unloaded by switching to the boot scene: the
// unload's cost (the switch's frame, less the boot scene's own small load).
void UnloadingEnemies(benchmark::State& state) {
    const int count = int(state.range(0));
    std::string scene = Header() + Point(0, 10) + Area(0, 10);
    for (int e = 0; e < count; ++e) scene += Enemy(0, e, -48.0f + 4.0f * float(e % 25), 40.0f + 3.0f * float(e / 25), 0.3f);
    scene += "\n] }\n";
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(scene);
        if (level->runtime.Scenes().ActiveScene().Name() != "Bench") {
            state.SkipWithError("the level did not load: nothing to unload");
            state.ResumeTiming();
            break;
        }
        level->runtime.Scenes().LoadScene("Boot");
        state.ResumeTiming();
        level->runtime.Frame();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(UnloadingEnemies)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same kind of area (10 walking enemies) with a finger on the middle of the screen every
// quarter of a second, with the game's screens (Arg 1: level label, progress bar, tutorial, tap and
// hit feedback all at work) and without them (Arg 0): the screens' cost per frame, and the heap
// allocations a steady frame makes (expected: 0).
void TappingWithScreens(benchmark::State& state) {
    const bool screens = state.range(0) != 0;
    std::string scene = Header() + Point(0, 10) + Area(0, 10);
    for (int e = 0; e < 10; ++e) scene += Enemy(0, e, -9.0f + 2.0f * float(e), 30.0f, 0.3f);
    if (screens) scene += ",\n  { \"id\": \"screens\", \"prefab\": \"GameScreens\", \"name\": \"GameScreens\" }";
    scene += "\n] }\n";
    Level level(scene);
    auto& input = level.runtime.GetSystem<Engine::InputSystem>();
    level.runtime.GetSystem<Engine::ScreenSystem>().SetSize({1080, 1920});
    int frame = 0;
    const auto step = [&] {
        const int phase = frame++ % 15;
        if (phase == 0) input.Report(Engine::FingerEvent::Down, 0, {540, 1150});
        if (phase == 2) input.Report(Engine::FingerEvent::Up, 0, {540, 1150});
        level.runtime.Frame();
    };
    // To the stop, with a round of taps, marks and wraps behind it (everything has grown once).
    for (int i = 0; i < 450; ++i) step();
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] = double(Bench::g_allocations.load() - before) / double(state.iterations());
}
BENCHMARK(TappingWithScreens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
