// CarelessModel.h -- a fast stand-in for the careless autoplay bot on the cell grid: it predicts how often
// that bot loses a level against its move limit. Each step the player, with the careless chance, taps a
// random piece it can see (wasting a move when the piece is blocked); otherwise it taps the first free
// piece it can see in file order, and turns the cluster to the next side when it sees none. What it sees
// is the parallel view from one of the six sides (LevelView), starting from the default camera's. A play
// is lost when the pieces outlast the moves. The model's loss rate is matched to the real bot's by the
// calibration written in docs/balance.md.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "level/LevelFile.h"

struct CarelessForecast {
    int runs = 0;
    double lossRate = 0.0;          // share of plays lost on moves
    double meanBlockedTaps = 0.0;   // blocked taps per play, lost plays counted up to their last move
    double meanVisibleBlocked = 0;  // mean share of blocked pieces among those in view, over all taps
    double meanTurns = 0.0;         // turns of the cluster per play
};

class CarelessModel {
public:
    static constexpr int kRuns = 1000;
    static constexpr std::uint64_t kSeed = 20261226;

    explicit CarelessModel(const LevelFile& level);

    // `runs` plays with `moves` moves, each tap careless with chance `careless`.
    CarelessForecast Forecast(int moves, double careless, int runs = kRuns, std::uint64_t seed = kSeed) const;

    size_t pieces() const { return blockers_.size(); }

private:
    static constexpr int kViews = 6;

    // Per piece: the other pieces on the rays of its leading cells (it is free when all have gone).
    std::vector<std::vector<int>> blockers_;
    std::vector<std::vector<int>> holds_;  // per piece: the pieces whose blockers it is among
    // Per view, per piece, per cell: how many other pieces stand in front of that cell.
    std::array<std::vector<std::vector<int>>, kViews> cover_;
    // Per view, per piece: the (piece, cell) pairs it stands in front of.
    std::array<std::vector<std::vector<std::pair<int, int>>>, kViews> shades_;
};
