// CellGrid.cpp -- a dense box of owner indices; level boxes stay small (coordinates are bounded).
#include "CellGrid.h"

#include "level/LevelGeometry.h"

// size_ is computed from min_, so min_ must stay declared before it. Both ends count: x from -1 to
// 3 gives a size of 5.
CellGrid::CellGrid(const LevelFile& level)
    : min_(LevelGeometry::MinCell(level)), size_(LevelGeometry::MaxCell(level) - min_ + GridCell(1)) {
    owners_.assign(static_cast<size_t>(size_.x) * size_.y * size_.z, -1);
    // If two pieces share a cell, the later one owns it.
    for (size_t p = 0; p < level.pieces.size(); ++p)
        for (const GridCell& cell : level.pieces[p].cells) owners_[Offset(cell)] = static_cast<int>(p);
}

int CellGrid::At(GridCell cell) const {
    return Inside(cell) ? owners_[Offset(cell)] : -1;
}

bool CellGrid::Inside(GridCell cell) const {
    const GridCell local = cell - min_;
    return local.x >= 0 && local.y >= 0 && local.z >= 0 && local.x < size_.x && local.y < size_.y &&
           local.z < size_.z;
}

// Needs a cell inside the box. x runs fastest, then y, then z: in a 4 x 3 x 2 box, local (1, 2, 1)
// gives (1 * 3 + 2) * 4 + 1 = 21.
size_t CellGrid::Offset(GridCell cell) const {
    const GridCell local = cell - min_;
    return (static_cast<size_t>(local.z) * size_.y + local.y) * size_.x + local.x;
}
