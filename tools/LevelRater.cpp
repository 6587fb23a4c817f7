// LevelRater.cpp -- solving twice (free run and camera-only run) and the printed report.
#include "LevelRater.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "LevelRandom.h"
#include "LevelView.h"

namespace {

// Measures how hard a level is and formats the figures as text. Rate solves the level twice with
// one solver, once taking every free piece and once only the free pieces the view does not report
// as hidden, and takes the round figures from the first solution. Random plays run only for a
// solvable level, because a play ends only when its last piece is gone. Report does no solving of
// its own and prints what the rating already holds.
std::string Indices(const std::vector<size_t>& list) {
    return list.empty() ? std::string("none") : fmt::format("{}", fmt::join(list, " "));
}

std::string Rounds(const std::vector<std::vector<size_t>>& rounds) {
    std::vector<std::string> parts;
    for (const auto& round : rounds) parts.push_back(fmt::format("{}", fmt::join(round, " ")));
    return parts.empty() ? std::string("none") : fmt::format("{}", fmt::join(parts, " | "));
}

// Each round is divided by the pieces left before it, so left shrinks only after the sum is
// updated. With 4 pieces and rounds of 2, 1 and 1 the shares are 2/4, 1/2 and 1/1, a mean of about
// 0.67. When the level gets stuck, the mean covers only the rounds that did happen.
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
    // The filter is asked again in every round with the current removals, so a piece hidden at
    // first can still go once the pieces covering it have left.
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
    if (rating.solution.solvable) rating.wastedTaps = ExpectedBlockedTaps(level);
    return rating;
}

double LevelRater::ExpectedBlockedTaps(const LevelFile& level, int runs, std::uint64_t seed) {
    const LevelSolver solver(level);
    if (runs <= 0 || !solver.Solve().solvable) return 0.0;
    LevelRandom random(seed);
    long blocked = 0;
    for (int run = 0; run < runs; ++run) {
        RemovedSet removed(level.pieces.size(), false);
        std::vector<size_t> inPlay(level.pieces.size());
        for (size_t i = 0; i < inPlay.size(); ++i) inPlay[i] = i;
        while (!inPlay.empty()) {
            const size_t at = static_cast<size_t>(random.Below(static_cast<int>(inPlay.size())));
            const size_t piece = inPlay[at];
            // A blocked piece stays in the list and may be drawn and counted again. The solvable
            // check above means some piece in play is free at every point, so the run can finish.
            if (!solver.IsFree(piece, removed)) {
                ++blocked;
                continue;
            }
            removed[piece] = true;
            // Filling the gap with the last entry avoids shifting the rest, and order does not
            // matter to a uniform draw: {0, 1, 2, 3} with at = 1 becomes {0, 3, 2}.
            inPlay[at] = inPlay.back();
            inPlay.pop_back();
        }
    }
    return static_cast<double>(blocked) / runs;
}

std::string LevelRater::Report(const std::string& source, const LevelRating& r) {
    std::string out = fmt::format("{}: {} pieces, {}\n", source, r.pieces,
                                  r.solution.solvable ? "solvable" : "NOT solvable");
    out += fmt::format("  removal rounds: {}\n", Rounds(r.solution.rounds));
    if (!r.solution.solvable) out += fmt::format("  stuck: {}\n", Indices(r.solution.stuck));
    out += fmt::format("  rating: depth {} rounds, {} free at start, mean free share {:.2f}\n", r.rounds(),
                       r.initialFree, r.meanFreeShare);
    if (r.solution.solvable)
        out += fmt::format("  a random tapper wastes {:.1f} taps on blocked pieces\n", r.wastedTaps);
    out += fmt::format("  hidden from the camera (+z, looking along -z): {}\n", Indices(r.hiddenAtStart));
    out += fmt::format("  without turning the cluster: {}\n",
                       r.solvableWithoutTurning ? "solvable" : "not solvable");
    if (r.tutorialPiece >= 0)
        out += fmt::format("  tutorial piece: {} ({})\n", r.tutorialPiece,
                           r.tutorialFreeAtStart ? "free at start" : "BLOCKED at start");
    return out;
}
