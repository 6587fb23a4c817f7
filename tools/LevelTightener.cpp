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

// Nearer the goal first; at the same distance (the loss moves in whole plays), more blocked taps below
// the goal and fewer above it, which leads the sweep toward it.
bool Better(const CarelessForecast& a, const CarelessForecast& b, double goal) {
    const double da = std::abs(a.lossRate - goal), db = std::abs(b.lossRate - goal);
    if (std::abs(da - db) > 1e-9) return da < db;
    return a.lossRate < goal ? a.meanBlockedTaps > b.meanBlockedTaps + 1e-9
                             : a.meanBlockedTaps < b.meanBlockedTaps - 1e-9;
}

}  // namespace

CarelessForecast LevelTightener::Tighten(LevelFile& level, const TightenGoal& goal, const Keeps& keeps,
                                         std::uint64_t seed) {
    auto forecast = [&goal](const LevelFile& l) {
        return CarelessModel(l).Forecast(goal.moves, goal.careless, goal.runs, goal.seed);
    };
    CarelessForecast best = forecast(level);
    LevelRandom random(seed);
    std::vector<size_t> order(level.pieces.size());
    std::iota(order.begin(), order.end(), size_t{0});
    for (int pass = 0; pass < goal.passes; ++pass) {
        bool changed = false;
        random.Shuffle(order);
        for (size_t p : order) {
            if (std::abs(best.lossRate - goal.lossRate) < kNearEnough) return best;
            const SlideDirection was = level.pieces[p].direction;
            SlideDirection keep = was;
            for (SlideDirection d : kDirections) {
                if (d == was) continue;
                level.pieces[p].direction = d;
                if (!keeps(level)) continue;
                const CarelessForecast trial = forecast(level);
                if (Better(trial, best, goal.lossRate)) {
                    best = trial;
                    keep = d;
                }
            }
            level.pieces[p].direction = keep;
            changed |= keep != was;
        }
        if (!changed) break;
    }
    return best;
}
