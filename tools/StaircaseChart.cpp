// StaircaseChart.cpp -- reading the autoplay reports, the SVG and the table.
#include "StaircaseChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// The margins leave a plot area 820 wide (60 to 880) and 280 high (30 to 310); X and Y map into
// it.
constexpr double kWidth = 900, kHeight = 360, kLeft = 60, kRight = 20, kTop = 30, kBottom = 50;
constexpr double kTopShare = 1.0;

double X(double level, int last) {
    return kLeft + (level - 1) / std::max(last - 1, 1) * (kWidth - kLeft - kRight);
}
// SVG's y grows downwards, hence 1 - share: a share of 0 lands at 310, 0.5 at 170 and 1 at 30.
double Y(double share) {
    return kTop + (1.0 - share / kTopShare) * (kHeight - kTop - kBottom);
}

// Finds the row or adds it. Without a mode the level alone decides, as for regular levels;
// challenges pass theirs, so normal and hard plays stay in separate rows. The returned reference
// holds only until the next call, which may grow and reorder the vector.
StaircaseRow& RowFor(std::vector<StaircaseRow>& rows, int level, int mode = -1) {
    auto same = [&](const StaircaseRow& r) { return r.level == level && (mode < 0 || r.mode == mode); };
    for (StaircaseRow& r : rows)
        if (same(r)) return r;
    rows.push_back(StaircaseRow{});
    rows.back().level = level;
    rows.back().mode = std::max(mode, 0);
    // Svg takes the highest level from the last row and Table cuts its blocks from neighbouring
    // rows, so both rely on this order.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.level != b.level ? a.level < b.level : a.mode < b.mode;
    });
    // Sorting may have moved the new row, so it is looked up again; the return after the loop is
    // there for form, as the row was just added.
    for (StaircaseRow& r : rows)
        if (same(r)) return r;
    return rows.back();
}

std::string Percent(double v) {
    return fmt::format("{:.1f} %", 100.0 * v);
}

// The member pointer lets one function draw both the goal line and the predicted line, as "x,y"
// pairs parted by spaces.
std::string Polyline(const std::vector<StaircaseRow>& rows, double StaircaseRow::*value, int last) {
    std::string points;
    for (const StaircaseRow& r : rows) points += fmt::format("{:.1f},{:.1f} ", X(r.level, last), Y(r.*value));
    return points;
}

}  // namespace

// Counts are added to what the vectors already hold, so one call per report sums the plays over
// all seeds. The header is tested before any row is touched: a false return leaves both vectors as
// they were.
bool StaircaseChart::AddReport(const std::string& csv, std::vector<StaircaseRow>& rows,
                               std::vector<StaircaseRow>& challenges) {
    std::stringstream in(csv);
    std::string line;
    std::getline(in, line);
    if (!line.starts_with("level,mode,pieces,result")) return false;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        // Blank and cut-off lines are passed over, and the test on cells[0] guards the look at its
        // first character below.
        if (cells.size() < 4 || cells[0].empty()) continue;
        // A challenge is written with a leading "c": "c4" becomes challenge 4, read from the
        // character after it.
        const bool challenge = cells[0][0] == 'c';
        const int mode = std::atoi(cells[1].c_str());
        StaircaseRow& r = challenge ? RowFor(challenges, std::atoi(cells[0].c_str() + 1), mode)
                                    : RowFor(rows, std::atoi(cells[0].c_str()));
        // RowFor stores mode 0 for a new regular level, since it was given none; the report's mode
        // replaces it here.
        r.mode = mode;
        ++r.plays;
        const std::string& result = cells[3];
        // A win adds to `plays` alone. Any result other than the three named counts as lostOther,
        // so lost() plus the wins equals `plays`.
        if (result == "moves")
            ++r.lostOnMoves;
        else if (result == "clock")
            ++r.lostOnClock;
        else if (result != "won")
            ++r.lostOther;
    }
    return true;
}

std::string StaircaseChart::Svg(const std::vector<StaircaseRow>& rows) {
    // The rows must be sorted by level, as RowFor leaves them. Without rows the grid and legend
    // are still drawn.
    const int last = rows.empty() ? 1 : rows.back().level;
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" "
        "fill=\"white\"/>\n",
        kWidth, kHeight);
    for (int pct = 0; pct <= 100; pct += 10) {
        const double y = Y(pct / 100.0);
        svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>\n", kLeft,
                           y, kWidth - kRight, y);
        // The label's baseline is set 4 below the grid line, so that the text looks centred on it.
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{} %</text>\n", kLeft - 6, y + 4,
                           pct);
    }
    for (int level = 10; level <= last; level += 10)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", X(level, last),
                           kHeight - kBottom + 16, level);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">level</text>\n", (kLeft + kWidth) / 2,
                       kHeight - 12);
    svg += fmt::format("<polyline fill=\"none\" stroke=\"#1766d3\" stroke-width=\"2\" points=\"{}\"/>\n",
                       Polyline(rows, &StaircaseRow::goal, last));
    svg += fmt::format(
        "<polyline fill=\"none\" stroke=\"#888\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\" "
        "points=\"{}\"/>\n",
        Polyline(rows, &StaircaseRow::predicted, last));
    for (const StaircaseRow& r : rows) {
        // A level without plays gets no dot, because measured() returns 0 there and would look
        // like a level nobody lost. The dots come after the lines so that they lie on top.
        if (!r.plays) continue;
        const char* colour = r.mode == 2 ? "#a31212" : r.mode == 1 ? "#711bed" : "#e08a00";
        svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.5\" fill=\"{}\"/>\n", X(r.level, last),
                           Y(r.measured()), colour);
    }
    // The legend sits in the top margin at y = 18. Its arguments are numbered because {1}, the
    // height of the lines and dots, and {4}, the text baseline, are used several times.
    const double ly = kTop - 12;
    svg += fmt::format(
        "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#1766d3\" stroke-width=\"2\"/>"
        "<text x=\"{3}\" y=\"{4}\">goal</text>\n"
        "<line x1=\"{5}\" y1=\"{1}\" x2=\"{6}\" y2=\"{1}\" stroke=\"#888\" stroke-dasharray=\"4 3\"/>"
        "<text x=\"{7}\" y=\"{4}\">predicted (model)</text>\n"
        "<circle cx=\"{8}\" cy=\"{1}\" r=\"3.5\" fill=\"#e08a00\"/><circle cx=\"{9}\" cy=\"{1}\" r=\"3.5\" "
        "fill=\"#711bed\"/><circle cx=\"{10}\" cy=\"{1}\" r=\"3.5\" fill=\"#a31212\"/>"
        "<text x=\"{11}\" y=\"{4}\">measured, careless bot (normal, hard, very hard)</text>\n",
        kLeft, ly, kLeft + 24, kLeft + 30, ly + 4, kLeft + 80, kLeft + 104, kLeft + 110, kLeft + 240,
        kLeft + 250, kLeft + 260, kLeft + 270);
    return svg + "</svg>\n";
}

