// The grid path test and solver, the default camera's hidden pieces and the rating built on both.
#include <gtest/gtest.h>

#include <vector>

#include "LevelRater.h"
#include "LevelSolver.h"
#include "LevelView.h"

namespace {

LevelPiece Piece(std::vector<GridCell> cells, SlideDirection direction) {
    LevelPiece piece;
    piece.cells = std::move(cells);
    piece.direction = direction;
    return piece;
}

LevelFile Level(std::vector<LevelPiece> pieces) {
    LevelFile level;
    level.pieces = std::move(pieces);
    return level;
}

// Builds the in-play mask that the solver and the view take: one flag per piece, true once it is
// gone. Indexes in `gone` must be below the piece count, because they are written without a check.
RemovedSet Removed(const LevelFile& level, std::vector<size_t> gone = {}) {
    RemovedSet removed(level.pieces.size(), false);
    for (size_t i : gone) removed[i] = true;
    return removed;
}

// One level with some pieces already gone. `blockers` has entries just for the pieces still in
// play, in piece order, so it is shorter than the piece list when `gone` is not empty.
struct BlockerCase {
    const char* label;
    LevelFile level;
    std::vector<size_t> gone;
    std::vector<int> blockers;  // per piece; -1 free (gone pieces are not asked)
};

TEST(LevelSolver, BlockerIsTheNearestPieceInPlayOnALeadingRay) {
    // Its leading cell is (1,0,0), so its ray runs through (2,0,0), (3,0,0) and on. A piece at
    // (5,0,0) is hit, while one at (3,1,0) lies a row off the ray.
    const LevelPiece slideX = Piece({{0, 0, 0}, {1, 0, 0}}, SlideDirection::PlusX);
    const std::vector<BlockerCase> cases{
        {"far piece on the ray blocks",
         Level({slideX, Piece({{5, 0, 0}, {5, 1, 0}}, SlideDirection::PlusY)}),
         {},
         {1, -1}},
        {"piece beside the ray does not",
         Level({slideX, Piece({{3, 1, 0}, {3, 2, 0}}, SlideDirection::PlusY)}),
         {},
         {-1, -1}},
        {"a piece behind does not",
         Level({slideX, Piece({{-1, 0, 0}, {-1, 1, 0}}, SlideDirection::MinusY)}),
         {},
         {-1, -1}},
        {"a removed piece no longer blocks",
         Level({slideX, Piece({{5, 0, 0}, {5, 1, 0}}, SlideDirection::PlusY)}),
         {1},
         {-1}},
        {"the nearer of two is reported",
         Level(
             {slideX, Piece({{6, 0, 0}}, SlideDirection::PlusY), Piece({{3, 0, 0}}, SlideDirection::PlusY)}),
         {},
         {2, -1, -1}},
        {"own cells ahead never block",
         Level({Piece({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, SlideDirection::MinusX)}),
         {},
         {-1}},
        // The U's left arm leads too, so a piece held in the gap of the U blocks it.
        {"piece in a U's gap blocks the U",
         Level({Piece({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, SlideDirection::PlusY),
                Piece({{0, 1, 0}}, SlideDirection::PlusZ)}),
         {},
         {1, -1}},
        {"a side leading cell is tested too",
         Level({Piece({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, SlideDirection::PlusZ),
                Piece({{1, 1, 3}}, SlideDirection::PlusX)}),
         {},
         {1, -1}},
    };
    for (const BlockerCase& c : cases) {
        const LevelSolver solver(c.level);
        const RemovedSet removed = Removed(c.level, c.gone);
        // Index into `blockers`, kept apart from `i` because gone pieces have no entry. With
        // pieces 0 and 1 and piece 1 gone, a single answer is read.
        size_t asked = 0;
        for (size_t i = 0; i < c.level.pieces.size(); ++i) {
            if (removed[i]) continue;
            // Stops the test before a case with too few expected answers would read past the end
            // of the vector.
            ASSERT_LT(asked, c.blockers.size()) << c.label;
            EXPECT_EQ(solver.Blocker(i, removed), c.blockers[asked]) << c.label << " piece " << i;
            // IsFree has to agree with Blocker: a piece is free exactly when no blocker is
            // reported.
            EXPECT_EQ(solver.IsFree(i, removed), c.blockers[asked] < 0) << c.label << " piece " << i;
            ++asked;
        }
    }
}

TEST(LevelSolver, ChainIsClearedOneRoundPerLink) {
    // 0 is held by 1, 1 by 2; 3 is free from the start.
    const LevelFile level = Level({Piece({{0, 0, 0}, {1, 0, 0}}, SlideDirection::PlusX),
                                   Piece({{3, 0, 0}, {3, 1, 0}}, SlideDirection::PlusY),
                                   Piece({{3, 3, 0}, {4, 3, 0}}, SlideDirection::MinusX),
                                   Piece({{0, 5, 5}}, SlideDirection::PlusZ)});
    // Piece 2 leaves toward minus x with nothing ahead, which opens the way up from (3,1,0) for
    // piece 1, which in turn clears (3,0,0) for piece 0.
    const LevelSolution solution = LevelSolver(level).Solve();
    EXPECT_TRUE(solution.solvable);
    EXPECT_EQ(solution.rounds, (std::vector<std::vector<size_t>>{{2, 3}, {1}, {0}}));
    // The removal order is the rounds laid end to end: 2 and 3, then 1, then 0.
    EXPECT_EQ(solution.order, (std::vector<size_t>{2, 3, 1, 0}));
    EXPECT_TRUE(solution.stuck.empty());
}

TEST(LevelSolver, DeadlockLeavesItsPiecesStuck) {
    // 0 and 1 face each other; 2 is free, and 3 waits behind the deadlocked 0.
    const LevelFile level = Level({Piece({{0, 0, 0}, {0, 1, 0}}, SlideDirection::PlusX),
                                   Piece({{2, 0, 0}, {2, -1, 0}}, SlideDirection::MinusX),
                                   Piece({{0, 0, 4}}, SlideDirection::PlusZ),
                                   Piece({{-2, 1, 0}, {-3, 1, 0}}, SlideDirection::PlusX)});
    // Row y=0 holds the deadlock: piece 0 looks from x=0 at x=2, and piece 1 looks back. Piece 3
    // leads from (-2,1,0) and meets piece 0's upper cell at (0,1,0).
    const LevelSolution solution = LevelSolver(level).Solve();
    EXPECT_FALSE(solution.solvable);
    EXPECT_EQ(solution.order, (std::vector<size_t>{2}));
    // Stuck pieces include those merely waiting behind the deadlock, so 3 is listed with 0 and 1,
    // while the order still keeps piece 2, which could leave.
    EXPECT_EQ(solution.stuck, (std::vector<size_t>{0, 1, 3}));
}

TEST(LevelSolver, FilterLimitsWhichFreePiecesMayGo) {
    const LevelFile level =
        Level({Piece({{0, 0, 0}}, SlideDirection::PlusX), Piece({{2, 0, 0}}, SlideDirection::PlusY)});
    // Piece 1 is free and holds piece 0. Unfiltered, the level would clear as 1 then 0; with 1
    // refused, the first round finds nothing to remove and both stay stuck.
    const LevelSolution solution =
        LevelSolver(level).Solve([](size_t piece, const RemovedSet&) { return piece != 1; });
    EXPECT_FALSE(solution.solvable);
    EXPECT_EQ(solution.stuck, (std::vector<size_t>{0, 1}));
}

// Piece 0 sits behind piece 1 as the camera sees it and holds it: the level clears only by turning.
LevelFile HiddenKey() {
    // A larger z is nearer the camera here. Piece 1 at (0,0,1) covers piece 0 at (0,0,0), and its
    // two rays toward minus z meet piece 0 and piece 2's cell (1,0,-2), so both must leave before
    // it can.
    return Level({Piece({{0, 0, 0}}, SlideDirection::MinusX),
                  Piece({{0, 0, 1}, {1, 0, 1}}, SlideDirection::MinusZ),
                  Piece({{1, 0, -2}, {1, 1, -2}}, SlideDirection::PlusY)});
}

TEST(LevelView, PieceIsHiddenWhenEveryCellHasAnotherPieceInFront) {
    const LevelFile level = HiddenKey();
    const LevelView view(level);
    EXPECT_TRUE(view.IsHidden(0, Removed(level)));
    EXPECT_FALSE(view.IsHidden(1, Removed(level)));
    // Piece 2 has one cell behind piece 1's and one in the open.
    EXPECT_FALSE(view.IsHidden(2, Removed(level)));
    EXPECT_EQ(view.Hidden(Removed(level)), (std::vector<size_t>{0}));
    // Hiding depends on the pieces in play: with piece 1 gone, nothing stands in front of piece 0
    // any more.
    EXPECT_FALSE(view.IsHidden(0, Removed(level, {1})));

    // Own cells in front hide nothing; another piece in front of them does.
    const LevelFile column = Level({Piece({{0, 0, 0}, {0, 0, 1}}, SlideDirection::PlusX)});
    EXPECT_FALSE(LevelView(column).IsHidden(0, Removed(column)));
    // The same column with a foreign cell at z=3, in front of both of its cells, is now hidden.
    const LevelFile covered = Level(
        {Piece({{0, 0, 0}, {0, 0, 1}}, SlideDirection::PlusX), Piece({{0, 0, 3}}, SlideDirection::PlusY)});
    EXPECT_TRUE(LevelView(covered).IsHidden(0, Removed(covered)));
}

TEST(LevelRater, RatesDepthChoiceHiddenPiecesAndTurning) {
    LevelFile level = HiddenKey();
    level.pieces[2].tutorial = true;
    const LevelRating rating = LevelRater::Rate(level);
    EXPECT_EQ(rating.pieces, 3u);
    EXPECT_TRUE(rating.solution.solvable);
    // Pieces 0 and 2 have open paths at the start; piece 1 follows once both have left.
    EXPECT_EQ(rating.solution.rounds, (std::vector<std::vector<size_t>>{{0, 2}, {1}}));
    EXPECT_EQ(rating.rounds(), 2u);
    EXPECT_EQ(rating.initialFree, 2u);
    EXPECT_EQ(rating.hiddenAtStart, (std::vector<size_t>{0}));
    // With the view fixed, piece 2 can go, but piece 0 stays hidden behind piece 1 while piece 1
    // is held by piece 0. Neither can leave first, so the level needs turning.
    EXPECT_FALSE(rating.solvableWithoutTurning);
    // The share of free pieces is averaged over rounds, not over pieces: 2 of 3 at the start and 1
    // of 1 in the second round give about 0.833.
    EXPECT_DOUBLE_EQ(rating.meanFreeShare, (2.0 / 3.0 + 1.0) / 2.0);
    EXPECT_EQ(rating.tutorialPiece, 2);
    EXPECT_TRUE(rating.tutorialFreeAtStart);

    // The mark moves from a free piece to one that is blocked at the start. The old mark is
    // cleared so that a single piece carries it, and the geometry, and with it the rounds, stays
    // as before.
    level.pieces[2].tutorial = false;
    level.pieces[1].tutorial = true;
    const LevelRating blockedTutorial = LevelRater::Rate(level);
    EXPECT_EQ(blockedTutorial.tutorialPiece, 1);
    EXPECT_FALSE(blockedTutorial.tutorialFreeAtStart);
    const std::string report = LevelRater::Report("k.json", blockedTutorial);
    // The report is searched for fragments, so other text around them may change, but the wording
    // and the bar between rounds may not. The full report is printed on failure.
    EXPECT_NE(report.find("k.json: 3 pieces, solvable"), std::string::npos) << report;
    EXPECT_NE(report.find("removal rounds: 0 2 | 1"), std::string::npos) << report;
    EXPECT_NE(report.find("tutorial piece: 1 (BLOCKED at start)"), std::string::npos) << report;
}

}  // namespace
