// LevelCurve.h -- the difficulty curve of the generated levels: each level's mode in the hard / very hard
// rhythm, its piece count and the chain depth it aims at, its clock, and the choice of the best of several
// generated clusters. The rhythm and the formulas are written down in docs/levels.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LevelRater.h"
#include "level/LevelFile.h"

struct LevelPlan {
    int number = 1;
    int mode = 0;  // 0 normal, 1 hard, 2 very hard
    int pieces = 0;
    int targetDepth = 0;
    double depthBias = 0.5;
    std::uint64_t seed = 0;  // the first candidate's seed; candidate k uses seed + k
};

struct CurveLevel {
    LevelFile level;
    LevelRating rating;
};

class LevelCurve {
public:
    static constexpr int kFirstGeneratedLevel = 13;  // levels 1 to 12 are made by hand
    static constexpr int kLastLevel = 100;
    static constexpr int kCandidates = 12;  // per normal level; hard levels try two and three times as many

    // Every 10th level is very hard (2), every other 5th hard (1), the rest normal (0).
    static int Mode(int number);
    static LevelPlan Plan(int number);
    // The level clock: 30 s, 3 s per piece and 4 s per removal round, rounded up to 5 s.
    static int Seconds(int pieces, int depth);
    // The content rules a generated level must keep: something hidden from the default camera at the
    // start, no clearing without turning, at most half the pieces straight, 2 to 6 cells each.
    static bool KeepsContentRules(const LevelFile& level, const LevelRating& rating);
    // The candidate nearest the plan's depth among those that keep the rules; nullopt when none does.
    static std::optional<CurveLevel> Build(const LevelPlan& plan);
    static std::string LevelName(int number);
};
