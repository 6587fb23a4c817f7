// The move counter: the move limit, the label and its colour by mode, charging moves, and the single
// move-out sequence when the moves are gone while pieces remain.
#include "level/MoveControl.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/LevelPlayFixture.h"
#include "data/SavedKeys.h"

namespace {

std::vector<LevelPiece> Bars(int n) {
    std::vector<LevelPiece> out;
    // The gap on x and the slide along z leave each bar free, so a tap on one in the tests below
    // can take it out.
    for (int i = 0; i < n; ++i)
        out.push_back(piecekit::Piece({{3 * i, 0, 0}, {3 * i, 1, 0}}, SlideDirection::PlusZ));
    return out;
}

// The first three fields are the arguments of MoveLimit in call order, with the offset as a
// percentage; `moves` is the expected limit.
struct LimitCase {
    int pieces, offset, level, moves;
};

class MoveLimitTest : public ::testing::TestWithParam<LimitCase> {};

// From level 11 on, the limit is pieces times (100 + offset) / 100, rounded down and held between
// 1 and INT_MAX; up to level 10 it is a flat 40. Ten pieces at -99 percent give 0.1, which rounds
// to 0 and is raised to 1.
TEST_P(MoveLimitTest, IsTheOffsetShareOfThePiecesRoundedDownFromLevelElevenOn) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(MoveControl::MoveLimit(c.pieces, c.offset, c.level), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MoveLimitTest,
    ::testing::Values(LimitCase{10, 40, 12, 14}, LimitCase{7, 40, 12, 9},  // 9.8 rounded down
                      LimitCase{25, 40, 11, 35}, LimitCase{7, 0, 12, 7},   // no offset: one move per piece
                      LimitCase{3, 40, 1, 40}, LimitCase{60, 40, 10, 40},  // the first ten levels
                      LimitCase{60, 40, 0, 40},                            // no saved level reads 0
                      LimitCase{100000, INT_MAX, 12, INT_MAX},             // a huge remote offset
                      LimitCase{10, -300, 12, 1},                          // never below one
                      LimitCase{10, -100, 12, 1}, LimitCase{10, -99, 12, 1}, LimitCase{10, INT_MIN, 12, 1},
                      LimitCase{0, 40, 12, 1}));

class MoveControlTest : public LevelPlayFixture {};

TEST_F(MoveControlTest, StartTakesTheLimitFromThePieceCountAndShowsIt) {
    // Saved before loading, because the limit is worked out as the level starts. At level 12, ten
    // pieces with 40 percent extra give 14; a level up to 10 would give 40.
    SavedKeys::LEVEL.Set(12);
    LoadLevel(Bars(10));
    EXPECT_EQ(moveControl->offsetMoveCount, 40);
    EXPECT_EQ(moveControl->moveCount, 14);
    EXPECT_EQ(moveText->text(), "14");
}

TEST_F(MoveControlTest, TheRemoteOffsetSetsTheLimit) {
    SavedKeys::LEVEL.Set(12);
    // A remote value of 0 must count as a value and not as absent: seven pieces then get 7 moves,
    // where the default 40 would give 9.
    services.Analytics().SetRemote("OffsetMoveCount", 0);
    LoadLevel(Bars(7));
    EXPECT_EQ(moveControl->offsetMoveCount, 0);
    EXPECT_EQ(moveControl->moveCount, 7);
}

// Channels are written from 0 to 255, while the label holds them from 0 to 1; the test scales the
// label's values up before comparing.
struct ColourCase {
    int mode;
    Color colour;
};

class MoveLabelColourTest : public LevelPlayFixture, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(MoveLabelColourTest, FollowsTheLevelMode) {
    SavedKeys::LevelMode.Set(GetParam().mode);
    LoadLevel(Bars(1));
    const Color c = moveText->color();
    const Color want = GetParam().colour;
    EXPECT_NEAR(c.r * 255, want.r, 1e-3);
    EXPECT_NEAR(c.g * 255, want.g, 1e-3);
    EXPECT_NEAR(c.b * 255, want.b, 1e-3);
    EXPECT_EQ(c.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, MoveLabelColourTest,
                         ::testing::Values(ColourCase{0, {23, 102, 211}}, ColourCase{1, {113, 27, 237}},
                                           ColourCase{2, {163, 18, 18}},
                                           ColourCase{7, {255, 255, 255}}));  // unchanged from white

TEST_F(MoveControlTest, EachMoveLowersTheCountAndTheLabel) {
    LoadLevel(Bars(2));
    moveControl->DecreaseMoveCount();
    moveControl->DecreaseMoveCount();
    // No level is saved here, so the limit is the flat 40, and two charged moves leave 38.
    EXPECT_EQ(moveControl->moveCount, 38);
    EXPECT_EQ(moveText->text(), "38");
    EXPECT_EQ(engine.routines().RunningOn(moveControl), 0u);
}

TEST_F(MoveControlTest, TheLastMoveWithPiecesLeftStartsOneMoveOutAndLaterTapsAreFree) {
    LoadLevel(Bars(2));
    // Overrides the starting limit so that the next charge is the last one, while both pieces are
    // still in play.
    moveControl->moveCount = 1;
    moveControl->DecreaseMoveCount();
    EXPECT_EQ(moveControl->moveCount, 0);
    EXPECT_EQ(moveText->text(), "0");
    EXPECT_EQ(engine.routines().RunningOn(moveControl), 1u);

    // During the second before the fail panel taps still move pieces, uncharged, with no second sequence.
    Seconds(0.5f);
    TapPiece(pieces[0]);
    EXPECT_TRUE(pieces[0]->isFinished);
    // The tap removed a piece, yet the count stays at 0 instead of going to -1.
    EXPECT_EQ(moveControl->moveCount, 0);
    EXPECT_EQ(engine.routines().RunningOn(moveControl), 1u);

    Seconds(0.5f);
    // The two half seconds add up to the full wait; one more frame lets the routine resume and
    // end.
    Frames(1);
    EXPECT_EQ(engine.routines().RunningOn(moveControl), 0u) << "over after a second, without a level screen";
}

TEST_F(MoveControlTest, ALastMoveThatClearsTheLevelStartsNoMoveOut) {
    LoadLevel(Bars(1));
    moveControl->moveCount = 1;
    // A real tap is used instead of DecreaseMoveCount, because the piece must leave the level
    // manager's count as well as cost a move. With the last piece gone, running out of moves has
    // to count as a win and not start the move-out.
    TapPiece(pieces[0]);
    EXPECT_EQ(levelManager->objectCount, 0);
    EXPECT_EQ(moveControl->moveCount, 0);
    EXPECT_EQ(engine.routines().RunningOn(moveControl), 0u);
    EXPECT_EQ(gameManager->endGameCalls(), 1);
}

}  // namespace
