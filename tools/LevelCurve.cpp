// LevelCurve.cpp -- piece counts and depths per mode, the clock formula and the candidate search.
#include "LevelCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "DifficultyGoal.h"
#include "LevelGenerator.h"
#include "LevelTightener.h"
#include "LevelView.h"
#include "PlayMoves.h"
#include "scenes/ChallengePanelBuilder.h"

namespace {

constexpr int kFirstPieces = 25;  // the last hand-made level has 25
constexpr int kLastPieces = 40;
// This table and the two below are indexed by mode: normal, hard, very hard.
constexpr std::array<int, 3> kExtraPieces = {0, 4, 8};
// Hard levels look through more candidates for their deeper chains.
constexpr std::array<int, 3> kCandidatesPerMode = {LevelCurve::kCandidates, 2 * LevelCurve::kCandidates,
                                                   3 * LevelCurve::kCandidates};
constexpr std::array<double, 3> kDepthBias = {0.45, 0.7, 0.85};

// Counts the axes along which the cells differ. Cells (0,0,0), (1,0,0), (1,1,0) differ in x and y,
// so that piece is bent; a single cell counts as straight. The piece must have cells, since the
// extremes are dereferenced.
bool Straight(const LevelPiece& piece) {
    int axes = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [lo, hi] =
            std::minmax_element(piece.cells.begin(), piece.cells.end(),
                                [axis](GridCell a, GridCell b) { return a[axis] < b[axis]; });
        if ((*lo)[axis] != (*hi)[axis]) ++axes;
    }
    return axes <= 1;
}

// Progress through the generated levels, 0 at the first and 1 at the last.
double Progress(int number) {
    // Held as a double so that the division below keeps its fraction.
    const double span = LevelCurve::kLastLevel - LevelCurve::kFirstGeneratedLevel;
    return std::clamp((number - LevelCurve::kFirstGeneratedLevel) / span, 0.0, 1.0);
}

}  // namespace

// Tens are tested first because they are multiples of 5 as well: 20 gives 2, 15 gives 1.
int LevelCurve::Mode(int number) {
    if (number % 10 == 0) return 2;
    if (number % 5 == 0) return 1;
    return 0;
}

LevelPlan LevelCurve::Plan(int number) {
    LevelPlan plan;
    plan.number = number;
    plan.mode = Mode(number);
    const double t = Progress(number);
    // Level 50: t = 37 / 87 = 0.425, so 25 + 6.4 rounds to 31, and the very hard extra of 8 makes
    // 39.
    plan.pieces = static_cast<int>(std::lround(kFirstPieces + t * (kLastPieces - kFirstPieces))) +
                  kExtraPieces[plan.mode];
    plan.depthBias = kDepthBias[plan.mode];
    // Build adds up to 3 * kCandidates - 1 to this seed. Since the seeds of different levels lie
    // at least 7919 times 3 * kCandidates apart, no two levels try the same one.
    plan.seed = 7919ull * static_cast<std::uint64_t>(number) * 3 * kCandidates;
    plan.goalLoss = DifficultyGoal::ForLevel(number, plan.mode);
    // Takes the piece count with the mode's extra pieces in it, so it has to follow plan.pieces.
    plan.moves = PlayMoves::ForLevel(number, plan.pieces);
    return plan;
}

LevelPlan LevelCurve::ChallengePlan(int n, int pieces, const std::string& name, int normalMoves,
                                    int hardMoves) {
    LevelPlan plan;
    plan.number = n;
    plan.mode = 1;  // the hard levels' deeper choice and candidate count
    plan.pieces = pieces;
    plan.depthBias = kDepthBias[plan.mode];
    // Spaced like the level seeds but with another multiplier, so challenge n does not repeat the
    // clusters of level n.
    plan.seed = 104729ull * static_cast<std::uint64_t>(n) * 3 * kCandidates;
    plan.goalLoss = DifficultyGoal::ForChallenge(ChallengePanelBuilder::ReachLevel(n, false), false);
    plan.moves = normalMoves;
    plan.hardGoalLoss = DifficultyGoal::ForChallenge(ChallengePanelBuilder::ReachLevel(n, true), true);
    plan.hardMoves = hardMoves;
    plan.name = name;
    plan.blockedInView = true;
    return plan;
}

// Integer division after adding 4 rounds up to a multiple of 5: 25 pieces at depth 6 give 30 + 75
// + 24 = 129, then 133 / 5 * 5 = 130.
int LevelCurve::Seconds(int pieces, int depth) {
    const int raw = 30 + 3 * pieces + 4 * depth;
    return (raw + 4) / 5 * 5;
}

// 41 s gives 3 * 41 + 30 = 153, rounded up to 155. The tiny subtraction keeps a floating-point
// error from lifting an exact multiple such as 150 to 155. Negative times count as 0 and give 30.
int LevelCurve::ClockFromCarefulTime(double carefulSeconds) {
    const double raw = kClockFactor * std::max(carefulSeconds, 0.0) + kClockSlack;
    return static_cast<int>(std::ceil(raw / 5.0 - 1e-9)) * 5;
}

bool LevelCurve::KeepsContentRules(const LevelFile& level, const LevelRating& rating) {
    if (!rating.solution.solvable || rating.hiddenAtStart.empty() || rating.solvableWithoutTurning)
        return false;
    size_t straight = 0;
    for (const LevelPiece& piece : level.pieces) {
        // Tested before Straight, which cannot take a piece without cells.
        if (piece.cells.size() < 2 || piece.cells.size() > 6) return false;
        straight += Straight(piece);
    }
    // Doubling avoids a rounded half: 5 straight pieces of 10 pass, 5 of 9 do not.
    return straight * 2 <= level.pieces.size();
}

