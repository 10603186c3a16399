/*
 * Rasterises oriented rectangles into a grid of walkable cells, carves boxes out of it, and
 * answers nearest-cell and line-of-sight queries on the result. Bake sizes the grid from the
 * rectangles' bounds, marks and carves cells, then derives three tables from _walkable: region
 * labels, permitted steps and blocked-cell sums. Those tables hold only for the _walkable they
 * were built from, so a change to it needs all three rebuilt. Cells are stored row by row along X,
 * and a grid of width 0 is the empty state that the point queries turn away.
 */
#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine {

namespace {

// A cell centre exactly on a surface's edge still counts as on it.
constexpr float EDGE_TOLERANCE = 1e-4f;

Vector2 Xz(const Vector3& v) { return {v.x, v.z}; }

// Projects p onto the rectangle's own axes, which must be unit length for the half sizes to
// compare correctly.
bool InsideRect(const NavRect& rect, const Vector2& p) {
    const Vector2 d = p - Xz(rect.center);
    return std::abs(glm::dot(d, rect.axisX)) <= rect.halfSize.x + EDGE_TOLERANCE &&
           std::abs(glm::dot(d, rect.axisZ)) <= rect.halfSize.y + EDGE_TOLERANCE;
}

// Signed distance from p to the box's footprint (negative inside).
float DistanceToBox(const NavBox& box, const Vector2& p) {
    const Vector2 d = p - Xz(box.center);
    const Vector2 local{glm::dot(d, box.axisX), glm::dot(d, box.axisZ)};
    const Vector2 q = glm::abs(local) - Vector2(box.halfSize.x, box.halfSize.z);
    // The first term is the distance outside, the second the depth inside. With half sizes (2, 1),
    // local point (5, 5) gives q = (3, 4) and distance 5; local point (1, 0) gives q = (-1, -1)
    // and distance -1.
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}

// The XZ bounds of an oriented rectangle grown by margin.
void Bounds(const Vector3& center, const Vector2& half, const Vector2& ax, const Vector2& az, float margin, Vector2& lo,
            Vector2& hi) {
    // Each axis adds its reach along world X and Z: half sizes (1, 1) turned 45 degrees reach
    // about 1.41 both ways.
    const Vector2 extent = glm::abs(ax) * half.x + glm::abs(az) * half.y + Vector2(margin);
    lo = Xz(center) - extent;
    hi = Xz(center) + extent;
}

}  // namespace

