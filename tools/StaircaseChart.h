// StaircaseChart.h -- the difficulty staircase drawn and tabled: per level the goal, the model's predicted
// careless loss and the loss the careless bot measured over its seeds (one autoplay report per seed).
#pragma once

#include <string>
#include <vector>

struct StaircaseRow {
    int level = 0;
    int mode = 0;
    double goal = 0.0;
    double predicted = 0.0;
    int plays = 0;
    int lostOnMoves = 0;
    int lostOnClock = 0;
    int lostOther = 0;

    int lost() const { return lostOnMoves + lostOnClock + lostOther; }
    double measured() const { return plays ? static_cast<double>(lost()) / plays : 0.0; }
};

class StaircaseChart {
public:
    // Adds the regular levels of one autoplay report (its CSV text) to `rows` and its challenge plays to
    // `challenges` (`level` the challenge, `mode` 1 for hard); false when the text is no report.
    static bool AddReport(const std::string& csv, std::vector<StaircaseRow>& rows,
                          std::vector<StaircaseRow>& challenges);
    // Target (line), predicted (dashed line) and measured (dots, very hard ones red) per level.
    static std::string Svg(const std::vector<StaircaseRow>& rows);
    // A markdown table per block of ten levels, with a line for all levels.
    static std::string Table(const std::vector<StaircaseRow>& rows);
    // A markdown table with a line per challenge: both difficulties' goal, prediction and measure.
    static std::string ChallengeTable(const std::vector<StaircaseRow>& challenges);
};
