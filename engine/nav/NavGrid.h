#pragma once
// engine/nav owns the navigation of characters: the walkable ground (NavSurface), the static
// obstacles carved out of it (NavObstacle), the agents that walk on it (NavAgent) and the system
// that bakes the ground and moves the agents once per frame (NavSystem).
//
// NavGrid: the baked walkable area, a grid of square cells over the XZ plane at one height. A cell
// is walkable when its centre lies on a surface and farther than the agents' radius from every
// obstacle, so an agent whose centre stays on walkable cells never touches an obstacle. Cells are
// grouped into connected regions (4-neighbour flood fill; the path search never cuts a corner, so
// diagonal steps connect nothing more).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// One walkable rectangle of the ground: centre at the height of the ground, half extents along its
// own X and Z axes, which are its transform's axes turned about Y.
struct NavRect {
    Vector3 center{0};
    Vector2 halfSize{0};
    Vector2 axisX{1, 0};  // unit, in XZ
    Vector2 axisZ{0, 1};  // unit, in XZ
};

// One obstacle footprint: an oriented box in XZ, with its vertical extent.
struct NavBox {
    Vector3 center{0};
    Vector3 halfSize{0};
    Vector2 axisX{1, 0};
    Vector2 axisZ{0, 1};
};

class NavGrid {
public:
    // Most cells a grid may have (a 200 x 200 unit ground at cell size 0.1).
    static constexpr int MAX_CELLS = 4'000'000;

    // Bakes the cells of rects minus boxes. cellSize > 0 (world units); every box whose vertical
    // extent overlaps [height, height + agentHeight] is carved, grown by agentRadius. Cost: one pass
    // over the cells plus, per box, the cells under its grown footprint. False (and an empty grid)
    // when the rects' bounds would need more than MAX_CELLS cells.
    bool Bake(const std::vector<NavRect>& rects, const std::vector<NavBox>& boxes, float height, float cellSize,
              float agentRadius, float agentHeight);
    void Clear();

    bool IsEmpty() const { return _walkableCount == 0; }
    int Width() const { return _width; }
    int Depth() const { return _depth; }
    int CellCount() const { return _width * _depth; }
    int WalkableCount() const { return _walkableCount; }
    int RegionCount() const { return _regionCount; }
    float CellSize() const { return _cellSize; }
    float Height() const { return _height; }
    // Walkable cells whose centre lies on rect (for the report of a surface that has none).
    int WalkableCountIn(const NavRect& rect) const;

    // The cell under a point (its XZ), or -1 off the grid.
    int CellAt(const Vector3& point) const;
    int CellIndex(int x, int z) const { return z * _width + x; }
    int CellX(int cell) const { return cell % _width; }
    int CellZ(int cell) const { return cell / _width; }
    bool IsWalkable(int cell) const { return cell >= 0 && cell < CellCount() && _walkable[size_t(cell)] != 0; }
    bool IsWalkable(int x, int z) const {
        return x >= 0 && z >= 0 && x < _width && z < _depth && _walkable[size_t(CellIndex(x, z))] != 0;
    }
    bool IsWalkableAt(const Vector3& point) const { return IsWalkable(CellAt(point)); }
    // The eight steps out of a cell, straight ones first: bit k of Moves(cell) is set when the step
    // (MOVE_X[k], MOVE_Z[k]) lands on a walkable cell without clipping a blocked corner.
    static constexpr int MOVE_X[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int MOVE_Z[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    uint8_t Moves(int cell) const { return _moves[size_t(cell)]; }
    // Connected region of a walkable cell (0, 1, ...), -1 for a blocked cell.
    int RegionOf(int cell) const { return cell >= 0 && cell < CellCount() ? _region[size_t(cell)] : -1; }
    // The centre of a cell, at the grid's height.
    Vector3 CellCenter(int cell) const;
    // point moved into the cell's square (XZ), at the grid's height.
    Vector3 ClampToCell(const Vector3& point, int cell) const;

    // The walkable cell nearest to point (XZ distance), limited to region unless region is -1; -1 if
    // there is none. Cost grows with the square of the distance to the answer, in cells.
    int NearestWalkable(const Vector3& point, int region = -1) const;
    // True when the segment a-b (XZ) crosses only walkable cells, both cells counted where it passes
    // exactly through a cell corner. Cost: constant when no cell between the end cells is blocked,
    // else up to the number of cells crossed.
    bool LineOfSight(const Vector3& a, const Vector3& b) const;
    // Blocked cells in the rectangle of cells x0..x1, z0..z1 (inclusive, inside the grid). Constant time.
    int BlockedIn(int x0, int z0, int x1, int z1) const {
        const size_t row = size_t(_width) + 1;
        const size_t lo = size_t(z0) * row, hi = size_t(z1 + 1) * row;
        return _blockedSum[hi + size_t(x1 + 1)] - _blockedSum[lo + size_t(x1 + 1)] - _blockedSum[hi + size_t(x0)] +
               _blockedSum[lo + size_t(x0)];
    }

private:
    void LabelRegions();
    void FindMoves();
    void SumBlocked();

    std::vector<uint8_t> _walkable;
    std::vector<int32_t> _region;
    std::vector<uint8_t> _moves;
    // Summed-area table of blocked cells, (width + 1) x (depth + 1): entry (x, z) counts the blocked
    // cells below x and below z.
    std::vector<int32_t> _blockedSum;
    std::vector<int32_t> _floodQueue;
    Vector2 _origin{0};  // XZ of the grid's lower corner
    int _width = 0;      // cells along X
    int _depth = 0;      // cells along Z
    int _walkableCount = 0;
    int _regionCount = 0;
    float _cellSize = 1;
    float _height = 0;
};

}  // namespace Engine
