// LevelCurve.h -- the difficulty curve of the generated levels: each level's mode in the hard / very hard
// rhythm, its piece count, the careless loss rate it aims at, its first clock, and the choice of the best of
// several generated clusters. The rhythm and the formulas are written down in docs/levels.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CarelessModel.h"
#include "LevelRater.h"
#include "level/LevelFile.h"

struct LevelPlan {
    int number = 1;
    int mode = 0;  // 0 normal, 1 hard, 2 very hard
    int pieces = 0;
    double depthBias = 0.5;
    std::uint64_t seed = 0;  // the first candidate's seed; candidate k uses seed + k
    double goalLoss = 0.0;   // the careless player's loss rate aimed at (DifficultyGoal)
    int moves = 0;           // the moves the game gives the level
    // A challenge's hard difficulty plays the same cluster with these moves toward this goal (0: none).
    int hardMoves = 0;
    double hardGoalLoss = 0.0;
    std::string name;  // the display name; LevelName(number) when empty
    // The cluster must show a blocked piece to the default camera at the start (a challenge: even its
    // easiest cluster shows what a wasted tap is).
    bool blockedInView = false;
};

struct CurveLevel {
    LevelFile level;
    LevelRating rating;
    CarelessForecast forecast;      // at the plan's moves, DifficultyGoal::kCareless, CarelessModel::kRuns
    CarelessForecast hardForecast;  // at the plan's hard moves, for a challenge
};

class LevelCurve {
public:
    static constexpr int kFirstGeneratedLevel = 13;  // levels 1 to 12 are made by hand
    static constexpr int kLastLevel = 100;
    static constexpr int kCandidates = 8;  // per normal level; hard levels try two and three times as many

    // Every 10th level is very hard (2), every other 5th hard (1), the rest normal (0).
    static int Mode(int number);
    static LevelPlan Plan(int number);
    // Challenge `n` with `pieces` pieces under `name`: both difficulties' moves and goals.
    static LevelPlan ChallengePlan(int n, int pieces, const std::string& name, int normalMoves,
                                   int hardMoves);
    // The first clock of a freshly generated level: 30 s, 3 s per piece and 4 s per removal round, rounded
    // up to 5 s. The shipped clock is then set from the careful bot's time (ClockFromCarefulTime).
    static int Seconds(int pieces, int depth);
    // The shipped clock: kClockFactor times the careful bot's seconds plus kClockSlack, rounded up to 5 s.
    static constexpr double kClockFactor = 3.0;
    static constexpr double kClockSlack = 30.0;
    static int ClockFromCarefulTime(double carefulSeconds);
    // The content rules a generated level must keep: something hidden from the default camera at the
    // start, no clearing without turning, at most half the pieces straight, 2 to 6 cells each.
    static bool KeepsContentRules(const LevelFile& level, const LevelRating& rating);
    // The same rules on the grid alone, cheap enough to ask after each change of a slide direction.
    static bool KeepsContentRules(const LevelFile& level);
    // Each candidate that keeps the rules is tightened toward the plan's goal (LevelTightener); the one
    // whose predicted loss ends nearest the goal is taken. nullopt when no candidate keeps the rules.
    static std::optional<CurveLevel> Build(const LevelPlan& plan);
    static std::string LevelName(int number);
};
