// LevelRater.h -- the figures the level tool prints for one level: whether it can be cleared (with and
// without turning the cluster), a removal order, how hard it is and which pieces the default camera
// cannot see at the start.
#pragma once

#include <string>
#include <vector>

#include "LevelSolver.h"
#include "level/LevelFile.h"

struct LevelRating {
    size_t pieces = 0;
    LevelSolution solution;               // any free piece may go
    bool solvableWithoutTurning = false;  // only free pieces that the default camera sees may go
    size_t initialFree = 0;               // free pieces at the start
    std::vector<size_t> hiddenAtStart;    // hidden from the default camera at the start (LevelView)
    // Mean over the removal rounds of (free pieces / pieces left): the share of good taps open to the
    // player. Lower is harder; 1 means every piece is free.
    double meanFreeShare = 0.0;
    int tutorialPiece = -1;
    bool tutorialFreeAtStart = false;

    size_t rounds() const { return solution.rounds.size(); }
};

class LevelRater {
public:
    static LevelRating Rate(const LevelFile& level);
    // The tool's report for the level read from `source`, several lines ending in a newline.
    static std::string Report(const std::string& source, const LevelRating& rating);
};
