// LevelSolver.h -- the grid form of the game's path test and the search for a removal order. A piece is
// free when no other piece still in play occupies a cell on the ray from any of its leading cells along
// its slide direction. Freeing is monotone (a removal never blocks anything), so taking every free piece
// round after round clears the level exactly when the level can be cleared at all.
#pragma once

#include <functional>
#include <vector>

#include "CellGrid.h"
#include "level/LevelFile.h"

// Pieces that have left the cluster, indexed by piece.
using RemovedSet = std::vector<bool>;

struct LevelSolution {
    bool solvable = false;
    std::vector<std::vector<size_t>> rounds;  // the pieces removed together in each round, by index
    std::vector<size_t> order;                // the rounds one after the other
    std::vector<size_t> stuck;                // pieces left when no piece could go
};

class LevelSolver {
public:
    // May a free piece be taken now? (The default takes every free piece.)
    using Filter = std::function<bool(size_t piece, const RemovedSet& removed)>;

    explicit LevelSolver(const LevelFile& level);

    // The first piece in play in the way of `piece` (leading cells in cell order, nearest cell first), or
    // -1 when the piece is free.
    int Blocker(size_t piece, const RemovedSet& removed) const;
    bool IsFree(size_t piece, const RemovedSet& removed) const { return Blocker(piece, removed) < 0; }

    // Removes, round after round, every piece in play that is free and passes `filter`.
    LevelSolution Solve(const Filter& filter = {}) const;

private:
    const LevelFile& level_;
    CellGrid grid_;
};
