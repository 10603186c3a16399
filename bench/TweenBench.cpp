// Tweens in a steady state: N hands each playing the wrap sequence (move, interval, callback, move)
// again as soon as the last one ends, and N bars each filling toward a new value every 0.3 s.
// Nanoseconds per running sequence (or tween) per frame, and heap allocations per frame (expected: 0).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace {

using namespace Engine;

// Wraps again each time its hands come back, the callbacks capturing what the game's do.
class Hands : public Component {
public:
    void Start() override { Wrap(); }
    int wraps = 0;

private:
    void Wrap() {
        Transform& hands = GetTransform();
        const Vector3 start = hands.Position();
        Sequence::Create()
            .Append(Tween::Move(hands, start + Vector3(0, 0, 2), 0.2f).OnComplete([this] { ++wraps; }))
            .AppendInterval(0.3f)
            .AppendCallback([this, start] { _last = start; })
            .Append(Tween::Move(hands, start, 0.2f).OnComplete([this] { Wrap(); }))
            .Play();
    }
    Vector3 _last{0};
};

// Fills toward a new value every time the last fill ends.
class Bar : public Component {
public:
    void Start() override {
        _image = GetComponent<Image>();
        Next();
    }

private:
    void Next() {
        _target = _target > 0.5f ? 0.1f : 0.9f;
        Tween::Fill(*_image, _target, 0.3f).OnComplete([this] { Next(); });
    }
    Image* _image = nullptr;
    float _target = 0;
};

template <class Setup>
void SteadyFrames(benchmark::State& state, Setup setup) {
    Runtime runtime;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) setup(runtime.CreateGameObject("Object"));
    // Long enough for every pool and list to reach its steady size.
    for (int i = 0; i < 120; ++i) runtime.Frame();

    const long long before = Bench::g_allocations.load();
    for (auto _ : state) runtime.Frame();
    const long long allocations = Bench::g_allocations.load() - before;

    state.counters["ns_per_tween"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

void WrapSequences(benchmark::State& state) {
    SteadyFrames(state, [](GameObject& object) { object.AddComponent<Hands>(); });
}

void FillTweens(benchmark::State& state) {
    SteadyFrames(state, [](GameObject& object) {
        object.AddComponent<Image>();
        object.AddComponent<Bar>();
    });
}

BENCHMARK(WrapSequences)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(FillTweens)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
BENCHMARK_MAIN();
