#pragma once
// SpatialGrid: the broad phase. A uniform grid of cubic cells, kept in a hash table of the cells
// that hold items. Build brings it up to date with the items' bounds incrementally: an item whose
// cells did not change stays where it is (its bounds are read fresh from the caller's vector), and
// one that crossed into other cells leaves only the cells it left and joins only the cells it
// entered. Each cell lists its items in index order, so the order of a query's visits depends on
// where the items are, never on how they got there. Box queries look only at the cells the box covers, rays walk the cells they
// cross, nearest first, and the pair search looks only at items sharing a cell, so none tests
// every item. An item covering more than MAX_CELLS_PER_ITEM cells (a floor, a large area) is kept
// aside and offered to every query. Allocates only while growing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"

namespace Engine {

class SpatialGrid {
public:
    static constexpr int MAX_CELLS_PER_ITEM = 128;
    // A query box covering more cells than this looks at every item instead.
    static constexpr int MAX_CELLS_PER_QUERY = 2048;

    // cellSize: side of a cell in world units (> 0).
    explicit SpatialGrid(float cellSize) { SetCellSize(cellSize); }

    float CellSize() const { return _cellSize; }
    // Takes effect at the next Build (where every item moves to its cells of the new size).
    void SetCellSize(float cellSize);

    // Brings the grid up to date with bounds (item i = bounds[i]); bounds must stay where it is
    // until the next Build, and the grid reads its values at each query. Items are indices: when
    // the item at an index is another one than at the last Build, only its cells matter.
    void Build(const std::vector<Geometry::Aabb>& bounds);

    // Calls visit(int item) once for every item whose bounds overlap box: the large items first,
    // then the cells' items, cell by cell (x, then y, then z), each cell's in index order.
    template <class F>
    void Query(const Geometry::Aabb& box, F&& visit);

    // Calls visit(int lower, int higher) once for every pair of items whose bounds overlap and of
    // which at least one is wanted (wanted(int item)), in no particular order.
    template <class Wanted, class F>
    void ForEachPair(Wanted&& wanted, F&& visit);

    // Calls visit(int item) once for every item in the cells the ray crosses between 0 and
    // maxDistance, nearest cells first, plus every large item. Stops once the next cell begins
    // beyond stopAt, which the caller lowers as it finds hits (a hit is never beyond its cell).
    template <class F>
    void Traverse(const Ray& ray, float maxDistance, const float& stopAt, F&& visit);

    int ItemCount() const { return int(_ranges.size()); }
    int LargeItemCount() const { return int(_large.size()); }

private:
    struct CellRange {
        int x0 = 0, y0 = 0, z0 = 0, x1 = -1, y1 = -1, z1 = -1;
        // Whether it covers at most limit cells (it covers at least one).
        bool FitsIn(int limit) const {
            const long long dx = (long long)x1 - x0 + 1, dy = (long long)y1 - y0 + 1, dz = (long long)z1 - z0 + 1;
            return dx <= limit && dy <= limit && dz <= limit && dx * dy * dz <= limit;
        }
        bool Contains(int x, int y, int z) const {
            return x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= z0 && z <= z1;
        }
        bool operator==(const CellRange&) const = default;
    };

    // A cell holding items: its coordinates, its items' entries, and the next cell of its hash chain
    // (or of the free list).
    struct Cell {
        int x = 0, y = 0, z = 0;
        int first = -1;  // entry
        int next = -1;   // cell
        int count = 0;   // entries; 0 when free
    };
    struct Entry {
        int item = 0;
        int next = -1;  // the cell's next entry, of a higher item; or the next free entry
    };

