/*
 * Keeps a hash table of occupied cells in step with the items' bounds. Build works out each item's
 * cell range and passes changes to Move, which erases and inserts single cells. Cells and entries
 * live in pools linked by index, and emptied slots return to free lists for reuse. Queries share
 * the stamps and the extent, which is recomputed on demand after a Build.
 */
#include "engine/physics/SpatialGrid.h"

namespace Engine {

namespace {
// A slot of pool: the first on its free list (linked through next), else a new one at the end.
template <class T>
int TakeSlot(std::vector<T>& pool, int& freeList) {
    // Growing the pool can move its elements, so callers must take references and link pointers
    // into it after this call.
    if (freeList < 0) {
        pool.emplace_back();
        return int(pool.size() - 1);
    }
    const int slot = freeList;
    freeList = pool[size_t(slot)].next;
    return slot;
}
}  // namespace

uint32_t SpatialGrid::NextStamp() {
    // Zero is the mark of an item never offered, so when the counter wraps all marks are cleared
    // and counting resumes at 1.
    if (++_stamp == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _stamp = 1;
    }
    return _stamp;
}

void SpatialGrid::SetCellSize(float cellSize) {
    // The stored ranges stay in the old cell coordinates, which are still the right keys for
    // erasing when the next Build moves the items.
    if (!(cellSize > 0.0f) || cellSize == _cellSize) return;
    _cellSize = cellSize;
    _inverseCellSize = 1.0f / cellSize;
}

void SpatialGrid::GrowTable() {
    // Doubling from 64 keeps the size a power of two, which HashOf needs to use size minus one as
    // a mask.
    _heads.assign(_heads.size() * 2, -1);
    _mask = uint32_t(_heads.size() - 1);
    for (size_t c = 0; c < _cells.size(); ++c) {
        Cell& cell = _cells[c];
        // A free cell's next links the free list, so it must not be rechained.
        if (cell.count == 0) continue;
        int& head = _heads[HashOf(cell.x, cell.y, cell.z)];
        cell.next = head;
        head = int(c);
    }
}

void SpatialGrid::Insert(int x, int y, int z, int item) {
    int c = FindCell(x, y, z);
    if (c < 0) {
        // Growth comes before the new cell is hashed, because it changes the mask. With 64 heads
        // the 33rd live cell triggers it: 33 * 2 = 66.
        if (size_t(_liveCells + 1) * 2 > _heads.size()) GrowTable();
        c = TakeSlot(_cells, _freeCell);
        Cell& cell = _cells[size_t(c)];
        cell = Cell{x, y, z, -1, -1, 0};
        int& head = _heads[HashOf(x, y, z)];
        cell.next = head;
        head = c;
        ++_liveCells;
    }
    // Taken before the walk below, whose link pointer may point into the entry pool.
    const int e = TakeSlot(_entries, _freeEntry);
    Cell& cell = _cells[size_t(c)];
    // In index order, as a query visits them.
    int* link = &cell.first;
    while (*link >= 0 && _entries[size_t(*link)].item < item) link = &_entries[size_t(*link)].next;
    _entries[size_t(e)] = Entry{item, *link};
    *link = e;
    ++cell.count;
}

void SpatialGrid::Erase(int x, int y, int z, int item) {
    const int c = FindCell(x, y, z);
    if (c < 0) return;
    Cell& cell = _cells[size_t(c)];
    int* link = &cell.first;
    while (*link >= 0 && _entries[size_t(*link)].item != item) link = &_entries[size_t(*link)].next;
    if (*link < 0) return;
    const int e = *link;
    *link = _entries[size_t(e)].next;
    _entries[size_t(e)].next = _freeEntry;
    _freeEntry = e;
    if (--cell.count > 0) return;
    // The cell is empty: off its chain and onto the free list.
    int* chain = &_heads[HashOf(x, y, z)];
    while (*chain != c) chain = &_cells[size_t(*chain)].next;
    *chain = cell.next;
    cell.next = _freeCell;
    _freeCell = c;
    --_liveCells;
}

// Cells in both ranges are left alone: going from x 0..2 to 1..3 erases at 0 and inserts at 3. An
// empty range makes this a pure insertion or removal. Erasing first lets the insertions reuse the
// freed slots.
void SpatialGrid::Move(int item, const CellRange& from, const CellRange& to) {
    for (int x = from.x0; x <= from.x1; ++x)
        for (int y = from.y0; y <= from.y1; ++y)
            for (int z = from.z0; z <= from.z1; ++z)
                if (!to.Contains(x, y, z)) Erase(x, y, z, item);
    for (int x = to.x0; x <= to.x1; ++x)
        for (int y = to.y0; y <= to.y1; ++y)
            for (int z = to.z0; z <= to.z1; ++z)
                if (!from.Contains(x, y, z)) Insert(x, y, z, item);
}

void SpatialGrid::Build(const std::vector<Geometry::Aabb>& bounds) {
    _bounds = &bounds;
    const size_t count = bounds.size();
    // Indices past the end are gone.
    for (size_t i = count; i < _ranges.size(); ++i) Move(int(i), _ranges[i], CellRange{});
    _ranges.resize(count);
    _stamps.resize(count, 0u);
    _large.clear();
    _extentStale = true;

    for (size_t i = 0; i < count; ++i) {
        CellRange range;
        // A box of 5 x 5 x 5 cells fits with 125; one of 6 x 6 x 4 covers 144 and becomes large,
        // marked by its empty range.
        if (!CellsOf(bounds[i], range) || !range.FitsIn(MAX_CELLS_PER_ITEM)) {
            range = CellRange{};
            _large.push_back(int(i));
        }
        if (range == _ranges[i]) continue;
        Move(int(i), _ranges[i], range);
        _ranges[i] = range;
    }
}

void SpatialGrid::FindExtent() {
    _extentStale = false;
    _hasExtent = false;
    const std::vector<Geometry::Aabb>& bounds = *_bounds;
    for (size_t i = 0; i < bounds.size(); ++i) {
        // Large items are offered to queries separately; including them would stretch the extent
        // over cells that hold nothing.
        if (IsLarge(int(i))) continue;
        if (!_hasExtent) {
            _extent = bounds[i];
            _hasExtent = true;
        } else {
            _extent.min = glm::min(_extent.min, bounds[i].min);
            _extent.max = glm::max(_extent.max, bounds[i].max);
        }
    }
    if (_hasExtent) CellsOf(_extent, _extentCells);
}

}  // namespace Engine
