// BalanceReport.h -- the autoplay bot's report: one CSV row per level and an SVG chart of pieces, moves
// used and time used per level (lost levels marked), written side by side.
#pragma once

#include <string>
#include <vector>

#include "app/Autoplay.h"

class BalanceReport {
public:
    static std::string Csv(const std::vector<LevelOutcome>& outcomes);
    static std::string Svg(const std::vector<LevelOutcome>& outcomes);
    // Writes the CSV to `csvPath` and the chart next to it (the same path ending in .svg); false, with
    // one error line, when either cannot be written.
    static bool Write(const std::vector<LevelOutcome>& outcomes, const std::string& csvPath);
};
