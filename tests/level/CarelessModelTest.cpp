// The careless player's model and the tightener: the forecast follows the move limit and the careless
// chance on small clusters whose odds can be worked out by hand, only what is in view is tapped, and the
// tightener moves a cluster's forecast toward a goal through slide directions alone.
#include "CarelessModel.h"

#include <gtest/gtest.h>

#include "LevelCurve.h"
#include "LevelGenerator.h"
#include "LevelSolver.h"
#include "LevelTightener.h"

namespace {

LevelPiece Piece(std::vector<GridCell> cells, SlideDirection direction) {
    LevelPiece piece;
    piece.cells = std::move(cells);
    piece.direction = direction;
    return piece;
}

// Piece 0 slides +x into piece 1, which slides +x out: in view from the camera (+z) both, one blocked.
LevelFile HeldPair() {
    LevelFile level;
    level.pieces = {Piece({{0, 0, 0}, {0, 1, 0}}, SlideDirection::PlusX),
                    Piece({{1, 0, 0}, {1, 1, 0}}, SlideDirection::PlusX)};
    return level;
}

TEST(CarelessModel, ACarefulPlayerNeverWastesATap) {
    const CarelessForecast f = CarelessModel(HeldPair()).Forecast(2, 0.0, 200);
    EXPECT_EQ(f.lossRate, 0.0);
    EXPECT_EQ(f.meanBlockedTaps, 0.0);
}

TEST(CarelessModel, TheLossFollowsTheOddsOfABlockedFirstTap) {
    // With two moves the play is lost exactly when the first tap is careless and lands on the held piece:
    // chance P / 2. With three moves it takes two such taps in a row: (P / 2)^2.
    const CarelessModel model(HeldPair());
    for (double p : {0.3, 0.6, 1.0}) {
        EXPECT_NEAR(model.Forecast(2, p, 20000).lossRate, p / 2, 0.012) << "P = " << p;
        EXPECT_NEAR(model.Forecast(3, p, 20000).lossRate, p * p / 4, 0.012) << "P = " << p;
    }
}

TEST(CarelessModel, ADeepChainLosesMoreThanFreePiecesAtTheSameSlack) {
    // Five bars in a row along x, each sliding +x into the next: only the front one is ever free.
    LevelFile chain, loose;
    for (int i = 0; i < 5; ++i) {
        chain.pieces.push_back(Piece({{i, 0, 0}, {i, 1, 0}}, SlideDirection::PlusX));
        loose.pieces.push_back(Piece({{2 * i, 0, 0}, {2 * i, 1, 0}}, SlideDirection::PlusZ));
    }
    const int moves = 6;
    EXPECT_GT(CarelessModel(chain).Forecast(moves, 0.3).lossRate, 0.15);
    EXPECT_EQ(CarelessModel(loose).Forecast(moves, 0.3).lossRate, 0.0);
}

TEST(CarelessModel, APieceOutOfViewIsNeverTappedCarelessly) {
    // Piece 1 sits right behind piece 0 (smaller z) and is held by it; only piece 0, free, is in view, so
    // every careless tap clears it and no move is wasted, at any chance.
    LevelFile level;
    level.pieces = {Piece({{0, 0, 1}, {1, 0, 1}}, SlideDirection::PlusZ),
                    Piece({{0, 0, 0}, {1, 0, 0}}, SlideDirection::PlusZ)};
    const CarelessForecast f = CarelessModel(level).Forecast(2, 1.0, 500);
    EXPECT_EQ(f.lossRate, 0.0);
    EXPECT_EQ(f.meanBlockedTaps, 0.0);
}

TEST(LevelTightener, TurnsSlideDirectionsUntilTheForecastReachesTheGoalAndKeepsTheLevelSolvable) {
    GeneratorSettings settings;
    settings.seed = 77;
    settings.pieces = 30;
    auto level = LevelGenerator::Generate(settings);
    ASSERT_TRUE(level);
    const std::vector<GridCell> cellsBefore = [&] {
        std::vector<GridCell> cells;
        for (const LevelPiece& p : level->pieces) cells.insert(cells.end(), p.cells.begin(), p.cells.end());
        return cells;
    }();
    TightenGoal goal;
    goal.moves = 42;
    goal.lossRate = 0.40;
    const double before = CarelessModel(*level).Forecast(goal.moves, goal.careless, goal.runs).lossRate;
    ASSERT_LT(before, 0.25);
    const CarelessForecast after = LevelTightener::Tighten(
        *level, goal, [](const LevelFile& l) { return LevelCurve::KeepsContentRules(l); }, 5);
    EXPECT_NEAR(after.lossRate, goal.lossRate, 0.02);
    EXPECT_TRUE(LevelSolver(*level).Solve().solvable);
    std::vector<GridCell> cellsAfter;
    for (const LevelPiece& p : level->pieces)
        cellsAfter.insert(cellsAfter.end(), p.cells.begin(), p.cells.end());
    EXPECT_EQ(cellsAfter, cellsBefore) << "only the slide directions may change";
}

}  // namespace