std::string StaircaseChart::Table(const std::vector<StaircaseRow>& rows) {
    std::string out =
        "| Levels | Goal (mean) | Predicted (mean) | Measured | Lost plays | Lost on moves / clock | Hard: "
        "goal / "
        "measured | Very hard: goal / measured |\n|---|---|---|---|---|---|---|---|\n";
    // Goal and prediction are averaged per level, but the measured loss is pooled over plays: 1
    // lost of 4 and 6 lost of 6 give 7 of 10, 70 %, not the 62.5 % mean of the two shares.
    auto line = [&out](const std::string& label, const std::vector<const StaircaseRow*>& block) {
        double goal = 0, predicted = 0, hardGoal = 0, veryGoal = 0;
        int plays = 0, lost = 0, moves = 0, clock = 0, hardPlays = 0, hardLost = 0, veryPlays = 0,
            veryLost = 0, hard = 0, very = 0;
        for (const StaircaseRow* r : block) {
            goal += r->goal;
            predicted += r->predicted;
            plays += r->plays;
            lost += r->lost();
            moves += r->lostOnMoves;
            clock += r->lostOnClock;
            // Hard and very hard levels are counted again in sums of their own; they also stay in
            // the block's totals above.
            if (r->mode == 1) hardGoal += r->goal, hardPlays += r->plays, hardLost += r->lost(), ++hard;
            if (r->mode == 2) veryGoal += r->goal, veryPlays += r->plays, veryLost += r->lost(), ++very;
        }
        const double n = std::max<size_t>(block.size(), 1);
        auto pct = [](double v) { return fmt::format("{:.1f} %", 100.0 * v); };
        // A block without levels of that mode shows "-", which keeps it apart from a real 0 %.
        auto pair = [&pct](int count, double g, int p, int l) {
            return count ? pct(g / count) + " / " + pct(p ? static_cast<double>(l) / p : 0.0)
                         : std::string("-");
        };
        out += fmt::format("| {} | {} | {} | {} | {} of {} | {} / {} | {} | {} |\n", label, pct(goal / n),
                           pct(predicted / n), pct(plays ? static_cast<double>(lost) / plays : 0.0), lost,
                           plays, moves, clock, pair(hard, hardGoal, hardPlays, hardLost),
                           pair(very, veryGoal, veryPlays, veryLost));
    };
    // Pointers into `rows`, which stays unchanged while they are in use.
    std::vector<const StaircaseRow*> all, block;
    for (size_t i = 0; i < rows.size(); ++i) {
        all.push_back(&rows[i]);
        block.push_back(&rows[i]);
        // A block ends at a multiple of ten or at the last row, and its label comes from the rows
        // it holds: levels 13 to 27 give "13-20" and "21-27".
        if (rows[i].level % 10 == 0 || i + 1 == rows.size()) {
            line(fmt::format("{}-{}", block.front()->level, block.back()->level), block);
            block.clear();
        }
    }
    if (!all.empty()) line("all", all);
    return out;
}

std::string StaircaseChart::ChallengeTable(const std::vector<StaircaseRow>& challenges) {
    std::string out =
        "| Challenge | Normal: goal | predicted | measured | Hard: goal | predicted | measured |\n"
        "|---|---|---|---|---|---|---|\n";
    for (const StaircaseRow& r : challenges) {
        if (r.mode != 0) continue;
        // The line is left open after the normal half; the hard half or its dashes below close it,
        // so each line has the header's seven columns.
        out += fmt::format("| {} | {} | {} | {} ({} of {})", r.level, Percent(r.goal), Percent(r.predicted),
                           Percent(r.measured()), r.lost(), r.plays);
        const auto hard = std::find_if(challenges.begin(), challenges.end(), [&r](const StaircaseRow& h) {
            return h.level == r.level && h.mode == 1;
        });
        if (hard != challenges.end())
            out +=
                fmt::format(" | {} | {} | {} ({} of {}) |\n", Percent(hard->goal), Percent(hard->predicted),
                            Percent(hard->measured()), hard->lost(), hard->plays);
        else
            out += " | - | - | - |\n";
    }
    return out;
}