    int CellCoordinate(float v) const {
        const float c = v * _inverseCellSize;
        // Far-off or broken values clamp rather than overflow; the bounds test still decides.
        if (!(c > -1e9f)) return -1000000000;
        if (c > 1e9f) return 1000000000;
        const int truncated = int(c);
        return truncated - (c < float(truncated) ? 1 : 0);  // floor, without a library call
    }
    bool CellsOf(const Geometry::Aabb& box, CellRange& range) const {
        const Vector3 extent = box.max - box.min;
        // NaN fails every comparison: such an item is treated as large and only its bounds test runs.
        if (!(extent.x >= 0.0f && extent.y >= 0.0f && extent.z >= 0.0f)) return false;
        range.x0 = CellCoordinate(box.min.x);
        range.y0 = CellCoordinate(box.min.y);
        range.z0 = CellCoordinate(box.min.z);
        range.x1 = CellCoordinate(box.max.x);
        range.y1 = CellCoordinate(box.max.y);
        range.z1 = CellCoordinate(box.max.z);
        return true;
    }
    uint32_t HashOf(int x, int y, int z) const {
        const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ (uint32_t(z) * 83492791u);
        return h & _mask;
    }
    // The cell at (x, y, z), or -1 when it holds no item.
    int FindCell(int x, int y, int z) const {
        for (int c = _heads[HashOf(x, y, z)]; c >= 0; c = _cells[size_t(c)].next) {
            const Cell& cell = _cells[size_t(c)];
            if (cell.x == x && cell.y == y && cell.z == z) return c;
        }
        return -1;
    }
    bool IsLarge(int item) const { return _ranges[size_t(item)].x1 < _ranges[size_t(item)].x0; }
    // Takes item out of the cells of from that to lacks, and into those of to that from lacks.
    void Move(int item, const CellRange& from, const CellRange& to);
    void Insert(int x, int y, int z, int item);
    void Erase(int x, int y, int z, int item);
    // Doubles the hash table (every chain anew) while the cells fill more than half of it.
    void GrowTable();
    void FindExtent();
    // A fresh stamp: items marked with it have been offered in this query already.
    uint32_t NextStamp();
    // Offers every item of the cell that passes accept(item) and has not been offered yet.
    template <class Accept, class F>
    void VisitCell(int x, int y, int z, uint32_t stamp, Accept& accept, F& visit);

