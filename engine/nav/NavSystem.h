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

    void Bake();
    void MoveAgents(float deltaTime);
    // Where agent wants to go this step, before avoidance.
    Vector3 PreferredVelocity(NavAgent& agent) const;
    Vector3 Avoidance(const NavAgent& agent, size_t self, const Vector3& preferred) const;
    void Integrate(NavAgent& agent, float deltaTime);
    void Separate();
    // The move from `from` by delta that stays on walkable cells (sliding along X or Z if need be).
    Vector3 StayOnGround(const Vector3& from, const Vector3& delta) const;
    void Place(NavAgent& agent, float deltaTime);

    Runtime* _runtime;
    std::vector<NavSurface*> _surfaces;
    std::vector<NavObstacle*> _obstacles;
    std::vector<NavAgent*> _agents;
    std::vector<NavRect> _rects;             // of the surfaces baked, in their order
    std::vector<NavSurface*> _bakedSurfaces;
    std::vector<NavBox> _boxes;
    NavGrid _grid;
    NavPathfinder _pathfinder;
    uint32_t _bakeCount = 0;
    bool _dirty = true;
};

}  // namespace Engine
