// DifficultyGoal.h -- the difficulty staircase: for each level, and for each challenge in its two
// difficulties, the share of plays the careless bot (tap chance kCareless, seeds 1 to kSeeds) should lose.
// The curve climbs from nothing on the first ten levels (their 40 moves cannot be lost) to kAt30 by level 30
// and kAt100 by level 100; a hard level asks 1.5 times and a very hard level 2 times the curve at its place.
// A challenge asks what a hard (normal difficulty) or very hard (hard difficulty) level would at the level
// that unlocks it. The goals are kept in assets/difficulty_goals.json, written by `level_tool goals`.
#pragma once

#include <optional>
#include <string>
#include <vector>

class DifficultyGoal {
public:
    static constexpr double kCareless = 0.3;
    static constexpr int kSeeds = 20;
    static constexpr int kLastEasyLevel = 10;
    static constexpr double kAt30 = 0.10;
    static constexpr double kAt100 = 0.25;

    // The curve at level `number` before the mode's factor.
    static double Curve(int number);
    static double ModeFactor(int mode);
    // The goal of level `number` in `mode` (0 normal, 1 hard, 2 very hard).
    static double ForLevel(int number, int mode);
    // The goal of challenge `n`, unlocked at level `reachLevel`.
    static double ForChallenge(int reachLevel, bool hard);

    std::vector<double> levels;           // entry k: level k + 1
    std::vector<double> challengeNormal;  // entry k: challenge k + 1
    std::vector<double> challengeHard;

    // The goals for `modes` (entry k: level k + 1) and for `challenges` challenges.
    static DifficultyGoal Build(const std::vector<int>& modes, int challenges);
    std::string Json() const;
    // nullopt, with one error line, when the file cannot be read or holds no goals.
    static std::optional<DifficultyGoal> Load(const std::string& path);
};
