// Physics: one raycast against 1,000 colliders (through the grid; with AutoSyncTransforms on, which
// syncs every collider first; and testing every collider, for comparison); one frame of N colliders
// that all move, a quarter of them triggers, each with a kinematic body, at the same crowding
// for every N: the time per frame should grow with N, not with N squared. Also counts the heap
// allocations of a steady-state frame (expected: 0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace {

using namespace Engine;

// Walks every collider's object across the floor at its own velocity, turning back at the edges:
// one component for the whole herd, so the frame is mostly physics.
class Herd : public Component {
public:
    explicit Herd(float halfSide) : _halfSide(halfSide) {}
    void Add(Transform& t, const Vector3& velocity) {
        _transforms.push_back(&t);
        _velocities.push_back(velocity);
    }
    void Update() override {
        const float dt = Time::DeltaTime();
        for (size_t i = 0; i < _transforms.size(); ++i) {
            Vector3& v = _velocities[i];
            Vector3 p = _transforms[i]->Position() + v * dt;
            for (int axis : {0, 2}) {
                if (std::abs(p[axis]) > _halfSide) {
                    v[axis] = -v[axis];
                    p[axis] = std::copysign(_halfSide, p[axis]);
                }
            }
            _transforms[i]->SetPosition(p);
        }
    }

private:
    float _halfSide;
    std::vector<Transform*> _transforms;
    std::vector<Vector3> _velocities;
};

Collider& AddShape(GameObject& object, int kind, float size) {
    switch (kind % 3) {
        case 0: {
            BoxCollider& box = object.AddComponent<BoxCollider>();
            box.SetSize(Vector3(size));
            return box;
        }
        case 1: {
            SphereCollider& sphere = object.AddComponent<SphereCollider>();
            sphere.SetRadius(size * 0.5f);
            return sphere;
        }
        default: {
            CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
            capsule.SetRadius(size * 0.3f);
            capsule.SetHeight(size * 1.5f);
            return capsule;
        }
    }
}

// 1,000 colliders of every kind scattered over 100 x 10 x 100, and rays from inside that space.
struct RaycastScene {
    Runtime runtime;
    std::vector<Ray> rays;
    std::vector<Geometry::WorldShape> shapes;

    RaycastScene() {
        RandomGenerator random(3);
        for (int i = 0; i < 1000; ++i) {
            GameObject& object = runtime.CreateGameObject("Target");
            object.GetTransform().SetPosition({random.Range(-50.0f, 50.0f), random.Range(-5.0f, 5.0f), random.Range(-50.0f, 50.0f)});
            object.GetTransform().SetRotation(Math::Euler({0, random.Range(0.0f, 360.0f), 0}));
            AddShape(object, i, random.Range(0.5f, 2.5f));
        }
        for (int i = 0; i < 256; ++i) {
            const Vector3 origin(random.Range(-50.0f, 50.0f), random.Range(-5.0f, 5.0f), random.Range(-50.0f, 50.0f));
            const Vector3 direction(random.Range(-1.0f, 1.0f), random.Range(-0.2f, 0.2f), random.Range(-1.0f, 1.0f));
            rays.push_back({origin, Math::Normalized(direction)});
        }
        runtime.Frame();
        for (const GameObject* object : runtime.Scenes().ActiveScene().RootObjects())
            shapes.push_back(object->GetComponent<Collider>()->WorldShape());
    }
};

constexpr float RAY_LENGTH = 30.0f;

void RaycastThroughGrid(benchmark::State& state) {
    RaycastScene scene;
    PhysicsWorld& world = PhysicsSystem::For(scene.runtime).World();
    world.SetAutoSyncTransforms(state.range(0) != 0);
    size_t next = 0;
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Ray& ray = scene.rays[next++ % scene.rays.size()];
        hits += world.Raycast(ray, RAY_LENGTH, ALL_LAYERS, QueryTriggers::Collide, hit) ? 1 : 0;
    }
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
    state.SetLabel(state.range(0) ? "AutoSyncTransforms on: every collider synced first" : "default: grid walk");
}

void RaycastTestingEveryCollider(benchmark::State& state) {
    RaycastScene scene;
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = scene.rays[next++ % scene.rays.size()];
        float nearest = RAY_LENGTH + 1, distance;
        Vector3 normal;
        for (const Geometry::WorldShape& shape : scene.shapes)
            if (Geometry::Raycast(shape, ray, RAY_LENGTH, distance, normal) && distance < nearest) nearest = distance;
        hits += nearest <= RAY_LENGTH ? 1 : 0;
        benchmark::DoNotOptimize(nearest);
    }
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}

BENCHMARK(RaycastThroughGrid)->Arg(0)->Arg(1);
BENCHMARK(RaycastTestingEveryCollider);

// N colliders wandering over a square floor sized so that every N is equally crowded (one
// collider per 4 square units): every frame each one moves, the world syncs, and contacts begin
// and end. The time is one whole frame.
void TriggerContactsOfMovingColliders(benchmark::State& state) {
    const int count = int(state.range(0));
    const float halfSide = 0.5f * std::sqrt(4.0f * float(count));
    Runtime runtime;
    RandomGenerator random(5);
    Herd& herd = runtime.CreateGameObject("Herd").AddComponent<Herd>(halfSide);
    for (int i = 0; i < count; ++i) {
        GameObject& object = runtime.CreateGameObject("Wanderer");
        object.GetTransform().SetPosition({random.Range(-halfSide, halfSide), 1, random.Range(-halfSide, halfSide)});
        const float angle = random.Range(0.0f, 6.2831853f);
        const float speed = random.Range(1.0f, 3.0f);
        herd.Add(object.GetTransform(), Vector3(std::cos(angle) * speed, 0, std::sin(angle) * speed));
        object.AddComponent<Rigidbody>().SetIsKinematic(true);
        const bool trigger = i % 4 == 0;
        AddShape(object, i, trigger ? 2.0f : 0.8f).SetIsTrigger(trigger);
    }
    PhysicsWorld& world = PhysicsSystem::For(runtime).World();
    for (int i = 0; i < 30; ++i) runtime.Frame();  // starts done, buffers at their steady size

    long long contacts = 0;
    const long long before = Bench::g_allocations.load();
    for (auto _ : state) {
        runtime.Frame();
        contacts += world.ContactCount();
    }
    const long long allocations = Bench::g_allocations.load() - before;
    state.counters["contacts"] = double(contacts) / double(state.iterations());
    state.counters["ns_per_collider"] = benchmark::Counter(
        double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

BENCHMARK(TriggerContactsOfMovingColliders)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
