// LevelRater.h -- the figures the level tool prints for one level: whether it can be cleared (with and
// without turning the cluster), a removal order, how hard it is and which pieces the default camera
// cannot see at the start.
#pragma once

#include <cstdint>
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
    // Mean number of blocked taps a player who taps pieces in play at random spends before the level is
    // clear (LevelRater::kWasteRuns plays with a fixed seed): the taps a careless player wastes.
    double wastedTaps = 0.0;

    size_t rounds() const { return solution.rounds.size(); }
    // The longest chain of pieces that must leave one before the other: the removal rounds.
    size_t depth() const { return rounds(); }
};

class LevelRater {
public:
    static constexpr int kWasteRuns = 64;
    static constexpr std::uint64_t kWasteSeed = 20240601;

    static LevelRating Rate(const LevelFile& level);
    // Mean blocked taps over `runs` plays of a player who taps a random piece in play each time, seeded
    // with `seed`; 0 for a level that cannot be cleared (the plays would never end).
    static double ExpectedBlockedTaps(const LevelFile& level, int runs = kWasteRuns,
                                      std::uint64_t seed = kWasteSeed);
    // The tool's report for the level read from `source`, several lines ending in a newline.
    static std::string Report(const std::string& source, const LevelRating& rating);
};
