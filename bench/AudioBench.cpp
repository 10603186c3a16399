// Sound: the audio system's own work per frame (voice bookkeeping and plays, on the recorder), and
// openal-soft mixing eight looped voices on its null device (it mixes and discards), as process
// CPU time per 1/60 s frame beside the same device mixing nothing.
//     build/bench/bench/audio_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Runtime.h"
#include "engine/platform/openal/OpenAlAudio.h"

namespace {

std::vector<int16_t> Tone(int rate, double seconds) {
    std::vector<int16_t> samples(size_t(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(12000 * std::sin(0.06 * double(i)));
    return samples;
}

const std::vector<int16_t> SAMPLES = Tone(16000, 0.5);
const Engine::AudioClip CLIP{"tone", 16000, SAMPLES.data(), uint32_t(SAMPLES.size())};

// A frame of the system with every voice busy: the step frees nothing, two plays steal.
void BM_AudioSystemFrame(benchmark::State& state) {
    Engine::RecordingAudio recorder;
    Engine::Runtime runtime;
    auto& audio = runtime.GetSystem<Engine::AudioSystem>();
    audio.SetBackend(&recorder);
    audio.SetClips(&CLIP, 1);
    for (int i = 0; i < Engine::AudioSystem::VOICE_COUNT; ++i) audio.Play(0);
    for (auto _ : state) {
        audio.Step(Engine::FrameStep::Input);
        benchmark::DoNotOptimize(audio.Play(0, {.volume = 0.5f, .pitch = 1.2f}));
        benchmark::DoNotOptimize(audio.Play(0));
    }
}
BENCHMARK(BM_AudioSystemFrame);

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Process CPU per 1/60 s while the null device mixes `voices` looped voices for two seconds.
void BM_OpenAlMix(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    std::unique_ptr<Engine::OpenAlAudio> audio = Engine::OpenAlAudio::Open(error);
    if (!audio) {
        state.SkipWithError(error.c_str());
        return;
    }
    audio->LoadClips(&CLIP, 1);
    const int voices = int(state.range(0));
    for (int i = 0; i < voices; ++i) audio->Play(i, 0, 0.5f, 1.0f + 0.1f * float(i), true);
    constexpr double SECONDS = 2;
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(SECONDS));
        cpu = ProcessSeconds() - before;
    }
    state.counters["cpu_ms_per_frame"] = cpu / (SECONDS * 60) * 1000;
    state.counters["cpu_share"] = cpu / SECONDS;
}
BENCHMARK(BM_OpenAlMix)->Arg(0)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
