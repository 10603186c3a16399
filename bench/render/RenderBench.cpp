// The renderer on the largest level of the content (the level scene of content/build.json whose
// first frames list the most mesh instances), drawn at 1080x1920 into a windowless framebuffer on
// whatever GLES the machine has (Mesa's llvmpipe here), with instancing on and then off. Per
// rendered frame: draw calls, instances, triangles, the renderer's own CPU milliseconds (draw list
// included), the wall time with the GPU's work finished (glFinish), frames per second, and heap
// allocations. The scene stands still while it is measured, so both modes draw the same frame;
// the modes take turns over a few rounds and each keeps its best, as the machine may be shared.
// The instanced frame is written as render_bench_<scene>.png in the working folder.
//
//   build/bench/bench/render/render_bench [--frames N] [--scene NAME] [--no-ui]

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/common/GameHost.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/platform/ImageFile.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/OffscreenContext.h"

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
// Frames the game plays before measuring: the camera rig settles behind the walking player.
constexpr int SETTLE_FRAMES = 120;
// Rounds of frames per mode, taken in turns.
constexpr int ROUNDS = 3;

struct QuietLog final : Engine::ILogSink {
    QuietLog() { Engine::Log::AddSink(this); }
    ~QuietLog() override { Engine::Log::RemoveSink(this); }
    void Write(Engine::LogLevel, std::string_view) override {}
};

struct Row {
    const char* mode;
    Engine::RenderStats stats;
    double cpuMs = 0;
    double frameMs = 0;
    double allocations = 0;
};

// Starts the game in scene and plays it until the camera has settled.
bool Settle(App::GameHost& host) {
    if (!host.Start()) return false;
    host.GetRuntime().GetSystem<Engine::ScreenSystem>().SetSize({WIDTH, HEIGHT});
    for (int i = 0; i < SETTLE_FRAMES; ++i) host.GetRuntime().Frame();
    return true;
}

App::GameHostSettings Settings(const std::string& scene) {
    App::GameHostSettings settings;
    settings.content = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    settings.scene = scene;
    return settings;
}

// Mesh instances a scene lists once it plays (counted by the null back end).
int InstancesOf(const std::string& scene) {
    App::GameHost host(Settings(scene), Engine::PlatformServices{});
    if (!Settle(host)) return -1;
    Engine::NullRenderer null;
    null.Render(host.GetRuntime());
    return null.Stats().instances;
}

Row Measure(const char* mode, Engine::GlesRenderer& renderer, Engine::Runtime& runtime, int frames) {
    for (int i = 0; i < 5; ++i) renderer.Render(runtime);
    glFinish();
    Row row{mode, {}};
    const long long allocationsBefore = Bench::g_allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        renderer.Render(runtime);
        glFinish();
        row.cpuMs += renderer.Stats().cpuMilliseconds;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    row.allocations = double(Bench::g_allocations.load() - allocationsBefore) / frames;
    row.stats = renderer.Stats();
    row.cpuMs /= frames;
    row.frameMs = seconds * 1000.0 / frames;
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 30;
    bool ui = true;
    std::string scene;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--scene") && i + 1 < argc) scene = argv[++i];
        else if (!std::strcmp(argv[i], "--no-ui")) ui = false;
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--scene NAME] [--no-ui]\n", argv[0]);
            return 2;
        }
    }
    QuietLog quiet;

    if (scene.empty()) {
        const App::GameHostSettings settings = Settings("");
        Engine::ContentSceneSource content(settings.content);
        std::vector<std::string> names;
        if (!content.ReadBuildList(names) || names.size() < 2) {
            std::fprintf(stderr, "render_bench: no level in %s/build.json\n", content.Folders().First().c_str());
            return 1;
        }
        int most = -1;
        std::printf("levels (mesh instances once playing):");
        for (size_t i = 1; i < names.size(); ++i) {
            const int instances = InstancesOf(names[i]);
            std::printf(" %s %d%s", names[i].c_str(), instances, i + 1 < names.size() ? "," : "\n");
            if (instances > most) {
                most = instances;
                scene = names[i];
            }
        }
    }

    std::string error;
    Engine::OffscreenContext context;
    if (!context.Create(WIDTH, HEIGHT, error)) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    App::GameHost host(Settings(scene), Engine::PlatformServices{});
    if (!Settle(host)) {
        std::fprintf(stderr, "render_bench: the scene %s does not start\n", scene.c_str());
        return 1;
    }
    Engine::Runtime& runtime = host.GetRuntime();
    Engine::GlesRenderer renderer(runtime);
    if (!renderer.Initialize(error)) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }

    renderer.SetUiEnabled(ui);
    // The machine may be busy with other work: the modes take turns, and each keeps its best round.
    Row on{"instancing on", {}}, off{"instancing off", {}};
    for (int round = 0; round < ROUNDS; ++round) {
        for (bool instancing : {true, false}) {
            renderer.SetInstancing(instancing);
            Row& best = instancing ? on : off;
            const Row row = Measure(best.mode, renderer, runtime, frames);
            if (round == 0 || row.frameMs < best.frameMs) best.frameMs = row.frameMs;
            if (round == 0 || row.cpuMs < best.cpuMs) best.cpuMs = row.cpuMs;
            best.stats = row.stats;
            best.allocations = std::max(best.allocations, row.allocations);
        }
    }
    renderer.SetInstancing(true);
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    renderer.Render(runtime);
    const std::string png = "render_bench_" + scene + ".png";
    std::string pngError;
    if (renderer.ReadPixels(pixels, width, height) && !Engine::WritePng(png, width, height, pixels.data(), pngError))
        std::fprintf(stderr, "%s\n", pngError.c_str());

    std::printf("scene %s at %dx%d on %s, best of %d rounds of %d frames (UI %s)\n", scene.c_str(), WIDTH,
                HEIGHT, context.RendererName().c_str(), ROUNDS, frames, ui ? "included in the counts" : "off");
    std::printf("%-15s %10s %10s %10s %12s %12s %8s %13s\n", "mode", "draw calls", "instances", "triangles",
                "CPU ms/frame", "frame ms", "fps", "allocs/frame");
    for (const Row& row : {on, off}) {
        std::printf("%-15s %10d %10d %10d %12.3f %12.2f %8.1f %13.1f\n", row.mode, row.stats.drawCalls,
                    row.stats.instances, row.stats.triangles, row.cpuMs, row.frameMs, 1000.0 / row.frameMs,
                    row.allocations);
    }
    // The CPU side that is ours alone: walking the renderers into the batched, culled draw list.
    Engine::RenderSystem& system = runtime.GetSystem<Engine::RenderSystem>();
    const auto listStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) system.BuildDrawList();
    const double listMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - listStart).count() / 100;
    std::printf("draw list alone: %.3f ms/frame (%zu batches); the rest of the CPU time is GL submission, "
                "which on llvmpipe includes its vertex processing\n",
                listMs, system.CurrentDrawList().Batches().size());
    std::printf("ratios (off / on): draw calls %.1fx, CPU ms %.2fx, frame time %.2fx\n",
                double(off.stats.drawCalls) / on.stats.drawCalls, off.cpuMs / on.cpuMs, off.frameMs / on.frameMs);
    std::printf("picture: %s\n", png.c_str());
    renderer.Shutdown();
    return 0;
}
