// LevelView.h -- what the default camera sees of a cluster. The camera sits on the +z side of the cluster
// and looks along -z at its centre, +y up; the view is taken as parallel, cell column by cell column. A
// piece is hidden when every one of its cells has a cell of another piece in play in front of it (same x
// and y, greater z): the player must turn the cluster to reach it.
#pragma once

#include <vector>

#include "CellGrid.h"
#include "LevelSolver.h"
#include "level/LevelFile.h"

class LevelView {
public:
    explicit LevelView(const LevelFile& level);

    bool IsHidden(size_t piece, const RemovedSet& removed) const;
    // Every hidden piece still in play, by index.
    std::vector<size_t> Hidden(const RemovedSet& removed) const;

private:
    bool CellCovered(size_t piece, GridCell cell, const RemovedSet& removed) const;

    const LevelFile& level_;
    CellGrid grid_;
};
