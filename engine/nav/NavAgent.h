#pragma once
// NavAgent: moves its object over the navigation ground. Game code enables it, sets a destination
// and a speed, and reads the distance itself; disabling it stops the character where it is.
//
// - SetDestination plans a path at once (A* over the baked grid, then string pulling); the path is
//   kept until the destination changes, the agent is disabled, or the ground is baked again (then
//   it is planned again from where the agent stands). Setting the same destination again keeps the
//   path. A destination off the ground or out of reach gives a path to the nearest reachable point,
//   where the agent stops; a destination above or below the ground is taken at the ground's height.
// - Each frame, in FrameStep::Navigation, an enabled agent with a path speeds up at its
//   acceleration to its speed, brakes so that it stops on the path's end, turns its object toward
//   where it walks at its angular speed, steps aside from agents ahead of it and never overlaps
//   another enabled agent, and stands at the ground's height. It never steps onto a blocked cell.
// - Disabled, it does nothing and keeps nothing: no velocity, no path (its last destination still
//   reads back). Enabling it again moves nothing until a destination is set.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavPathfinder.h"

namespace Engine {

class NavSystem;
template <class T>
class TypeBuilder;

class NavAgent : public Component {
public:
    // Scene fields: _speed, _angularSpeed, _acceleration, _radius (a negative value in a file is
    // reported and read as 0).
    static void Describe(TypeBuilder<NavAgent>& type);

    // Plans a path from where the agent stands to destination. True when the agent now has a path
    // to follow (also a partial one); false when it is disabled (the destination is only recorded)
    // or there is no walkable ground.
    bool SetDestination(const Vector3& destination);
    // The last destination set, as given (the origin before any).
    const Vector3& Destination() const { return _destination; }

    // Top speed, world units per second, never negative. Default 3.5. 0 holds the agent where it is.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    // How fast the object turns toward where it walks, degrees per second, never negative. Default 120.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    // Speeding up and braking, world units per second squared, never negative. Default 8.
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // Radius other agents keep from this one's centre, world units, never negative. Default 0.4.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    // Velocity of the last step, world units per second (horizontal); zero when disabled or standing.
    Vector3 Velocity() const { return _velocity; }
    // True while there is a path whose end has not been reached.
    bool HasPath() const { return _hasPath; }
    // Whether the last path ends at the destination or at the nearest reachable point.
    NavPathStatus PathStatus() const { return _pathStatus; }
    // The points the current path walks through, its end last (empty without a path).
    const std::vector<Vector3>& PathCorners() const { return _corners; }
    // Distance left along the path, world units; 0 without a path.
    float RemainingDistance() const;
    // While stopped the agent brakes to a stand and holds, keeping its path. Default false.
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped) { _stopped = stopped; }
    // Drops the path; the agent brakes to a stand where it is.
    void ResetPath();
    // Moves the object to the ground point nearest to position, dropping the path. False when there
    // is no walkable ground (the object is not moved).
    bool Warp(const Vector3& position);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;

    // Plans from the object's position to _destination (the system calls it after a bake).
    bool Plan();
    void DropPath();
    // The end of the current path.
    const Vector3& PathEnd() const { return _corners.back(); }

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _radius = 0.4f;

    Vector3 _destination{0};
    bool _hasDestination = false;
    bool _hasPath = false;
    bool _stopped = false;
    bool _reportedNoGround = false;
    NavPathStatus _pathStatus = NavPathStatus::None;
    std::vector<Vector3> _corners;
    std::vector<float> _tailLength;  // path length from each corner to the end
    size_t _cornerIndex = 0;
    Vector3 _velocity{0};
    uint32_t _plannedBake = 0;  // the bake the path was planned on
    NavSystem* _system = nullptr;
};

}  // namespace Engine
