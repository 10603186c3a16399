// One raise on the event bus to 1, 4 and 16 listeners, beside a loop of direct virtual calls doing
// the same work and, where Boost is installed, a boost.signals2 signal with as many slots:
// nanoseconds per listener call, and heap allocations per raise (the bus keeps its listeners and
// its current record by value, so a raise allocates nothing).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "AllocationCounter.h"
#include "game/events/EventBus.h"

#if TAPEWISE_HAVE_SIGNALS2
#include <boost/signals2/signal.hpp>
#endif

namespace {

using Services::Events::EventBus;

// A record with a payload, like the touch or boss-damage events.
struct BenchEvent {
    int32_t value = 0;
    float amount = 0;
};

// The same work for every kind of listener: fold the payload into a running sum. The bus and the
// signal call the plain handler OnEvent, as the game's listeners are plain methods; the baseline
// calls it through the interface. Two listener classes take turns in every list, as the game's
// listeners are of many classes: with one class the compiler turns the virtual calls into direct
// ones.
class IBenchHandler {
public:
    virtual ~IBenchHandler() = default;
    virtual void On(const BenchEvent& evt) = 0;
    int64_t Sum() const { return _sum; }

protected:
    int64_t _sum = 0;
};

class Summer : public IBenchHandler {
public:
    void OnEvent(const BenchEvent& evt) { _sum += evt.value + int64_t(evt.amount); }
    void On(const BenchEvent& evt) override { OnEvent(evt); }
};

class OtherSummer : public IBenchHandler {
public:
    void OnEvent(const BenchEvent& evt) { _sum += int64_t(evt.amount) + evt.value; }
    void On(const BenchEvent& evt) override { OnEvent(evt); }
};

// The listeners of one benchmark, the two classes taking turns.
struct Listeners {
    std::vector<Summer> summers;
    std::vector<OtherSummer> others;
    std::vector<IBenchHandler*> all;
    explicit Listeners(int count) {
        summers.resize(static_cast<size_t>((count + 1) / 2));
        others.resize(static_cast<size_t>(count / 2));
        for (int i = 0; i < count; ++i) {
            IBenchHandler* h = i % 2 == 0 ? static_cast<IBenchHandler*>(&summers[size_t(i / 2)]) : &others[size_t(i / 2)];
            all.push_back(h);
        }
    }
    // Calls visit(Summer&) or visit(OtherSummer&) for every listener, in turn order.
    template <class F>
    void Visit(F&& visit) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (i % 2 == 0) visit(summers[i / 2]);
            else visit(others[i / 2]);
        }
    }
    void KeepSums() const {
        for (IBenchHandler* h : all) benchmark::DoNotOptimize(h->Sum());
    }
};

void Report(benchmark::State& state, int listeners, long long allocations) {
    state.counters["ns_per_listener_call"] = benchmark::Counter(
        double(listeners) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_raise"] = double(allocations) / double(state.iterations());
}

void BusRaise(benchmark::State& state) {
    const int count = int(state.range(0));
    Listeners listeners(count);
    listeners.Visit([](auto& s) {
        using C = std::remove_reference_t<decltype(s)>;
        EventBus<BenchEvent>::AddListener(&s, &C::OnEvent, false);
    });
    EventBus<BenchEvent>::RaiseRegistrationInfo({1, 0.5f});  // the current-state slot exists from here on

    int32_t value = 0;
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) {
        EventBus<BenchEvent>::RaiseRegistrationInfo({++value, 0.5f});
    }
    const long long allocations = Bench::g_allocations.load() - before;

    listeners.KeepSums();
    listeners.Visit([](auto& s) {
        using C = std::remove_reference_t<decltype(s)>;
        EventBus<BenchEvent>::RemoveListener(&s, &C::OnEvent);
    });
    Report(state, count, allocations);
}

void DirectVirtualCall(benchmark::State& state) {
    const int count = int(state.range(0));
    Listeners listeners(count);
    const std::vector<IBenchHandler*>& handlers = listeners.all;

    int32_t value = 0;
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) {
        const BenchEvent evt{++value, 0.5f};
        for (IBenchHandler* h : handlers) h->On(evt);
        benchmark::ClobberMemory();
    }
    const long long allocations = Bench::g_allocations.load() - before;

    listeners.KeepSums();
    Report(state, count, allocations);
}

BENCHMARK(BusRaise)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(DirectVirtualCall)->Arg(1)->Arg(4)->Arg(16);

#if TAPEWISE_HAVE_SIGNALS2
void Signals2Call(benchmark::State& state) {
    const int count = int(state.range(0));
    Listeners listeners(count);
    boost::signals2::signal<void(const BenchEvent&)> signal;
    listeners.Visit([&signal](auto& s) {
        // A bound member call, as the bus makes one.
        signal.connect([target = &s](const BenchEvent& evt) { target->OnEvent(evt); });
    });

    int32_t value = 0;
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) {
        signal(BenchEvent{++value, 0.5f});
    }
    const long long allocations = Bench::g_allocations.load() - before;

    listeners.KeepSums();
    Report(state, count, allocations);
}
BENCHMARK(Signals2Call)->Arg(1)->Arg(4)->Arg(16);
#endif

}  // namespace

BENCHMARK_MAIN();
