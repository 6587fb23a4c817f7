// LevelView.cpp -- the column test toward the camera.
#include "LevelView.h"

#include <cassert>

// Decides which pieces are covered by walking from each cell toward the camera until a piece still
// in play turns up or the grid ends. Hidden applies IsHidden to the remaining pieces, and one
// uncovered cell is enough to make a piece visible. The level must outlive the view.
LevelView::LevelView(const LevelFile& level) : level_(level), grid_(level) {}

LevelView::LevelView(const LevelFile& level, GridCell towardCamera)
    : level_(level), grid_(level), towardCamera_(towardCamera) {}

bool LevelView::IsHidden(size_t piece, const RemovedSet& removed) const {
    assert(piece < level_.pieces.size() && removed.size() == level_.pieces.size() &&
           "piece index out of range");
    for (const GridCell& cell : level_.pieces[piece].cells)
        if (!CellCovered(piece, cell, removed)) return false;
    return !level_.pieces[piece].cells.empty();
}

std::vector<size_t> LevelView::Hidden(const RemovedSet& removed) const {
    std::vector<size_t> hidden;
    for (size_t i = 0; i < level_.pieces.size(); ++i)
        if (!removed[i] && IsHidden(i, removed)) hidden.push_back(i);
    return hidden;
}

bool LevelView::CellCovered(size_t piece, GridCell cell, const RemovedSet& removed) const {
    // The step must be non-zero, or the walk would never leave the grid.
    for (GridCell c = cell + towardCamera_; grid_.Inside(c); c += towardCamera_) {
        const int owner = grid_.At(c);
        if (owner >= 0 && static_cast<size_t>(owner) != piece && !removed[owner]) return true;
    }
    return false;
}
