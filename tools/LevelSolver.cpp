// LevelSolver.cpp -- ray walks over the cell grid and the round-by-round removal.
#include "LevelSolver.h"

#include <cassert>

#include "level/LevelGeometry.h"

// Finds removable pieces by walking rays over a grid of cell owners. Solve tests the remaining
// pieces through IsFree, which relies on Blocker, and repeats until none are left or none can go.
// Removals live in a separate set and the grid stays as built, so one solver can serve many runs.
// The level is held by reference and must outlive the solver.
LevelSolver::LevelSolver(const LevelFile& level) : level_(level), grid_(level) {}

int LevelSolver::Blocker(size_t piece, const RemovedSet& removed) const {
    assert(piece < level_.pieces.size() && removed.size() == level_.pieces.size() &&
           "piece index out of range");
    const LevelPiece& p = level_.pieces[piece];
    const GridCell step = LevelGeometry::Step(p.direction);
    for (size_t lead : LevelGeometry::LeadingCells(p)) {
        for (GridCell cell = p.cells[lead] + step; grid_.Inside(cell); cell += step) {
            const int owner = grid_.At(cell);
            // A bent piece can have its own cells on the ray, and they move along with it.
            if (owner >= 0 && static_cast<size_t>(owner) != piece && !removed[owner]) return owner;
        }
    }
    return -1;
}

LevelSolution LevelSolver::Solve(const Filter& filter) const {
    LevelSolution solution;
    RemovedSet removed(level_.pieces.size(), false);
    size_t left = level_.pieces.size();
    while (left > 0) {
        std::vector<size_t> round;
        for (size_t i = 0; i < level_.pieces.size(); ++i)
            if (!removed[i] && IsFree(i, removed) && (!filter || filter(i, removed))) round.push_back(i);
        if (round.empty()) break;
        // The whole round is decided on the state before it: its pieces are free at the same time.
        for (size_t i : round) removed[i] = true;
        // The size and indices must be read before the move below empties round.
        left -= round.size();
        solution.order.insert(solution.order.end(), round.begin(), round.end());
        solution.rounds.push_back(std::move(round));
    }
    for (size_t i = 0; i < level_.pieces.size(); ++i)
        if (!removed[i]) solution.stuck.push_back(i);
    solution.solvable = solution.stuck.empty();
    return solution;
}
