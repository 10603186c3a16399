// The camera rig's frame: N virtual cameras following and looking at moving targets with damping
// and noise, one of them live, with the rig's observer set; and the same with a cut scene playing
// camera, activation and transform clips. Nanoseconds per frame, and the number of heap
// allocations a steady-state frame makes (expected: 0).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CutscenePlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"

namespace {

using namespace Engine;

// Walks its object along +Z, the way the player does.
class Walker : public Component {
public:
    void Update() override {
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + Vector3(0.01f, 0, 0.05f));
    }
};

struct Trace final : ICameraRigObserver {
    int reports = 0;
    void OnLiveCameraChanged(const LiveCameraReport&) override { ++reports; }
};

void RigFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool cutscene = state.range(1) != 0;
    Runtime runtime;
    GameObject& main = runtime.CreateGameObject("Main Camera");
    main.SetTag("MainCamera");
    main.AddComponent<Camera>();
    Trace trace;
    runtime.GetSystem<CameraRig>().SetObserver(&trace);
    std::vector<VirtualCamera*> cameras;
    for (int i = 0; i < count; ++i) {
        GameObject& target = runtime.CreateGameObject("Target");
        target.AddComponent<Walker>();
        VirtualCamera& vcam = runtime.CreateGameObject("Cam").AddComponent<VirtualCamera>();
        vcam.SetPriority(i);
        vcam.SetFollow(target.GetTransform());
        vcam.SetLookAt(target.GetTransform());
        vcam.SetFollowOffset({0, 4, -6});
        vcam.SetPositionDamping(0.3f);
        vcam.SetAimDamping(0.2f);
        vcam.SetAmplitudeGain(1.0f);
        vcam.SetFrequencyGain(1.0f);
        cameras.push_back(&vcam);
    }
    if (cutscene) {
        GameObject& prop = runtime.CreateGameObject("Prop");
        GameObject& object = runtime.CreateGameObject("Cutscene");
        object.SetActive(false);
        CutscenePlayer& player = object.AddComponent<CutscenePlayer>();
        Timeline& timeline = player.OwnTimeline();
        timeline.length = 1e6f;  // plays for the whole run
        for (int i = 0; i < 8; ++i) {
            timeline.camera.push_back({Ref<VirtualCamera>(cameras[size_t(i % count)]), float(i), float(i) + 0.5f});
            timeline.activation.push_back({Ref<GameObject>(prop), float(i) + 0.25f, float(i) + 0.75f});
        }
        TransformClip clip;
        clip.target = Ref<Transform>(prop.GetTransform());
        for (int k = 0; k < 64; ++k) clip.keys.push_back({float(k), Vector3(float(k), 0, 0), Math::Euler({0, float(k), 0})});
        clip.interpolation = TimelineInterpolation::Smooth;
        timeline.transform.push_back(clip);
        object.SetActive(true);
    }
    for (int i = 0; i < 3; ++i) runtime.Frame();

    const long long before = Bench::g_allocations.load();
    for (auto _ : state) runtime.Frame();
    const long long allocations = Bench::g_allocations.load() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    state.counters["reports"] = trace.reports;
}

BENCHMARK(RigFrame)->Args({1, 0})->Args({8, 0})->Args({64, 0})->Args({8, 1});

}  // namespace

BENCHMARK_MAIN();
