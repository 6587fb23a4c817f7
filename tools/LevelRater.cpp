// LevelRater.cpp -- solving twice (free run and camera-only run) and the printed report.
#include "LevelRater.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "LevelView.h"

namespace {

std::string Indices(const std::vector<size_t>& list) {
    return list.empty() ? std::string("none") : fmt::format("{}", fmt::join(list, " "));
}

std::string Rounds(const std::vector<std::vector<size_t>>& rounds) {
    std::vector<std::string> parts;
    for (const auto& round : rounds) parts.push_back(fmt::format("{}", fmt::join(round, " ")));
    return parts.empty() ? std::string("none") : fmt::format("{}", fmt::join(parts, " | "));
}

double MeanFreeShare(const LevelSolution& solution, size_t pieces) {
    if (solution.rounds.empty()) return 0.0;
    double sum = 0.0;
    size_t left = pieces;
    for (const auto& round : solution.rounds) {
        sum += static_cast<double>(round.size()) / static_cast<double>(left);
        left -= round.size();
    }
    return sum / static_cast<double>(solution.rounds.size());
}

}  // namespace

LevelRating LevelRater::Rate(const LevelFile& level) {
    const LevelSolver solver(level);
    const LevelView view(level);
    const RemovedSet none(level.pieces.size(), false);

    LevelRating rating;
    rating.pieces = level.pieces.size();
    rating.solution = solver.Solve();
    rating.solvableWithoutTurning = solver
                                        .Solve([&view](size_t piece, const RemovedSet& removed) {
                                            return !view.IsHidden(piece, removed);
                                        })
                                        .solvable;
    rating.initialFree = rating.solution.rounds.empty() ? 0 : rating.solution.rounds.front().size();
    rating.hiddenAtStart = view.Hidden(none);
    rating.meanFreeShare = MeanFreeShare(rating.solution, rating.pieces);
    rating.tutorialPiece = level.TutorialPiece();
    rating.tutorialFreeAtStart =
        rating.tutorialPiece >= 0 && solver.IsFree(static_cast<size_t>(rating.tutorialPiece), none);
    return rating;
}

std::string LevelRater::Report(const std::string& source, const LevelRating& r) {
    std::string out = fmt::format("{}: {} pieces, {}\n", source, r.pieces,
                                  r.solution.solvable ? "solvable" : "NOT solvable");
    out += fmt::format("  removal rounds: {}\n", Rounds(r.solution.rounds));
    if (!r.solution.solvable) out += fmt::format("  stuck: {}\n", Indices(r.solution.stuck));
    out += fmt::format("  rating: depth {} rounds, {} free at start, mean free share {:.2f}\n", r.rounds(),
                       r.initialFree, r.meanFreeShare);
    out += fmt::format("  hidden from the camera (+z, looking along -z): {}\n", Indices(r.hiddenAtStart));
    out += fmt::format("  without turning the cluster: {}\n",
                       r.solvableWithoutTurning ? "solvable" : "not solvable");
    if (r.tutorialPiece >= 0)
        out += fmt::format("  tutorial piece: {} ({})\n", r.tutorialPiece,
                           r.tutorialFreeAtStart ? "free at start" : "BLOCKED at start");
    return out;
}
