// BalanceReport.cpp -- the CSV columns and a plain SVG line chart (no fonts beyond the viewer's default).
#include "app/BalanceReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"

namespace {

// The margins leave a plot area of 930 by 350 units (1000 - 50 - 20 and 420 - 30 - 40); the axis
// labels and the legend are drawn in them.
constexpr double kWidth = 1000, kHeight = 420, kLeft = 50, kRight = 20, kTop = 30, kBottom = 40;

// One chart line. `value` is a plain function pointer, so the lambdas below must stay without
// captures.
struct Series {
    const char* name;
    const char* colour;
    double (*value)(const LevelOutcome&);
};

// The order here sets each legend place and the drawing order, a later line lying over an earlier
// one.
const Series kSeries[] = {
    {"pieces", "#1766d3", [](const LevelOutcome& o) { return static_cast<double>(o.pieces); }},
    {"moves used", "#e08a00", [](const LevelOutcome& o) { return static_cast<double>(o.movesUsed); }},
    {"time used (s)", "#2a9d4b", [](const LevelOutcome& o) { return static_cast<double>(o.timeUsed); }},
};

bool WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends as "\n" on Windows too.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open leaves the stream in a failed state and turns the insertion into a no-op, so
    // one check covers both.
    if (!out) Log::Error(fmt::format("Balance report '{}' cannot be written", path));
    return static_cast<bool>(out);
}

}  // namespace

// The values must stay in the order of the header row. No field is quoted: labels, numbers and the
// fixed end words hold no comma.
std::string BalanceReport::Csv(const std::vector<LevelOutcome>& outcomes) {
    std::string out =
        "level,mode,pieces,result,moves_given,moves_used,clock_s,time_used_s,taps,blocked_taps,turns,"
        "boosters_used\n";
    for (const LevelOutcome& o : outcomes)
        out += fmt::format("{},{},{},{},{},{},{:.0f},{:.2f},{},{},{},{}\n", o.Label(), o.mode, o.pieces,
                           o.end, o.movesGiven, o.movesUsed, o.clock, o.timeUsed, o.taps, o.blockedTaps,
                           o.turns, o.boostersUsed);
    return out;
}

std::string BalanceReport::Svg(const std::vector<LevelOutcome>& outcomes) {
    // Starting at 1 keeps the scale above zero when there are no outcomes or all values are 0,
    // since y() divides by it.
    double top = 1;
    for (const LevelOutcome& o : outcomes)
        for (const Series& s : kSeries) top = std::max(top, s.value(o));
    // Rounds up to the next ten: a highest value of 43 gives an axis up to 50.
    top = std::ceil(top / 10) * 10;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const size_t n = outcomes.size();
    // A single outcome sits in the middle (50 + 465 = 515), which also avoids dividing by n - 1 =
    // 0.
    auto x = [&](size_t i) { return kLeft + (n > 1 ? plotW * i / (n - 1) : plotW / 2); };
    // SVG's y grows downwards, so 0 lands at 380 and `top` at 30.
    auto y = [&](double v) { return kTop + plotH * (1 - v / top); };

    std::string out = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
        kWidth, kHeight);
    // Five grid lines from 0 to `top`, labelled in whole numbers: with top = 50 the line at 37.5
    // reads 38.
    for (int g = 0; g <= 4; ++g) {
        const double v = top * g / 4;
        out += fmt::format(
            "<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>"
            "<text x=\"{}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"end\">{:.0f}</text>\n",
            kLeft, y(v), kWidth - kRight, y(v), kLeft - 4, y(v) + 4, v);
    }
    // Steps by position, not by level number: a run from level 5 is labelled 5, 15, 25.
    for (size_t i = 0; i < n; i += 10)
        out += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"11\" text-anchor=\"middle\">{}</text>\n",
                           x(i), kHeight - kBottom + 16, outcomes[i].Label());
    for (size_t s = 0; s < std::size(kSeries); ++s) {
        std::string points;
        for (size_t i = 0; i < n; ++i)
            points += fmt::format("{:.1f},{:.1f} ", x(i), y(kSeries[s].value(outcomes[i])));
        out += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"1.5\" points=\"{}\"/>\n",
                           kSeries[s].colour, points);
        out += fmt::format("<text x=\"{}\" y=\"18\" font-size=\"12\" fill=\"{}\">{}</text>\n",
                           kLeft + 140 * s, kSeries[s].colour, kSeries[s].name);
    }
    // Drawn after the lines so that the dots lie on top, each at its level's piece count; the
    // title shows as a tooltip in a browser.
    for (size_t i = 0; i < n; ++i)
        if (!outcomes[i].won)
            out += fmt::format(
                "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4\" fill=\"#c01212\"><title>level {} {} lost "
                "({})</title></circle>\n",
                x(i), y(outcomes[i].pieces), outcomes[i].Label(), outcomes[i].ModeName(), outcomes[i].end);
    // Takes the legend place after the last series, here x = 50 + 140 * 3 = 470.
    out += fmt::format("<text x=\"{}\" y=\"18\" font-size=\"12\" fill=\"#c01212\">lost level</text>\n",
                       kLeft + 140 * std::size(kSeries));
    return out + "</svg>\n";
}

bool BalanceReport::Write(const std::vector<LevelOutcome>& outcomes, const std::string& csvPath) {
    const std::string svgPath = std::filesystem::path(csvPath).replace_extension(".svg").string();
    // The CSV result is stored first and the chart written before the `&&`, so a failure of one
    // file does not keep the other from being written.
    const bool csv = WriteText(csvPath, Csv(outcomes));
    return WriteText(svgPath, Svg(outcomes)) && csv;
}