// Solves the grid directly instead of reading a LevelRating. Piece sizes and the share of straight
// pieces are not looked at here; Build asks the other overload for those before and after
// tightening.
bool LevelCurve::KeepsContentRules(const LevelFile& level) {
    const LevelSolver solver(level);
    if (!solver.Solve().solvable) return false;
    const LevelView view(level);
    if (view.Hidden(RemovedSet(level.pieces.size(), false)).empty()) return false;
    // Solves again, letting a piece go only while the default camera can see it, given what has
    // already left. If that still clears the level, no turn is needed and the level is refused.
    return !solver
                .Solve([&view](size_t piece, const RemovedSet& removed) {
                    return !view.IsHidden(piece, removed);
                })
                .solvable;
}

namespace {

// Looks at the starting cluster only: one piece that is both in view and not free is enough.
bool ShowsABlockedPiece(const LevelFile& level) {
    const LevelSolver solver(level);
    const LevelView view(level);
    const RemovedSet none(level.pieces.size(), false);
    for (size_t p = 0; p < level.pieces.size(); ++p)
        if (!view.IsHidden(p, none) && !solver.IsFree(p, none)) return true;
    return false;
}

}  // namespace

// Tries consecutive seeds, and keeps the candidate with the smallest miss from the goal, however
// large that miss is. It gives nothing only when every candidate fails to generate or breaks a
// rule.
std::optional<CurveLevel> LevelCurve::Build(const LevelPlan& plan) {
    std::optional<CurveLevel> best;
    double bestMiss = 0;
    for (int k = 0; k < kCandidatesPerMode[plan.mode]; ++k) {
        GeneratorSettings settings;
        settings.seed = plan.seed + static_cast<std::uint64_t>(k);
        settings.pieces = plan.pieces;
        settings.depthBias = plan.depthBias;
        settings.name = plan.name.empty() ? LevelName(plan.number) : plan.name;
        std::optional<LevelFile> level = LevelGenerator::Generate(settings);
        if (!level) continue;
        // Asked before tightening too, so that no tightening is spent on a cluster that already
        // breaks the rules.
        if (!KeepsContentRules(*level, LevelRater::Rate(*level)) ||
            (plan.blockedInView && !ShowsABlockedPiece(*level)))
            continue;
        TightenGoal goal;
        goal.moves = plan.moves;
        goal.careless = DifficultyGoal::kCareless;
        goal.lossRate = plan.goalLoss;
        goal.secondMoves = plan.hardMoves;
        goal.secondLossRate = plan.hardGoalLoss;
        const bool blockedInView = plan.blockedInView;
        // Works on the level in place. The predicate covers the view rules and, for a challenge,
        // the blocked piece in sight, so that aiming at the loss rate does not trade them away.
        LevelTightener::Tighten(
            *level, goal,
            [blockedInView](const LevelFile& l) {
                return KeepsContentRules(l) && (!blockedInView || ShowsABlockedPiece(l));
            },
            settings.seed);
        // The earlier rating described the cluster before tightening, so it is made afresh, and
        // the full rules are checked on the result.
        LevelRating rating = LevelRater::Rate(*level);
        if (!KeepsContentRules(*level, rating) || (plan.blockedInView && !ShowsABlockedPiece(*level)))
            continue;
        const CarelessModel model(*level);
        // Uses the default runs and seed for each candidate, so their loss rates are compared on
        // equal terms.
        const CarelessForecast forecast = model.Forecast(plan.moves, DifficultyGoal::kCareless);
        const CarelessForecast hard = plan.hardMoves > 0
                                          ? model.Forecast(plan.hardMoves, DifficultyGoal::kCareless)
                                          : CarelessForecast{};
        // Both difficulties weigh the same: 0.12 against a goal of 0.10 and 0.18 against 0.20 make
        // a miss of 0.04. Without hard moves only the first part counts.
        const double miss = std::abs(forecast.lossRate - plan.goalLoss) +
                            (plan.hardMoves > 0 ? std::abs(hard.lossRate - plan.hardGoalLoss) : 0.0);
        // On a tie the earlier candidate stays, so the result does not depend on later equals.
        if (!best || miss < bestMiss) {
            best = CurveLevel{std::move(*level), std::move(rating), forecast, hard};
            bestMiss = miss;
        }
    }
    return best;
}

std::string LevelCurve::LevelName(int number) {
    static const std::array<const char*, 10> kFirst = {"Tight",  "Tangled", "Hidden",  "Crooked", "Nested",
                                                       "Locked", "Twisted", "Stacked", "Knotted", "Folded"};
    static const std::array<const char*, 10> kSecond = {"Knot",  "Crate", "Puzzle", "Hive", "Bundle",
                                                        "Block", "Tower", "Core",   "Nest", "Web"};
    const int n = std::max(number, 0);
    // Level 13 takes first word 3 and second word (1 + 39) % 10 = 0, giving "Crooked Knot". The
    // tens digit shifts the second word, so levels 1 to 100 all get different names; negative
    // numbers are named like 0.
    return std::string(kFirst[n % 10]) + " " + kSecond[(n / 10 + n * 3) % 10];
}
