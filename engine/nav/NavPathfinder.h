#pragma once
// NavPathfinder: routes over a baked NavGrid. A* over the cells (eight neighbours, never cutting a
// blocked corner, octile distance as the estimate), then string pulling: the cell path is reduced to
// the corners where a straight line would leave walkable cells. Its buffers grow to the grid's size
// once and are reused, so a search allocates nothing after the first on a grid of that size.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class NavGrid;

enum class NavPathStatus : uint8_t {
    None,      // no path: nothing walkable to start from
    Complete,  // ends at the destination (projected to the ground)
    Partial,   // ends at the reachable point nearest to a destination off the ground or out of reach
};

class NavPathfinder {
public:
    // The path from `from` to `to` over grid, both taken at the grid's height. corners is cleared,
    // then gets the points to walk through in order, ending with the path's end (the start itself is
    // not in it). A start off the walkable cells first goes to the nearest walkable one. Cost:
    // constant when no cell between the start's and the end's is blocked (routes up to 600 cells),
    // else the cells A* opens (at most all of the start's region) plus one line test per cell of
    // the path.
    NavPathStatus FindPath(const NavGrid& grid, const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);

    // Cells the last search opened, 0 when the route needed none (benchmarks and tests read it).
    int LastOpenedCount() const { return _lastOpened; }

private:
    // A* from start to goal (both walkable, same region); fills _cells start to goal.
    bool Search(const NavGrid& grid, int start, int goal);

    struct OpenEntry {
        float estimate;  // cost so far plus the estimate to the goal
        int32_t cell;
    };

    std::vector<float> _cost;
    std::vector<int32_t> _parent;
    std::vector<uint32_t> _seen;    // == _stamp: _cost and _parent hold this search's values
    std::vector<uint32_t> _closed;  // == _stamp: expanded in this search
    uint32_t _stamp = 0;
    std::vector<OpenEntry> _open;   // binary heap, smallest estimate first
    std::vector<int32_t> _cells;    // the cell path, start first
    std::vector<Vector3> _points;   // the points string pulling works on
    int _lastOpened = 0;
};

}  // namespace Engine
