#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace Engine {

namespace {

// Surfaces whose heights differ by less than this join.
constexpr float HEIGHT_TOLERANCE = 0.01f;
// An agent looks this many seconds ahead (at the closing speed) for agents to step aside from.
constexpr float AVOID_TIME = 0.5f;
// Extra room kept when stepping aside, world units.
constexpr float AVOID_MARGIN = 0.1f;
// Overlaps are pushed apart in this many passes (each pass settles most of what the last left).
constexpr int SEPARATION_PASSES = 2;
// Side of the square buckets agents are sorted into to find their neighbours, world units.
constexpr float BUCKET_SIZE = 2.0f;
// Slower than this, world units per second, an agent does not turn.
constexpr float TURN_MIN_SPEED = 0.01f;

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
float FlatLength(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

template <class T>
void EraseOnce(std::vector<T*>& list, T* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

}  // namespace

NavSystem::NavSystem(Runtime& runtime) : _runtime(&runtime) { runtime.AddStep(FrameStep::Navigation, this); }

NavSystem& NavSystem::For(const Component& component) {
    return component.GetGameObject().GetScene().GetRuntime().GetSystem<NavSystem>();
}

void NavSystem::Step(FrameStep step) {
    if (step != FrameStep::Navigation) return;
    BakeIfNeeded();
    const float deltaTime = _runtime->DeltaTime();
    if (_agents.empty() || _grid.IsEmpty() || !(deltaTime > 0)) return;
    MoveAgents(deltaTime);
}

void NavSystem::BakeIfNeeded() {
    if (_dirty) Bake();
}

const NavGrid& NavSystem::Grid() {
    BakeIfNeeded();
    return _grid;
}

bool NavSystem::SamplePosition(const Vector3& point, Vector3& onGround) {
    const NavGrid& grid = Grid();
    const int cell = grid.CellAt(point);
    if (grid.IsWalkable(cell)) {
        onGround = {point.x, grid.Height(), point.z};
        return true;
    }
    const int nearest = grid.NearestWalkable(point);
    if (nearest < 0) return false;
    onGround = grid.ClampToCell(point, nearest);
    return true;
}

NavPathStatus NavSystem::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
    return _pathfinder.FindPath(Grid(), from, to, corners);
}

void NavSystem::AddSurface(NavSurface& surface) {
    _surfaces.push_back(&surface);
    _dirty = true;
}

void NavSystem::RemoveSurface(NavSurface& surface) {
    EraseOnce(_surfaces, &surface);
    _dirty = true;
}

void NavSystem::AddObstacle(NavObstacle& obstacle) {
    _obstacles.push_back(&obstacle);
    _dirty = true;
}

void NavSystem::RemoveObstacle(NavObstacle& obstacle) {
    EraseOnce(_obstacles, &obstacle);
    _dirty = true;
}

void NavSystem::AddAgent(NavAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
}

void NavSystem::RemoveAgent(NavAgent& agent) { EraseOnce(_agents, &agent); }

void NavSystem::Bake() {
    _dirty = false;
    ++_bakeCount;
    _rects.clear();
    _boxes.clear();
    _bakedSurfaces.clear();

    // The first usable surface sets the height and the bake settings; the others join it or are left out.
    const NavSurface* first = nullptr;
    float height = 0;
    for (NavSurface* surface : _surfaces) {
        surface->_walkableCells = -1;
        const NavRect rect = surface->WorldRect();
        if (!(surface->_cellSize > 0) || !std::isfinite(surface->_cellSize)) {
            Log::Error(surface->ToString() + ": cell size " + Number(surface->_cellSize) +
                       " must be above 0; the surface is left out of the navigation ground");
            continue;
        }
        if (!(rect.halfSize.x > 0 && rect.halfSize.y > 0) || !IsFinite(rect.center) ||
            !std::isfinite(rect.halfSize.x) || !std::isfinite(rect.halfSize.y)) {
            surface->_walkableCells = 0;
            Log::Error(surface->ToString() + ": no walkable cell, its size is " + Number(rect.halfSize.x * 2) + " x " +
                       Number(rect.halfSize.y * 2) + "; agents cannot walk on it");
            continue;
        }
        if (!first) {
            first = surface;
            height = rect.center.y;
        } else if (std::abs(rect.center.y - height) > HEIGHT_TOLERANCE) {
            Log::Error(surface->ToString() + ": lies at height " + Number(rect.center.y) +
                       " but the navigation ground is at height " + Number(height) + " (set by " + first->ToString() +
                       "); surfaces join only at one height, so this one is left out");
            continue;
        } else if (surface->_cellSize != first->_cellSize || surface->_agentRadius != first->_agentRadius ||
                   surface->_agentHeight != first->_agentHeight) {
            Log::Warning(surface->ToString() + ": its cell size and agent radius and height differ from those of " +
                         first->ToString() + ", which the joined ground is baked with");
        }
        _rects.push_back(rect);
        _bakedSurfaces.push_back(surface);
    }

    for (NavObstacle* obstacle : _obstacles) {
        const NavBox box = obstacle->WorldBox();
        if (!IsFinite(box.center) || !IsFinite(box.halfSize)) {
            Log::Warning(obstacle->ToString() + ": its box is not a finite size or place; it is left out");
            continue;
        }
        _boxes.push_back(box);
    }

    bool baked = first != nullptr;
    if (!first) {
        _grid.Clear();
    } else if (!_grid.Bake(_rects, _boxes, height, first->_cellSize, std::max(0.0f, first->_agentRadius),
                           std::max(0.0f, first->_agentHeight))) {
        Log::Error(first->ToString() + ": the navigation ground would need more than " +
                   std::to_string(NavGrid::MAX_CELLS) + " cells at cell size " + Number(first->_cellSize) +
                   "; make the cells larger or the surfaces smaller. Agents have no ground to walk on");
        baked = false;
    }

    for (size_t i = 0; baked && i < _bakedSurfaces.size(); ++i) {
        NavSurface* surface = _bakedSurfaces[i];
        const int count = _grid.WalkableCountIn(_rects[i]);
        surface->_walkableCells = count;
        if (count == 0)
            Log::Error(surface->ToString() + ": no walkable cell (obstacles cover it, or it is narrower than its cells); "
                       "agents cannot walk on it");
    }

    _bakedSurfaces.clear();  // kept for no longer than the bake: a surface may go before the next

    // Paths planned on the old ground may cross what is blocked now.
    for (NavAgent* agent : _agents)
        if (agent->_hasPath || (agent->_hasDestination && agent->_reportedNoGround)) agent->Plan();
}

void NavSystem::MoveAgents(float deltaTime) {
    const float height = _grid.Height();
    _step.resize(_agents.size());
    _maxRadius = 0;
    _maxSpeed = 0;
    for (size_t i = 0; i < _agents.size(); ++i) {
        NavAgent& agent = *_agents[i];
        StepAgent& s = _step[i];
        s.position = agent.GetTransform().Position();
        s.position.y = height;
        s.velocity = agent._velocity;
        s.radius = agent._radius;
        s.yields = agent._hasPath && !agent._stopped && agent._speed > 0;
        s.desired = PreferredVelocity(agent, s.position);
        _maxRadius = std::max(_maxRadius, s.radius);
        _maxSpeed = std::max(_maxSpeed, FlatLength(s.velocity));
    }
    // Only walking agents step aside or are pushed apart: a crowd that all stands skips both.
    const auto anyWalking = [this] {
        return std::any_of(_step.begin(), _step.end(), [](const StepAgent& s) { return s.yields; });
    };
    // Everyone decides from where everyone stood at the start of the step, so the order of the list
    // does not favour anyone.
    if (anyWalking()) {
        FillBuckets();
        for (size_t i = 0; i < _step.size(); ++i)
            if (_step[i].yields) _step[i].desired = Avoidance(i);
    }
    for (size_t i = 0; i < _step.size(); ++i) Integrate(*_agents[i], _step[i], deltaTime);
    if (anyWalking()) {
        FillBuckets();
        Separate();
    }
    for (size_t i = 0; i < _step.size(); ++i) Place(*_agents[i], _step[i], deltaTime);
}

Vector3 NavSystem::PreferredVelocity(const NavAgent& agent, const Vector3& position) const {
    if (!agent._hasPath || agent._stopped || agent._speed <= 0) return Vector3(0);
    const Vector3 toCorner = Flat(agent._corners[agent._cornerIndex] - position);
    const float distance = FlatLength(toCorner);
    if (distance < 1e-6f) return Vector3(0);
    // Brake so that the agent comes to a stand exactly on the path's end.
    const float remaining = distance + agent._tailLength[agent._cornerIndex];
    const float speed = std::min(agent._speed, std::sqrt(2.0f * agent._acceleration * remaining));
    return toCorner * (speed / distance);
}

void NavSystem::FillBuckets() {
    // Counting sort of the agents into square buckets over the ground, in list order within each.
    // Only the window of buckets the agents are in is kept: a crowd on a long street costs its
    // own extent, not the street's.
    const Vector3 corner = _grid.CellCenter(0) - Vector3(_grid.CellSize() * 0.5f, 0, _grid.CellSize() * 0.5f);
    _bucketOrigin = {corner.x, corner.z};
    _bucketsX = std::max(1, int(std::ceil(float(_grid.Width()) * _grid.CellSize() / BUCKET_SIZE)));
    _bucketsZ = std::max(1, int(std::ceil(float(_grid.Depth()) * _grid.CellSize() / BUCKET_SIZE)));
    _bucketOf.resize(_step.size());
    _bucketRow.resize(_step.size());
    int x0 = _bucketsX, z0 = _bucketsZ, x1 = -1, z1 = -1;
    for (size_t i = 0; i < _step.size(); ++i) {
        const int bx = std::clamp(int((_step[i].position.x - _bucketOrigin.x) / BUCKET_SIZE), 0, _bucketsX - 1);
        const int bz = std::clamp(int((_step[i].position.z - _bucketOrigin.y) / BUCKET_SIZE), 0, _bucketsZ - 1);
        _bucketOf[i] = bx;
        _bucketRow[i] = bz;
        x0 = std::min(x0, bx);
        x1 = std::max(x1, bx);
        z0 = std::min(z0, bz);
        z1 = std::max(z1, bz);
    }
    if (x1 < 0) x0 = z0 = x1 = z1 = 0;
    _windowX0 = x0;
    _windowZ0 = z0;
    _windowX = x1 - x0 + 1;
    _windowZ = z1 - z0 + 1;
    _bucketStart.assign(size_t(_windowX * _windowZ + 1), 0);
    for (size_t i = 0; i < _step.size(); ++i) {
        _bucketOf[i] = (_bucketRow[i] - z0) * _windowX + (_bucketOf[i] - x0);
        ++_bucketStart[size_t(_bucketOf[i]) + 1];
    }
    for (size_t b = 1; b < _bucketStart.size(); ++b) _bucketStart[b] += _bucketStart[b - 1];
    _bucketItems.resize(_step.size());
    _bucketFill.assign(_bucketStart.begin(), _bucketStart.end() - 1);
    for (size_t i = 0; i < _step.size(); ++i) _bucketItems[size_t(_bucketFill[size_t(_bucketOf[i])]++)] = int32_t(i);
}

template <class F>
void NavSystem::ForNeighbours(const Vector3& position, float range, F&& visit) const {
    // Clamped to the ground first, as the agents were, then to the window.
    const int x0 = std::max(std::clamp(int((position.x - range - _bucketOrigin.x) / BUCKET_SIZE), 0, _bucketsX - 1), _windowX0);
    const int x1 = std::min(std::clamp(int((position.x + range - _bucketOrigin.x) / BUCKET_SIZE), 0, _bucketsX - 1), _windowX0 + _windowX - 1);
    const int z0 = std::max(std::clamp(int((position.z - range - _bucketOrigin.y) / BUCKET_SIZE), 0, _bucketsZ - 1), _windowZ0);
    const int z1 = std::min(std::clamp(int((position.z + range - _bucketOrigin.y) / BUCKET_SIZE), 0, _bucketsZ - 1), _windowZ0 + _windowZ - 1);
    if (x0 > x1) return;  // wholly beside the window
    // The buckets of one window row lie one after another, so a row's items are one run.
    for (int bz = z0; bz <= z1; ++bz) {
        const size_t first = size_t((bz - _windowZ0) * _windowX + (x0 - _windowX0));
        const size_t last = first + size_t(x1 - x0);
        for (int32_t k = _bucketStart[first], end = _bucketStart[last + 1]; k < end; ++k)
            visit(size_t(_bucketItems[size_t(k)]));
    }
}

Vector3 NavSystem::Avoidance(size_t self) const {
    const StepAgent& agent = _step[self];
    const Vector3 preferred = agent.desired;
    const float speed = FlatLength(preferred);
    if (speed < 1e-6f) return preferred;
    Vector3 aside(0);
    const float range = agent.radius + _maxRadius + AVOID_MARGIN + (speed + _maxSpeed) * AVOID_TIME;
    ForNeighbours(agent.position, range, [&](size_t j) {
        if (j == self) return;
        const StepAgent& other = _step[j];
        const Vector3 offset = Flat(other.position - agent.position);
        const Vector3 closing = preferred - other.velocity;
        // Cheap rejections first: most neighbours are out of reach or not being closed in on.
        if (glm::dot(offset, closing) <= 0 || glm::dot(offset, offset) > range * range) return;
        const float closingSpeed = FlatLength(closing);
        if (closingSpeed < 1e-4f) return;
        const Vector3 along = closing / closingSpeed;
        const Vector3 right{along.z, 0, -along.x};
        const float ahead = glm::dot(offset, along);
        const float reach = agent.radius + other.radius + AVOID_MARGIN;
        const float lookAhead = reach + closingSpeed * AVOID_TIME;
        if (ahead > lookAhead) return;
        const float lateral = glm::dot(offset, right);
        const float overlap = reach - std::abs(lateral);
        if (overlap <= 0) return;
        // Away from the side the other is on; dead ahead, both step to their right and pass.
        const float side = lateral > 1e-4f ? -1.0f : 1.0f;
        aside += right * (side * (overlap / reach) * (1.0f - ahead / lookAhead));
    });
    if (aside == Vector3(0)) return preferred;
    const Vector3 steered = preferred / speed + aside * 2.0f;
    const float length = FlatLength(steered);
    return length > 1e-6f ? steered * (speed / length) : preferred;
}

void NavSystem::Integrate(NavAgent& agent, StepAgent& s, float deltaTime) {
    Vector3 velocity = s.velocity;
    Vector3 change = s.desired - velocity;
    const float maxChange = agent._acceleration * deltaTime;
    const float changeLength = FlatLength(change);
    if (changeLength > maxChange) change *= maxChange / changeLength;
    velocity = Flat(velocity + change);
    const float speed = FlatLength(velocity);
    if (speed > agent._speed) velocity *= agent._speed / speed;

    const Vector3 from = s.position;
    const Vector3 step = velocity * deltaTime;
    const float stepLength = FlatLength(step);
    Vector3 to;
    bool arrived = false;
    if (agent._hasPath && !agent._stopped) {
        const Vector3 corner{agent._corners[agent._cornerIndex].x, from.y, agent._corners[agent._cornerIndex].z};
        const float toCorner = FlatLength(corner - from);
        if (stepLength >= toCorner - 1e-4f && (stepLength > 0 || toCorner < 1e-4f)) {
            to = corner;
            if (agent._cornerIndex + 1 < agent._corners.size()) ++agent._cornerIndex;
            else arrived = true;
        } else {
            to = StayOnGround(from, step);
        }
    } else {
        to = StayOnGround(from, step);
    }

    if (arrived) {
        agent._hasPath = false;
        agent._corners.clear();
        agent._tailLength.clear();
        agent._cornerIndex = 0;
        s.velocity = Vector3(0);
        s.yields = false;
    } else {
        // What the agent really moved (sliding along a blocked cell takes part of it away).
        s.velocity = Flat(to - from) / deltaTime;
        const float moved = FlatLength(s.velocity);
        if (moved > agent._speed && moved > 0) s.velocity *= agent._speed / moved;
    }
    s.position = to;
}

void NavSystem::Separate() {
    // Agents move by at most a radius per push, so neighbours found from the bucketed positions stay
    // the right ones over both passes.
    const float range = 3.0f * _maxRadius + 1e-3f;
    for (int pass = 0; pass < SEPARATION_PASSES; ++pass) {
        for (size_t i = 0; i < _step.size(); ++i) {
            ForNeighbours(_step[i].position, range, [&](size_t j) {
                if (j <= i) return;
                StepAgent& a = _step[i];
                StepAgent& b = _step[j];
                if (!a.yields && !b.yields) return;
                const Vector3 offset = Flat(b.position - a.position);
                const float minDistance = a.radius + b.radius;
                const float distance2 = glm::dot(offset, offset);
                if (distance2 >= minDistance * minDistance) return;
                const float distance = std::sqrt(distance2);
                // Two agents on one spot part along X: any fixed choice keeps runs repeatable.
                const Vector3 normal = distance > 1e-6f ? offset / distance : Vector3(1, 0, 0);
                const float overlap = minDistance - distance;
                // Whoever is walking gives way; a standing agent is pushed by no one.
                const float shareA = a.yields ? (b.yields ? 0.5f : 1.0f) : 0.0f;
                const float shareB = 1.0f - shareA;
                if (shareA > 0) a.position = StayOnGround(a.position, normal * (-overlap * shareA));
                if (shareB > 0) b.position = StayOnGround(b.position, normal * (overlap * shareB));
            });
        }
    }
}

Vector3 NavSystem::StayOnGround(const Vector3& from, const Vector3& delta) const {
    const Vector3 to = from + delta;
    // An agent off the walkable cells (placed there, or on ground baked anew) may walk back onto them.
    if (_grid.IsWalkableAt(to) || !_grid.IsWalkableAt(from)) return to;
    const Vector3 alongX{from.x + delta.x, from.y, from.z};
    if (delta.x != 0 && _grid.IsWalkableAt(alongX)) return alongX;
    const Vector3 alongZ{from.x, from.y, from.z + delta.z};
    if (delta.z != 0 && _grid.IsWalkableAt(alongZ)) return alongZ;
    return from;
}

void NavSystem::Place(NavAgent& agent, const StepAgent& s, float deltaTime) {
    agent._velocity = s.velocity;
    Transform& transform = agent.GetTransform();
    if (transform.Position() != s.position) transform.SetPosition(s.position);
    if (FlatLength(s.velocity) < TURN_MIN_SPEED || agent._angularSpeed <= 0) return;
    const Quaternion facing = Math::LookRotation(Flat(s.velocity));
    transform.SetRotation(Math::RotateTowards(transform.Rotation(), facing, agent._angularSpeed * deltaTime));
}

}  // namespace Engine
