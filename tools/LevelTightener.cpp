// LevelTightener.cpp -- the greedy sweep over pieces and directions.
#include "LevelTightener.h"

#include <array>
#include <cmath>
#include <numeric>

#include "LevelRandom.h"

namespace {

constexpr std::array<SlideDirection, 6> kDirections = {SlideDirection::PlusX, SlideDirection::MinusX,
                                                       SlideDirection::PlusY, SlideDirection::MinusY,
                                                       SlideDirection::PlusZ, SlideDirection::MinusZ};
constexpr double kNearEnough = 0.01;

// A trial's forecasts: the first play's, and the second's when the goal has one.
struct Trial {
    CarelessForecast first, second;
};

double Miss(const Trial& t, const TightenGoal& goal) {
    double miss = std::abs(t.first.lossRate - goal.lossRate);
    if (goal.secondMoves > 0) miss += std::abs(t.second.lossRate - goal.secondLossRate);
    return miss;
}

// Nearer the goal first; at the same distance (the loss moves in whole plays), more blocked taps below
// the goal and fewer above it, which leads the sweep toward it.
bool Better(const Trial& a, const Trial& b, const TightenGoal& goal) {
    const double da = Miss(a, goal), db = Miss(b, goal);
    if (std::abs(da - db) > 1e-9) return da < db;
    return a.first.lossRate < goal.lossRate ? a.first.meanBlockedTaps > b.first.meanBlockedTaps + 1e-9
                                            : a.first.meanBlockedTaps < b.first.meanBlockedTaps - 1e-9;
}

}  // namespace

CarelessForecast LevelTightener::Tighten(LevelFile& level, const TightenGoal& goal, const Keeps& keeps,
                                         std::uint64_t seed) {
    auto forecast = [&goal](const LevelFile& l) {
        const CarelessModel model(l);
        Trial t;
        t.first = model.Forecast(goal.moves, goal.careless, goal.runs, goal.seed);
        if (goal.secondMoves > 0)
            t.second = model.Forecast(goal.secondMoves, goal.careless, goal.runs, goal.seed);
        return t;
    };
    Trial best = forecast(level);
    LevelRandom random(seed);
    std::vector<size_t> order(level.pieces.size());
    std::iota(order.begin(), order.end(), size_t{0});
    for (int pass = 0; pass < goal.passes; ++pass) {
        bool changed = false;
        random.Shuffle(order);
        for (size_t p : order) {
            if (Miss(best, goal) < kNearEnough) return best.first;
            const SlideDirection was = level.pieces[p].direction;
            SlideDirection keep = was;
            for (SlideDirection d : kDirections) {
                if (d == was) continue;
                level.pieces[p].direction = d;
                if (!keeps(level)) continue;
                const Trial trial = forecast(level);
                if (Better(trial, best, goal)) {
                    best = trial;
                    keep = d;
                }
            }
            level.pieces[p].direction = keep;
            changed |= keep != was;
        }
        if (!changed) break;
    }
    return best.first;
}
