#pragma once
// NavSystem: the runtime's navigation service (Runtime::GetSystem<NavSystem>(), created by the
// first NavSurface, NavObstacle or NavAgent). It keeps the enabled surfaces, obstacles and agents,
// bakes the ground when asked after a change, and moves the agents in FrameStep::Navigation.
//
// One step: bake if something changed (agents with a destination plan again), then for every
// enabled agent in the order they were enabled: where it wants to go (toward its next corner,
// braking for the end), a step aside from agents it would run into, acceleration and the speed
// limit, the move (sliding along blocked cells, never onto one), then overlapping agents are pushed
// apart and every object is placed and turned. No allocation once the lists have grown.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavPathfinder.h"

namespace Engine {

class Component;
class NavAgent;
class NavObstacle;
class NavSurface;
class Runtime;

class NavSystem final : public System {
public:
    // Steps in FrameStep::Navigation of runtime.
    explicit NavSystem(Runtime& runtime);
    // The system of the runtime that runs component's scene.
    static NavSystem& For(const Component& component);

    void Step(FrameStep step) override;

    // Bakes now if a surface or obstacle was enabled, disabled or changed since the last bake.
    void BakeIfNeeded();
    // The ground, baked first if needed.
    const NavGrid& Grid();
    // True when the baked ground has a walkable cell.
    bool HasGround() { return !Grid().IsEmpty(); }
    // The walkable point nearest to point, at the ground's height; false without ground.
    bool SamplePosition(const Vector3& point, Vector3& onGround);
    // A path over the ground, as an agent would plan it (see NavPathfinder::FindPath).
    NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    // Cells the last path search opened (benchmarks read it).
    int LastPathOpenedCells() const { return _pathfinder.LastOpenedCount(); }
    // Counts bakes; a path planned on an older one is planned again.
    uint32_t BakeCount() const { return _bakeCount; }
    // The agents enabled now, in the order they were enabled.
    const std::vector<NavAgent*>& Agents() const { return _agents; }

    // Registration, by the components themselves in OnEnable / OnDisable.
    void AddSurface(NavSurface& surface);
    void RemoveSurface(NavSurface& surface);
    void AddObstacle(NavObstacle& obstacle);
    void RemoveObstacle(NavObstacle& obstacle);
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    // The ground is baked again before its next use.
    void MarkDirty() { _dirty = true; }

private:
    friend class NavAgent;

    // One agent's state during a step, kept together so the neighbour loops read contiguous memory.
    struct StepAgent {
        Vector3 position{0};
        Vector3 velocity{0};  // of the last step until the agent has moved
        Vector3 desired{0};   // where it wants to go, world units per second
        float radius = 0;
        bool yields = false;  // walking: it gives way; standing agents are pushed by no one
    };

    void Bake();
    void MoveAgents(float deltaTime);
    Vector3 PreferredVelocity(const NavAgent& agent, const Vector3& position) const;
    // The preferred velocity of _step[self] turned aside from the agents it would run into.
    Vector3 Avoidance(size_t self) const;
    void Integrate(NavAgent& agent, StepAgent& s, float deltaTime);
    void Separate();
    void FillBuckets();
    // Calls visit(index) for every agent in the buckets within range of position (a superset).
    template <class F>
    void ForNeighbours(const Vector3& position, float range, F&& visit) const;
    // The move from `from` by delta that stays on walkable cells (sliding along X or Z if need be).
    Vector3 StayOnGround(const Vector3& from, const Vector3& delta) const;
    void Place(NavAgent& agent, const StepAgent& s, float deltaTime);

    Runtime* _runtime;
    std::vector<NavSurface*> _surfaces;
    std::vector<NavObstacle*> _obstacles;
    std::vector<NavAgent*> _agents;
    std::vector<NavRect> _rects;             // of the surfaces baked, in their order
    std::vector<NavSurface*> _bakedSurfaces;
    std::vector<NavBox> _boxes;
    NavGrid _grid;
    NavPathfinder _pathfinder;
    std::vector<StepAgent> _step;  // parallel to _agents during a step
    float _maxRadius = 0;
    float _maxSpeed = 0;
    Vector2 _bucketOrigin{0};
    int _bucketsX = 1, _bucketsZ = 1;  // over the whole ground
    // The buckets kept: the window of the ground's buckets that holds agents, from (x0, z0).
    int _windowX0 = 0, _windowZ0 = 0, _windowX = 1, _windowZ = 1;
    std::vector<int32_t> _bucketStart;  // first item of each bucket of the window, one past the last at the end
    std::vector<int32_t> _bucketFill;
    std::vector<int32_t> _bucketOf;   // per agent: its bucket column, then its bucket in the window
    std::vector<int32_t> _bucketRow;  // per agent: its bucket row
    std::vector<int32_t> _bucketItems;  // agent indices, bucket by bucket
    uint32_t _bakeCount = 0;
    bool _dirty = true;
};

}  // namespace Engine
