#pragma once
// SpatialGrid: the broad phase. A uniform grid of cubic cells, hashed into buckets, rebuilt from
// the items' bounds when the world syncs (cost linear in the items and the cells they cover). Box
// queries look only at the buckets of the cells the box covers, and rays walk the cells they cross,
// nearest first, so neither tests every item. An item covering more than MAX_CELLS_PER_ITEM cells
// (a floor, a large area) is kept aside and offered to every query. Allocates only while growing.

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
    // Takes effect at the next Build.
    void SetCellSize(float cellSize);

    // Rebuilds over bounds (item i = bounds[i]); bounds must stay as they are until the next Build.
    // When no item changed cells since the last Build the buckets are kept as they are.
    void Build(const std::vector<Geometry::Aabb>& bounds);

    // Calls visit(int item) once for every item whose bounds overlap box.
    template <class F>
    void Query(const Geometry::Aabb& box, F&& visit) {
        Query(box, visit, [](int) { return false; });
    }
    // The same, passing over the items for which skip(int item) holds before testing their bounds
    // (a pair search skips the pairs the other side reports).
    template <class F, class Skip>
    void Query(const Geometry::Aabb& box, F&& visit, Skip&& skip);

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
        // Saturates instead of overflowing for far-flung ranges.
        long long Count() const {
            if (x1 < x0) return 0;
            const double cells = double(x1 - x0 + 1) * double(y1 - y0 + 1) * double(z1 - z0 + 1);
            return cells < 1e15 ? (long long)cells : (long long)1e15;
        }
        bool operator==(const CellRange&) const = default;
    };

    int CellCoordinate(float v) const {
        const float c = v * _inverseCellSize;
        // Far-off or broken values clamp rather than overflow; the bounds test still decides.
        if (!(c > -1e9f)) return -1000000000;
        if (c > 1e9f) return 1000000000;
        const int truncated = int(c);
        return truncated - (c < float(truncated) ? 1 : 0);  // floor, without a library call
    }
    bool CellsOf(const Geometry::Aabb& box, CellRange& range) const;
    // Cells within the items' extent only (queries clamp to it). A compact extent gets one bucket
    // per cell, laid out row by row so that neighbouring cells sit side by side in memory; a
    // sprawling one is hashed into a table twice the number of entries.
    uint32_t Bucket(int x, int y, int z) const {
        if (_dense)
            return (uint32_t(y - _extentCells.y0) * _rowsZ + uint32_t(z - _extentCells.z0)) * _rowX +
                   uint32_t(x - _extentCells.x0);
        const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ (uint32_t(z) * 83492791u);
        return h & _mask;
    }
    // A fresh stamp: items marked with it have been offered in this query already.
    uint32_t NextStamp();
    // Offers every item of the bucket that passes accept(entry) and has not been offered yet.
    template <class Accept, class F>
    void VisitBucket(uint32_t bucket, uint32_t stamp, Accept& accept, F& visit);

    // A bucket holds copies of its items' bounds, so a query reads them in a row.
    struct Entry {
        Geometry::Aabb bounds;
        int item;
    };

    float _cellSize = 1.0f;
    float _inverseCellSize = 1.0f;
    bool _built = false;  // the buckets match _ranges
    const std::vector<Geometry::Aabb>* _bounds = nullptr;
    std::vector<CellRange> _ranges;        // per item; empty for large items
    std::vector<uint32_t> _bucketStart;    // per bucket, into _bucketItems; one extra at the end
    std::vector<uint32_t> _bucketCursor;
    std::vector<Entry> _bucketItems;
    std::vector<int> _large;
    std::vector<uint32_t> _stamps;
    uint32_t _stamp = 0;
    uint32_t _mask = 0;
    bool _dense = false;
    uint32_t _rowX = 0, _rowsZ = 0;  // cells of the extent along X and Z, when dense
    bool _hasExtent = false;
    Geometry::Aabb _extent;  // of the items in cells
    CellRange _extentCells;
};

template <class Accept, class F>
void SpatialGrid::VisitBucket(uint32_t bucket, uint32_t stamp, Accept& accept, F& visit) {
    for (uint32_t k = _bucketStart[bucket]; k < _bucketStart[bucket + 1]; ++k) {
        const Entry& entry = _bucketItems[k];
        if (!accept(entry)) continue;
        const int item = entry.item;
        if (_stamps[size_t(item)] == stamp) continue;
        _stamps[size_t(item)] = stamp;
        visit(item);
    }
}

template <class F, class Skip>
void SpatialGrid::Query(const Geometry::Aabb& box, F&& visit, Skip&& skip) {
    if (!_bounds) return;
    const std::vector<Geometry::Aabb>& bounds = *_bounds;
    const uint32_t stamp = NextStamp();
    auto test = [&](int item) {
        if (!skip(item) && bounds[size_t(item)].Overlaps(box)) visit(item);
    };
    CellRange range;
    if (!CellsOf(box, range) || range.Count() > MAX_CELLS_PER_QUERY) {
        for (int item = 0; item < int(bounds.size()); ++item) test(item);
        return;
    }
    for (int item : _large) {
        _stamps[size_t(item)] = stamp;
        test(item);
    }
    if (!_hasExtent) return;
    auto overlaps = [&](const Entry& entry) { return !skip(entry.item) && entry.bounds.Overlaps(box); };
    // Only the part of the box where items are.
    range.x0 = std::max(range.x0, _extentCells.x0);
    range.x1 = std::min(range.x1, _extentCells.x1);
    range.y0 = std::max(range.y0, _extentCells.y0);
    range.y1 = std::min(range.y1, _extentCells.y1);
    range.z0 = std::max(range.z0, _extentCells.z0);
    range.z1 = std::min(range.z1, _extentCells.z1);
    for (int x = range.x0; x <= range.x1; ++x)
        for (int y = range.y0; y <= range.y1; ++y)
            for (int z = range.z0; z <= range.z1; ++z) VisitBucket(Bucket(x, y, z), stamp, overlaps, visit);
}

template <class F>
void SpatialGrid::Traverse(const Ray& ray, float maxDistance, const float& stopAt, F&& visit) {
    if (!_bounds) return;
    const uint32_t stamp = NextStamp();
    for (int item : _large) {
        _stamps[size_t(item)] = stamp;
        visit(item);
    }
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
    auto any = [](const Entry&) { return true; };
    for (;;) {
        VisitBucket(Bucket(cell[0], cell[1], cell[2]), stamp, any, visit);
        const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        const float enter = next[axis];
        if (enter > t1 || enter > stopAt) return;
        cell[axis] += step[axis];
        if (cell[axis] < lo[axis] || cell[axis] > hi[axis]) return;
        next[axis] += delta[axis];
    }
}

}  // namespace Engine
