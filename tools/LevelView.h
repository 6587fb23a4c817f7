// LevelView.h -- what the default camera sees of a cluster. The camera sits on the +z side of the cluster
// and looks along -z at its centre, +y up; the view is taken as parallel, cell column by cell column. A
// piece is hidden when every one of its cells has a cell of another piece in play in front of it (same x
// and y, greater z): the player must turn the cluster to reach it. The careless player's model also looks
// from the other five sides, the way the cluster shows itself once turned.
#pragma once

#include <vector>

#include "CellGrid.h"
#include "LevelSolver.h"
#include "level/LevelFile.h"

class LevelView {
public:
    explicit LevelView(const LevelFile& level);
    // A camera on another side: `towardCamera` is one of the six unit steps (the default is +z).
    LevelView(const LevelFile& level, GridCell towardCamera);

    bool IsHidden(size_t piece, const RemovedSet& removed) const;
    // Every hidden piece still in play, by index.
    std::vector<size_t> Hidden(const RemovedSet& removed) const;

private:
    bool CellCovered(size_t piece, GridCell cell, const RemovedSet& removed) const;

    const LevelFile& level_;
    CellGrid grid_;
    GridCell towardCamera_{0, 0, 1};
};
