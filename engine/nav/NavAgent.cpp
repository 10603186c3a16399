/*
 * Turns a destination into a path and keeps the state an agent needs to walk it, while NavSystem,
 * a friend class, does the moving. SetDestination records the target and calls Plan, which has the
 * system fill _corners and then works out _tailLength, one entry per corner, for
 * RemainingDistance. OnCreate must fetch the system before OnEnable and OnDisable use it. DropPath
 * resets corners, lengths, index and status together, so they do not describe different paths.
 */
#include "engine/nav/NavAgent.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"

namespace Engine {

namespace {
// Negative and NaN settings read as 0.
float NonNegative(float value) { return value > 0 ? value : 0.0f; }

// A setting read from a scene file bypasses the setters: one below 0 is reported and read as 0.
void CheckNonNegative(const NavAgent& agent, const char* field, float& value) {
    // NaN fails this comparison too, so it also becomes 0.
    if (value >= 0) return;
    Log::Warning(agent.ToString() + ": " + field + " cannot be negative; it is read as 0");
    value = 0;
}
}  // namespace

void NavAgent::Describe(TypeBuilder<NavAgent>& type) {
    type.Field("_speed", &NavAgent::_speed)
        .Field("_angularSpeed", &NavAgent::_angularSpeed)
        .Field("_acceleration", &NavAgent::_acceleration)
        .NonNegativeField("_radius", &NavAgent::_radius);
}

bool NavAgent::SetDestination(const Vector3& destination) {
    const bool same = _hasDestination && destination == _destination;
    _destination = destination;
    _hasDestination = true;
    // The target is already stored, so a disabled agent still reports it through Destination.
    if (!IsActiveAndEnabled() || !_system) return false;
    if (same && _hasPath) {
        // Bake before comparing counts: a pending bake would otherwise leave a path over old
        // ground looking current.
        _system->BakeIfNeeded();
        if (_plannedBake == _system->BakeCount()) return true;
    }
    return Plan();
}

void NavAgent::SetSpeed(float speed) { _speed = NonNegative(speed); }
void NavAgent::SetAngularSpeed(float degreesPerSecond) { _angularSpeed = NonNegative(degreesPerSecond); }
void NavAgent::SetAcceleration(float acceleration) { _acceleration = NonNegative(acceleration); }
void NavAgent::SetRadius(float radius) { _radius = NonNegative(radius); }

float NavAgent::RemainingDistance() const {
    if (!_hasPath) return 0;
    const Vector3 p = GetTransform().Position();
    const Vector3& corner = _corners[_cornerIndex];
    // Straight line to the corner being walked to, plus the stored length beyond it; height is
    // ignored.
    return glm::length(Vector2(corner.x - p.x, corner.z - p.z)) + _tailLength[_cornerIndex];
}

void NavAgent::ResetPath() { DropPath(); }

bool NavAgent::Warp(const Vector3& position) {
    if (!_system) _system = &NavSystem::For(*this);
    Vector3 onGround;
    // Sampled first, so a failed warp leaves the path and velocity as they were.
    if (!_system->SamplePosition(position, onGround)) return false;
    DropPath();
    _velocity = Vector3(0);
    GetTransform().SetPosition(onGround);
    return true;
}

void NavAgent::OnCreate() {
    CheckNonNegative(*this, "_speed", _speed);
    CheckNonNegative(*this, "_angularSpeed", _angularSpeed);
    CheckNonNegative(*this, "_acceleration", _acceleration);
    CheckNonNegative(*this, "_radius", _radius);
    _system = &NavSystem::For(*this);
}

void NavAgent::OnEnable() { _system->AddAgent(*this); }

void NavAgent::OnDisable() {
    _system->RemoveAgent(*this);
    DropPath();
    _velocity = Vector3(0);
}

bool NavAgent::Plan() {
    // A bake plans every walking agent again: let it happen before this plan, not inside it.
    _system->BakeIfNeeded();
    DropPath();
    const Vector3 from = GetTransform().Position();
    _pathStatus = _system->CalculatePath(from, _destination, _corners);
    _plannedBake = _system->BakeCount();
    if (_pathStatus == NavPathStatus::None) {
        _corners.clear();
        // Once per agent until it finds ground again: game code may ask every leg of a walk.
        if (!_reportedNoGround)
            Log::Warning(ToString() + ": no walkable navigation ground to plan a path on; the agent stands still");
        _reportedNoGround = true;
        return false;
    }
    _reportedNoGround = false;
    _tailLength.resize(_corners.size());
    float tail = 0;
    // Runs backwards so each corner gets the sum of the segments after it: XZ corners (0,0),
    // (3,0), (3,4) get 7, 4 and 0.
    for (size_t i = _corners.size(); i-- > 0;) {
        _tailLength[i] = tail;
        if (i > 0) tail += glm::length(Vector2(_corners[i].x - _corners[i - 1].x, _corners[i].z - _corners[i - 1].z));
    }
    _cornerIndex = 0;
    _hasPath = true;
    return true;
}

// Leaves _destination and _velocity alone; Warp and OnDisable zero the velocity themselves.
void NavAgent::DropPath() {
    _corners.clear();
    _tailLength.clear();
    _cornerIndex = 0;
    _hasPath = false;
    _pathStatus = NavPathStatus::None;
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::NavAgent);
