#include "engine/physics/SpatialGrid.h"

namespace Engine {

bool SpatialGrid::CellsOf(const Geometry::Aabb& box, CellRange& range) const {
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

uint32_t SpatialGrid::NextStamp() {
    if (++_stamp == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _stamp = 1;
    }
    return _stamp;
}

void SpatialGrid::SetCellSize(float cellSize) {
    if (!(cellSize > 0.0f) || cellSize == _cellSize) return;
    _cellSize = cellSize;
    _inverseCellSize = 1.0f / cellSize;
    _built = false;
}

void SpatialGrid::Build(const std::vector<Geometry::Aabb>& bounds) {
    _bounds = &bounds;
    const size_t count = bounds.size();
    bool changed = !_built || count != _ranges.size();
    _ranges.resize(count);
    _stamps.resize(count, 0u);
    _large.clear();
    _hasExtent = false;

    size_t entries = 0;
    for (size_t i = 0; i < count; ++i) {
        CellRange range;
        if (!CellsOf(bounds[i], range) || range.Count() > MAX_CELLS_PER_ITEM) {
            range = CellRange{};
            _large.push_back(int(i));
        } else {
            entries += size_t(range.Count());
            if (!_hasExtent) {
                _extent = bounds[i];
                _hasExtent = true;
            } else {
                _extent.min = glm::min(_extent.min, bounds[i].min);
                _extent.max = glm::max(_extent.max, bounds[i].max);
            }
        }
        if (!(range == _ranges[i])) {
            _ranges[i] = range;
            changed = true;
        }
    }
    if (_hasExtent) CellsOf(_extent, _extentCells);
    // Nothing crossed into another cell (a world at rest, say): the buckets stand, with fresh bounds.
    if (!changed) {
        for (Entry& entry : _bucketItems) entry.bounds = bounds[size_t(entry.item)];
        return;
    }
    _built = true;

    const long long extentCells = _hasExtent ? _extentCells.Count() : 0;
    size_t buckets = 64;
    const size_t denseLimit = 4 * entries + 4096;
    _dense = _hasExtent && extentCells <= (long long)denseLimit;
    if (_dense) {
        buckets = size_t(extentCells);
        // Room for the largest dense table of up to twice these entries at once: a crowd whose
        // extent changes every frame would otherwise grow the table frame after frame.
        if (_bucketStart.capacity() < denseLimit + 1) {
            _bucketStart.reserve(2 * denseLimit + 1);
            _bucketCursor.reserve(2 * denseLimit);
        }
        _rowX = uint32_t(_extentCells.x1 - _extentCells.x0 + 1);
        _rowsZ = uint32_t(_extentCells.z1 - _extentCells.z0 + 1);
    } else {
        // Twice as many buckets as entries keeps chains short; a power of two makes the hash a mask.
        while (buckets < entries * 2) buckets *= 2;
        _mask = uint32_t(buckets - 1);
    }
    _bucketStart.assign(buckets + 1, 0u);
    for (size_t i = 0; i < count; ++i) {
        const CellRange& r = _ranges[i];
        for (int x = r.x0; x <= r.x1; ++x)
            for (int y = r.y0; y <= r.y1; ++y)
                for (int z = r.z0; z <= r.z1; ++z) ++_bucketStart[Bucket(x, y, z) + 1];
    }
    for (size_t b = 0; b < buckets; ++b) _bucketStart[b + 1] += _bucketStart[b];
    _bucketCursor.assign(_bucketStart.begin(), _bucketStart.end() - 1);
    _bucketItems.resize(entries);
    for (size_t i = 0; i < count; ++i) {
        const CellRange& r = _ranges[i];
        for (int x = r.x0; x <= r.x1; ++x)
            for (int y = r.y0; y <= r.y1; ++y)
                for (int z = r.z0; z <= r.z1; ++z) _bucketItems[_bucketCursor[Bucket(x, y, z)]++] = {bounds[i], int(i)};
    }
}

}  // namespace Engine
