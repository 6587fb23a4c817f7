// CellGrid.h -- which piece occupies each cell of a level's bounding box: the lookup table behind the grid
// solver and the camera view. Cells outside the box read as empty.
#pragma once

#include <vector>

#include "level/LevelFile.h"

class CellGrid {
public:
    explicit CellGrid(const LevelFile& level);

    // Index of the piece on `cell`, or -1 when the cell is empty or outside the box.
    int At(GridCell cell) const;
    bool Inside(GridCell cell) const;

private:
    size_t Offset(GridCell cell) const;

    GridCell min_;
    GridCell size_;
    std::vector<int> owners_;
};
