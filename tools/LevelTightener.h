// LevelTightener.h -- brings a generated cluster to a difficulty goal through its structure: it turns one
// piece's slide direction at a time (the cells stay where they are) and keeps a turn when the level stays
// solvable, still keeps the content rules, and the careless player's predicted loss (CarelessModel) comes
// nearer the goal. A piece turned to slide into its neighbours is blocked for longer, so the share of
// blocked pieces in view, and with it the wasted taps, grows; a piece turned outward frees it again.
#pragma once

#include <cstdint>
#include <functional>

#include "CarelessModel.h"
#include "level/LevelFile.h"

struct TightenGoal {
    int moves = 0;
    double careless = 0.3;
    double lossRate = 0.0;
    int runs = 300;  // plays per trial; the same seed for every trial, so that trials compare fairly
    std::uint64_t seed = CarelessModel::kSeed;
    int passes = 6;  // sweeps over every piece and direction at most
    // A second play of the same cluster with other moves and its own goal (a challenge's hard difficulty);
    // 0 moves for none. The sweep then brings the sum of the two misses down.
    int secondMoves = 0;
    double secondLossRate = 0.0;
};

class LevelTightener {
public:
    // True when a level may ship (solvable, the content rules).
    using Keeps = std::function<bool(const LevelFile&)>;

    // Changes `level` in place; returns the first play's forecast at the end.
    static CarelessForecast Tighten(LevelFile& level, const TightenGoal& goal, const Keeps& keeps,
                                    std::uint64_t seed);
};