    float _cellSize = 1.0f;
    float _inverseCellSize = 1.0f;
    const std::vector<Geometry::Aabb>* _bounds = nullptr;
    std::vector<CellRange> _ranges;  // per item; empty for large items
    std::vector<int> _heads = std::vector<int>(64, -1);  // hash table: first cell of each chain
    std::vector<Cell> _cells;
    std::vector<Entry> _entries;
    int _freeCell = -1, _freeEntry = -1;
    int _liveCells = 0;
    uint32_t _mask = 63;
    std::vector<int> _large;  // in index order
    std::vector<uint32_t> _stamps;
    uint32_t _stamp = 0;
    // Of the items in cells; found by the first query after a Build, as the pair search needs none.
    bool _extentStale = false;
    bool _hasExtent = false;
    Geometry::Aabb _extent;
    CellRange _extentCells;
};

template <class Accept, class F>
void SpatialGrid::VisitCell(int x, int y, int z, uint32_t stamp, Accept& accept, F& visit) {
    const int c = FindCell(x, y, z);
    if (c < 0) return;
    for (int e = _cells[size_t(c)].first; e >= 0; e = _entries[size_t(e)].next) {
        const int item = _entries[size_t(e)].item;
        if (!accept(item)) continue;
        if (_stamps[size_t(item)] == stamp) continue;
        _stamps[size_t(item)] = stamp;
        visit(item);
    }
}

template <class Wanted, class F>
void SpatialGrid::ForEachPair(Wanted&& wanted, F&& visit) {
    if (!_bounds) return;
    const std::vector<Geometry::Aabb>& bounds = *_bounds;
    for (const Cell& cell : _cells) {
        if (cell.count < 2) continue;
        for (int a = cell.first; a >= 0; a = _entries[size_t(a)].next) {
            const int i = _entries[size_t(a)].item;
            const bool wantedI = wanted(i);
            const CellRange& ri = _ranges[size_t(i)];
            for (int b = _entries[size_t(a)].next; b >= 0; b = _entries[size_t(b)].next) {
                const int j = _entries[size_t(b)].item;
                if (!wantedI && !wanted(j)) continue;
                // A pair sharing several cells is met in each: only the first of them reports it.
                const CellRange& rj = _ranges[size_t(j)];
                if (std::max(ri.x0, rj.x0) != cell.x || std::max(ri.y0, rj.y0) != cell.y ||
                    std::max(ri.z0, rj.z0) != cell.z)
                    continue;
                if (bounds[size_t(i)].Overlaps(bounds[size_t(j)])) visit(i, j);
            }
        }
    }
    // Every large item meets every other item; two large ones meet once.
    const int count = int(bounds.size());
    for (size_t k = 0; k < _large.size(); ++k) {
        const int l = _large[k];
        const bool wantedL = wanted(l);
        for (int j = 0; j < count; ++j) {
            if (j == l || (j < l && IsLarge(j))) continue;
            if (!wantedL && !wanted(j)) continue;
            if (bounds[size_t(l)].Overlaps(bounds[size_t(j)])) visit(std::min(l, j), std::max(l, j));
        }
    }
}

template <class F>
void SpatialGrid::Query(const Geometry::Aabb& box, F&& visit) {
    if (!_bounds) return;
    const std::vector<Geometry::Aabb>& bounds = *_bounds;
    const uint32_t stamp = NextStamp();
    auto test = [&](int item) {
        if (bounds[size_t(item)].Overlaps(box)) visit(item);
    };
    CellRange range;
    if (!CellsOf(box, range) || !range.FitsIn(MAX_CELLS_PER_QUERY)) {
        for (int item = 0; item < int(bounds.size()); ++item) test(item);
        return;
    }
    for (int item : _large) {
        _stamps[size_t(item)] = stamp;
        test(item);
    }
    if (_extentStale) FindExtent();
    if (!_hasExtent) return;
    auto overlaps = [&](int item) { return bounds[size_t(item)].Overlaps(box); };
    // Only the part of the box where items are.
    range.x0 = std::max(range.x0, _extentCells.x0);
    range.x1 = std::min(range.x1, _extentCells.x1);
    range.y0 = std::max(range.y0, _extentCells.y0);
    range.y1 = std::min(range.y1, _extentCells.y1);
    range.z0 = std::max(range.z0, _extentCells.z0);
    range.z1 = std::min(range.z1, _extentCells.z1);
    for (int x = range.x0; x <= range.x1; ++x)
        for (int y = range.y0; y <= range.y1; ++y)
            for (int z = range.z0; z <= range.z1; ++z) VisitCell(x, y, z, stamp, overlaps, visit);
}

template <class F>
void SpatialGrid::Traverse(const Ray& ray, float maxDistance, const float& stopAt, F&& visit) {
    if (!_bounds) return;
    const uint32_t stamp = NextStamp();
    for (int item : _large) {
        _stamps[size_t(item)] = stamp;
        visit(item);
    }
    if (_extentStale) FindExtent();
    if (!_hasExtent) return;

    // The stretch of the ray inside the items' extent.
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i], d = ray.direction[i];
        if (std::abs(d) < 1e-12f) {
            if (o < _extent.min[i] || o > _extent.max[i]) return;
            continue;
        }
        float a = (_extent.min[i] - o) / d, b = (_extent.max[i] - o) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return;
    }

    // Cell by cell along the ray (Amanatides-Woo).
    const Vector3 start = ray.GetPoint(t0);
    int cell[3] = {std::clamp(CellCoordinate(start.x), _extentCells.x0, _extentCells.x1),
                   std::clamp(CellCoordinate(start.y), _extentCells.y0, _extentCells.y1),
                   std::clamp(CellCoordinate(start.z), _extentCells.z0, _extentCells.z1)};
    const int lo[3] = {_extentCells.x0, _extentCells.y0, _extentCells.z0};
    const int hi[3] = {_extentCells.x1, _extentCells.y1, _extentCells.z1};
    int step[3];
    float next[3], delta[3];
    for (int i = 0; i < 3; ++i) {
        const float d = ray.direction[i];
        if (d > 1e-12f) {
            step[i] = 1;
            next[i] = (float(cell[i] + 1) * _cellSize - ray.origin[i]) / d;
            delta[i] = _cellSize / d;
        } else if (d < -1e-12f) {
            step[i] = -1;
            next[i] = (float(cell[i]) * _cellSize - ray.origin[i]) / d;
            delta[i] = -_cellSize / d;
        } else {
            step[i] = 0;
            next[i] = delta[i] = INFINITY;
        }
    }
    auto any = [](int) { return true; };
    for (;;) {
        VisitCell(cell[0], cell[1], cell[2], stamp, any, visit);
        const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        const float enter = next[axis];
        if (enter > t1 || enter > stopAt) return;
        cell[axis] += step[axis];
        if (cell[axis] < lo[axis] || cell[axis] > hi[axis]) return;
        next[axis] += delta[axis];
    }
}

}  // namespace Engine
