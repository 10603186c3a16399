// The peer's work on our engine, for a side-by-side run with a general engine doing the same:
// N walking agents scattered in one 80 x 180 box whatever N, each an object with a box trigger
// (0.8 x 1.8 x 0.8) and a kinematic body, so that agents overlapping each other report contacts,
// and a script component that every frame moves it toward the origin at 2 units/s, turns it to
// face where it goes, tests the 1.0 arrival distance and reports arrival once to a counter.
// Timed over FRAMES frames of the fixed 60 fps step, the first included; prints one line:
//
//     agents=1000 frames=600 us_per_frame=312.40 arrivals=0
//
// Usage: matched_agents [--agents=N] [--frames=F]. bench/matched.sh runs it beside the peer.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace {

using namespace Engine;

// Counts the agents that arrived, as the peer's scene root counts its agents' signals.
struct Arrivals {
    int count = 0;
    void OnArrived() { ++count; }
};

class Walker : public Component {
public:
    Walker(Arrivals& arrivals, const Vector3& target) : _arrivals(&arrivals), _target(target) {}

    void Update() override {
        if (_done) return;
        Transform& t = GetTransform();
        const Vector3 to = _target - t.Position();
        const float distance = glm::length(to);
        if (distance <= ARRIVAL_DISTANCE) {
            _done = true;
            _arrivals->OnArrived();
            return;
        }
        t.SetPosition(t.Position() + to / distance * std::min(SPEED * Time::DeltaTime(), distance));
        t.LookAt(_target, Math::UP);
    }

private:
    static constexpr float SPEED = 2.0f;
    static constexpr float ARRIVAL_DISTANCE = 1.0f;
    Arrivals* _arrivals;
    Vector3 _target;
    bool _done = false;
};

int Argument(int argc, char** argv, std::string_view name, int fallback) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() > name.size() && arg.substr(0, name.size()) == name) return std::atoi(argv[i] + name.size());
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int agents = Argument(argc, argv, "--agents=", 100);
    const int frames = Argument(argc, argv, "--frames=", 600);
    if (agents < 0 || frames <= 0) {
        std::fprintf(stderr, "usage: matched_agents [--agents=N] [--frames=F] (N >= 0, F > 0)\n");
        return 2;
    }

    Runtime runtime;
    RandomGenerator random(1);
    Arrivals arrivals;
    for (int i = 0; i < agents; ++i) {
        GameObject& object = runtime.CreateGameObject("Agent");
        object.GetTransform().SetPosition({random.Range(-40.0f, 40.0f), 0.0f, random.Range(20.0f, 200.0f)});
        object.AddComponent<Rigidbody>().SetIsKinematic(true);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize({0.8f, 1.8f, 0.8f});
        box.SetIsTrigger(true);
        object.AddComponent<Walker>(arrivals, Vector3(0.0f));
    }

    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) runtime.Frame();
    const auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("agents=%d frames=%d us_per_frame=%.2f arrivals=%d\n", agents, frames, elapsed / frames, arrivals.count);
    return 0;
}
