#include "engine/nav/NavPathfinder.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavGrid.h"

namespace Engine {

namespace {

constexpr float DIAGONAL = 1.41421356f;
// The estimate is scaled up a hair: among the many equally short routes of an open grid the search
// then follows one instead of opening all of them, for a path at most 0.1% longer.
constexpr float TIE_BREAK = 1.001f;

// Routes up to this long (octile cells) over open ground skip the search, see FindPath.
constexpr float OPEN_ROUTE_CELLS = 600;

// Octile distance in cells: the exact cost of the best unobstructed eight-neighbour route.
float Octile(int x, int z, int goalX, int goalZ) {
    const float dx = float(std::abs(x - goalX)), dz = float(std::abs(z - goalZ));
    return std::max(dx, dz) + (DIAGONAL - 1.0f) * std::min(dx, dz);
}

float Estimate(int x, int z, int goalX, int goalZ) { return Octile(x, z, goalX, goalZ) * TIE_BREAK; }

}  // namespace

NavPathStatus NavPathfinder::FindPath(const NavGrid& grid, const Vector3& from, const Vector3& to,
                                      std::vector<Vector3>& corners) {
    corners.clear();
    _lastOpened = 0;
    if (grid.IsEmpty()) return NavPathStatus::None;
    const Vector3 start{from.x, grid.Height(), from.z};
    const Vector3 target{to.x, grid.Height(), to.z};

    int startCell = grid.CellAt(start);
    const bool startOff = !grid.IsWalkable(startCell);
    if (startOff) startCell = grid.NearestWalkable(start);
    if (startCell < 0) return NavPathStatus::None;
    const int region = grid.RegionOf(startCell);

    int goalCell = grid.CellAt(target);
    Vector3 end = target;
    NavPathStatus status = NavPathStatus::Complete;
    if (!grid.IsWalkable(goalCell) || grid.RegionOf(goalCell) != region) {
        goalCell = grid.NearestWalkable(target, region);
        end = grid.ClampToCell(target, goalCell);
        status = NavPathStatus::Partial;
    }
    // Open ground between the end cells: the search's cell path stays inside their bounding box,
    // and then every point of it is in sight of the start, so the string pulls straight to the end.
    // It stays inside because leaving the box costs at least 2 (sqrt 2 - 1) = 0.83 cells more than
    // the shortest route, and the search's route is at most TIE_BREAK times the shortest: 0.6 cells
    // more at most for routes up to OPEN_ROUTE_CELLS long.
    const int sx = grid.CellX(startCell), sz = grid.CellZ(startCell);
    const int gx = grid.CellX(goalCell), gz = grid.CellZ(goalCell);
    if (!startOff && Octile(sx, sz, gx, gz) <= OPEN_ROUTE_CELLS &&
        grid.BlockedIn(std::min(sx, gx), std::min(sz, gz), std::max(sx, gx), std::max(sz, gz)) == 0) {
        corners.push_back(end);
        return status;
    }
    if (!Search(grid, startCell, goalCell)) return NavPathStatus::None;

    // The points to pull the string through: the start, the way onto the ground if the start is off
    // it, the inner cells' centres, the end (which lies in the goal cell).
    _points.clear();
    _points.push_back(start);
    if (startOff) _points.push_back(grid.CellCenter(_cells.front()));
    for (size_t i = 1; i + 1 < _cells.size(); ++i) _points.push_back(grid.CellCenter(_cells[i]));
    _points.push_back(end);

    Vector3 anchor = _points[0];
    for (size_t i = 1; i + 1 < _points.size(); ++i) {
        if (grid.LineOfSight(anchor, _points[i + 1])) continue;
        corners.push_back(_points[i]);
        anchor = _points[i];
    }
    corners.push_back(end);
    return status;
}

bool NavPathfinder::Search(const NavGrid& grid, int start, int goal) {
    const size_t cells = size_t(grid.CellCount());
    if (_cost.size() != cells) {
        _cost.assign(cells, 0);
        _parent.assign(cells, -1);
        _seen.assign(cells, 0);
        _closed.assign(cells, 0);
        _stamp = 0;
    }
    if (++_stamp == 0) {
        std::fill(_seen.begin(), _seen.end(), 0u);
        std::fill(_closed.begin(), _closed.end(), 0u);
        _stamp = 1;
    }

    const int goalX = grid.CellX(goal), goalZ = grid.CellZ(goal);
    const int width = grid.Width();
    const auto later = [](const OpenEntry& a, const OpenEntry& b) { return a.estimate > b.estimate; };
    _open.clear();
    _cost[size_t(start)] = 0;
    _parent[size_t(start)] = -1;
    _seen[size_t(start)] = _stamp;
    _open.push_back({Estimate(grid.CellX(start), grid.CellZ(start), goalX, goalZ), start});
    bool found = false;
    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), later);
        const int cell = _open.back().cell;
        _open.pop_back();
        if (_closed[size_t(cell)] == _stamp) continue;  // a stale entry: reached more cheaply since
        _closed[size_t(cell)] = _stamp;
        ++_lastOpened;
        if (cell == goal) {
            found = true;
            break;
        }
        const float base = _cost[size_t(cell)];
        const int x = cell % width, z = cell / width;
        for (uint32_t moves = grid.Moves(cell); moves != 0; moves &= moves - 1) {
            const int k = __builtin_ctz(moves);
            const int nx = x + NavGrid::MOVE_X[k], nz = z + NavGrid::MOVE_Z[k];
            const int next = nz * width + nx;
            if (_closed[size_t(next)] == _stamp) continue;
            const float cost = base + (k >= 4 ? DIAGONAL : 1.0f);
            if (_seen[size_t(next)] == _stamp && cost >= _cost[size_t(next)]) continue;
            _seen[size_t(next)] = _stamp;
            _cost[size_t(next)] = cost;
            _parent[size_t(next)] = cell;
            _open.push_back({cost + Estimate(nx, nz, goalX, goalZ), next});
            std::push_heap(_open.begin(), _open.end(), later);
        }
    }
    _cells.clear();
    if (!found) return false;
    for (int cell = goal; cell >= 0; cell = _parent[size_t(cell)]) _cells.push_back(cell);
    std::reverse(_cells.begin(), _cells.end());
    return true;
}

}  // namespace Engine