bool NavGrid::Bake(const std::vector<NavRect>& rects, const std::vector<NavBox>& boxes, float height, float cellSize,
                   float agentRadius, float agentHeight) {
    Clear();
    // No ground, or a cell size that is zero, negative or NaN, is an empty grid and not a failure;
    // false is kept for a grid that is too large.
    if (rects.empty() || !(cellSize > 0)) return true;
    _cellSize = cellSize;
    _height = height;

    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const NavRect& rect : rects) {
        Vector2 rlo, rhi;
        Bounds(rect.center, rect.halfSize, rect.axisX, rect.axisZ, 0, rlo, rhi);
        lo = glm::min(lo, rlo);
        hi = glm::max(hi, rhi);
    }
    // A size that is a whole number of cells gives exactly that many, despite rounding.
    const double width = std::ceil(double(hi.x - lo.x) / cellSize - 1e-3);
    const double depth = std::ceil(double(hi.y - lo.y) / cellSize - 1e-3);
    // Checked in double, before the casts and the product in CellCount, so a huge ground cannot
    // overflow int.
    if (width * depth > double(MAX_CELLS)) return false;
    _origin = lo;
    // A surface thinner than the rounding allowance still gets one cell.
    _width = std::max(1, int(width));
    _depth = std::max(1, int(depth));
    _walkable.assign(size_t(CellCount()), 0);

    for (const NavRect& rect : rects) {
        Vector2 rlo, rhi;
        Bounds(rect.center, rect.halfSize, rect.axisX, rect.axisZ, 0, rlo, rhi);
        // Clamped because an upper bound on the grid's edge falls one cell past it: 10 units at
        // cell size 1 gives index 10, held to 9.
        const int x0 = std::max(0, int(std::floor((rlo.x - _origin.x) / cellSize)));
        const int z0 = std::max(0, int(std::floor((rlo.y - _origin.y) / cellSize)));
        const int x1 = std::min(_width - 1, int(std::floor((rhi.x - _origin.x) / cellSize)));
        const int z1 = std::min(_depth - 1, int(std::floor((rhi.y - _origin.y) / cellSize)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (InsideRect(rect, Xz(CellCenter(CellIndex(x, z))))) _walkable[size_t(CellIndex(x, z))] = 1;
    }

    // Carved after all the rectangles are marked, so an obstacle wins over every surface it
    // overlaps, whatever their order.
    for (const NavBox& box : boxes) {
        // Only what stands in the agents' way: a box wholly under the ground or above their heads is not.
        if (box.center.y + box.halfSize.y < height || box.center.y - box.halfSize.y > height + agentHeight) continue;
        Vector2 blo, bhi;
        Bounds(box.center, Vector2(box.halfSize.x, box.halfSize.z), box.axisX, box.axisZ, agentRadius, blo, bhi);
        // A box wholly off the grid gives a first index above the last, so the loops below do
        // nothing.
        const int x0 = std::max(0, int(std::floor((blo.x - _origin.x) / cellSize)));
        const int z0 = std::max(0, int(std::floor((blo.y - _origin.y) / cellSize)));
        const int x1 = std::min(_width - 1, int(std::floor((bhi.x - _origin.x) / cellSize)));
        const int z1 = std::min(_depth - 1, int(std::floor((bhi.y - _origin.y) / cellSize)));
        // The bounds only narrow the search; the distance decides. A centre exactly agentRadius
        // away stays walkable, so with radius 0 a centre on the box's edge is kept.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (DistanceToBox(box, Xz(CellCenter(CellIndex(x, z)))) < agentRadius)
                    _walkable[size_t(CellIndex(x, z))] = 0;
    }

    // Must come before LabelRegions, which reserves its queue from this count.
    _walkableCount = int(std::count(_walkable.begin(), _walkable.end(), uint8_t(1)));
    LabelRegions();
    FindMoves();
    SumBlocked();
    return true;
}

// Origin, cell size and height keep their old values. Zeroing the width is what makes CellAt and
// LineOfSight return early instead of indexing empty tables.
void NavGrid::Clear() {
    _walkable.clear();
    _region.clear();
    _moves.clear();
    _blockedSum.clear();
    _width = _depth = 0;
    _walkableCount = 0;
    _regionCount = 0;
}

int NavGrid::WalkableCountIn(const NavRect& rect) const {
    int count = 0;
    // Reads the grid after carving, so a surface fully covered by obstacles counts 0. It visits
    // every cell, whatever the size of rect.
    for (int cell = 0; cell < CellCount(); ++cell)
        if (_walkable[size_t(cell)] && InsideRect(rect, Xz(CellCenter(cell)))) ++count;
    return count;
}

int NavGrid::CellAt(const Vector3& point) const {
    if (_width == 0) return -1;
    const float fx = (point.x - _origin.x) / _cellSize, fz = (point.z - _origin.y) / _cellSize;
    if (!(fx >= 0) || !(fz >= 0)) return -1;  // also rejects NaN
    // The cast truncates toward zero, so without the sign test above a point at -0.5 would read as
    // cell 0.
    const int x = int(fx), z = int(fz);
    if (x >= _width || z >= _depth) return -1;
    return CellIndex(x, z);
}

Vector3 NavGrid::CellCenter(int cell) const {
    return {_origin.x + (float(CellX(cell)) + 0.5f) * _cellSize, _height,
            _origin.y + (float(CellZ(cell)) + 0.5f) * _cellSize};
}

Vector3 NavGrid::ClampToCell(const Vector3& point, int cell) const {
    // Kept a hair inside the square, so the result reads as that cell again.
    const float inset = _cellSize * 1e-3f;
    // With origin 0 and cell size 1, cell column 3 holds x between 3.001 and 3.999.
    const float x0 = _origin.x + float(CellX(cell)) * _cellSize, z0 = _origin.y + float(CellZ(cell)) * _cellSize;
    return {std::clamp(point.x, x0 + inset, x0 + _cellSize - inset), _height,
            std::clamp(point.z, z0 + inset, z0 + _cellSize - inset)};
}

// Searches square rings of cells outward from the cell under the point, or from the nearest edge
// cell when the point is off the grid, and stops once no farther ring can hold a closer centre.
int NavGrid::NearestWalkable(const Vector3& point, int region) const {
    if (_walkableCount == 0) return -1;
    const Vector2 p = Xz(point);
    const Vector2 gridMax = _origin + Vector2(float(_width), float(_depth)) * _cellSize;
    const Vector2 clamped = glm::clamp(p, _origin, gridMax);
    // Squared gap between the point and the grid; 0 when the point is over it.
    const float outside2 = glm::dot(p - clamped, p - clamped);
    const int cx = std::clamp(int((clamped.x - _origin.x) / _cellSize), 0, _width - 1);
    const int cz = std::clamp(int((clamped.y - _origin.y) / _cellSize), 0, _depth - 1);

    int best = -1;
    float best2 = std::numeric_limits<float>::max();
    auto consider = [&](int x, int z) {
        if (x < 0 || z < 0 || x >= _width || z >= _depth) return;
        const int cell = CellIndex(x, z);
        if (!_walkable[size_t(cell)] || (region >= 0 && _region[size_t(cell)] != region)) return;
        const Vector2 c = Xz(CellCenter(cell));
        const float d2 = glm::dot(c - p, c - p);
        // Strictly less, so on a tie the cell visited first is kept.
        if (d2 < best2) {
            best2 = d2;
            best = cell;
        }
    };
    // Enough rings to reach the whole grid from any starting cell, so a walkable cell in the
    // wanted region is found however far it is.
    const int maxRing = std::max(_width, _depth);
    for (int ring = 0; ring <= maxRing; ++ring) {
        // Every cell of this ring and beyond is at least this far (the point projects onto the grid).
        const float near = std::max(0.0f, (float(ring) - 0.5f) * _cellSize);
        // A ring holds corners farther away than the next ring's sides, so the first hit is not
        // final. At cell size 1 over the grid, a best squared distance of 1 ends the search at
        // ring 2, where 1.5 squared is 2.25.
        if (best >= 0 && outside2 + near * near > best2) break;
        if (ring == 0) {
            consider(cx, cz);
            continue;
        }
        for (int x = cx - ring; x <= cx + ring; ++x) {
            consider(x, cz - ring);
            consider(x, cz + ring);
        }
        // Starts and ends one cell in, since the rows above already covered the ring's corners.
        for (int z = cz - ring + 1; z <= cz + ring - 1; ++z) {
            consider(cx - ring, z);
            consider(cx + ring, z);
        }
    }
    return best;
}

bool NavGrid::LineOfSight(const Vector3& a, const Vector3& b) const {
    if (_width == 0) return false;
    // From here on positions are in cells, so cell borders lie at whole numbers.
    const float x0 = (a.x - _origin.x) / _cellSize, z0 = (a.z - _origin.y) / _cellSize;
    const float x1 = (b.x - _origin.x) / _cellSize, z1 = (b.z - _origin.y) / _cellSize;
    int ix = int(std::floor(x0)), iz = int(std::floor(z0));
    const int ex = int(std::floor(x1)), ez = int(std::floor(z1));
    // Also guarantees that both end cells are on the grid, which BlockedIn requires.
    if (!IsWalkable(ix, iz) || !IsWalkable(ex, ez)) return false;
    // The walk below moves monotonically from one end cell to the other, and the side cells it tests
    // at a corner lie between them too: every cell it visits is inside the end cells' bounding box.
    if (BlockedIn(std::min(ix, ex), std::min(iz, ez), std::max(ix, ex), std::max(iz, ez)) == 0) return true;

    const float dx = x1 - x0, dz = z1 - z0;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sz = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    constexpr float INF = std::numeric_limits<float>::infinity();
    // Fraction of the segment needed to cross one cell on each axis. An axis without movement gets
    // infinity, so its border is never the nearer one.
    const float tDeltaX = sx ? 1.0f / std::abs(dx) : INF, tDeltaZ = sz ? 1.0f / std::abs(dz) : INF;
    // Fraction at which the first border is met: from x 0.5 to 4.5, tMaxX starts at 0.125 and
    // grows by 0.25 per cell.
    float tMaxX = sx > 0 ? (float(ix + 1) - x0) / dx : (sx < 0 ? (x0 - float(ix)) / -dx : INF);
    float tMaxZ = sz > 0 ? (float(iz + 1) - z0) / dz : (sz < 0 ? (z0 - float(iz)) / -dz : INF);

    // Walk exactly as many cell steps as separate the end cells, so rounding cannot run past the end.
    int stepsX = std::abs(ex - ix), stepsZ = std::abs(ez - iz);
    while (stepsX > 0 || stepsZ > 0) {
        const bool corner = stepsX > 0 && stepsZ > 0 && std::abs(tMaxX - tMaxZ) < 1e-5f;
        if (corner) {
            // Through a corner: either side cell would let the path cut it.
            if (!IsWalkable(ix + sx, iz) || !IsWalkable(ix, iz + sz)) return false;
            ix += sx;
            iz += sz;
            tMaxX += tDeltaX;
            tMaxZ += tDeltaZ;
            --stepsX;
            --stepsZ;
        } else if (stepsZ == 0 || (stepsX > 0 && tMaxX < tMaxZ)) {
            // Also taken once the Z steps are used up, even if rounding makes the Z border look
            // nearer.
            ix += sx;
            tMaxX += tDeltaX;
            --stepsX;
        } else {
            iz += sz;
            tMaxZ += tDeltaZ;
            --stepsZ;
        }
        // Tests each cell as it is entered; the start cell was tested before the walk.
        if (!IsWalkable(ix, iz)) return false;
    }
    return true;
}

void NavGrid::FindMoves() {
    _moves.assign(size_t(CellCount()), 0);
    for (int z = 0; z < _depth; ++z) {
        for (int x = 0; x < _width; ++x) {
            if (!IsWalkable(x, z)) continue;
            uint8_t moves = 0;
            for (int k = 0; k < 8; ++k) {
                const int dx = MOVE_X[k], dz = MOVE_Z[k];
                // Neighbours off the grid read as blocked, so cells on the border need no special
                // case.
                if (!IsWalkable(x + dx, z + dz)) continue;
                // A diagonal step needs both cells beside it, or it would clip a blocked corner.
                if (dx != 0 && dz != 0 && (!IsWalkable(x + dx, z) || !IsWalkable(x, z + dz))) continue;
                // An open cell with all eight neighbours free gets 255; if just its +X neighbour
                // is blocked it loses bits 0, 4 and 6, leaving 174.
                moves = uint8_t(moves | (1u << k));
            }
            _moves[size_t(CellIndex(x, z))] = moves;
        }
    }
}

// The extra first row and column stay 0, so BlockedIn can subtract them for rectangles that start
// at cell 0.
void NavGrid::SumBlocked() {
    const size_t row = size_t(_width) + 1;
    _blockedSum.assign(row * (size_t(_depth) + 1), 0);
    for (int z = 0; z < _depth; ++z) {
        int32_t rowBlocked = 0;
        for (int x = 0; x < _width; ++x) {
            rowBlocked += _walkable[size_t(CellIndex(x, z))] ? 0 : 1;
            // The entry from the row before plus this row's running count. If row 0 is blocked,
            // free, blocked and row 1 is free, blocked, free, the entries after the leading 0 are
            // 1, 1, 2 and then 1, 2, 3.
            _blockedSum[size_t(z + 1) * row + size_t(x + 1)] = _blockedSum[size_t(z) * row + size_t(x + 1)] + rowBlocked;
        }
    }
}

// Flood fills from each walkable cell not yet labelled, so labels run from 0 without gaps, in
// order of each region's lowest cell index.
void NavGrid::LabelRegions() {
    _region.assign(size_t(CellCount()), -1);
    _floodQueue.clear();
    _floodQueue.reserve(size_t(_walkableCount));
    _regionCount = 0;
    for (int seed = 0; seed < CellCount(); ++seed) {
        if (!_walkable[size_t(seed)] || _region[size_t(seed)] >= 0) continue;
        const int label = _regionCount++;
        _floodQueue.clear();
        _floodQueue.push_back(seed);
        _region[size_t(seed)] = label;
        // Walks by index because the queue grows inside the loop; entries already handled stay in
        // place until the next seed clears it.
        for (size_t head = 0; head < _floodQueue.size(); ++head) {
            const int cell = _floodQueue[head];
            const int x = CellX(cell), z = CellZ(cell);
            const int next[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
            for (const auto& n : next) {
                if (!IsWalkable(n[0], n[1])) continue;
                const int neighbour = CellIndex(n[0], n[1]);
                if (_region[size_t(neighbour)] >= 0) continue;
                // Labelled when queued, not when visited, so a cell reached from two sides enters
                // once and the queue never outgrows the reserved _walkableCount.
                _region[size_t(neighbour)] = label;
                _floodQueue.push_back(neighbour);
            }
        }
    }
}

}  // namespace Engine
