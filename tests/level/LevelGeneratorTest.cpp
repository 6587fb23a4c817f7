// The level generator and the content curve: a seed gives the same cluster every time, every cluster is
// solvable and made of bent bars that the loader reads back unchanged, touching pieces differ in colour,
// the careless-tap figure counts blocked taps, and the curve keeps its mode rhythm and clock formula.
#include "LevelGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelCurve.h"
#include "LevelRater.h"
#include "LevelSolver.h"
#include "LevelWriter.h"
#include "level/LevelGeometry.h"

namespace {

// Direction changes along a piece's chain.
int Bends(const LevelPiece& piece) {
    int bends = 0;
    for (size_t i = 2; i < piece.cells.size(); ++i)
        if (piece.cells[i] - piece.cells[i - 1] != piece.cells[i - 1] - piece.cells[i - 2]) ++bends;
    return bends;
}

bool TouchingPiecesShareAColour(const LevelFile& level) {
    for (size_t i = 0; i < level.pieces.size(); ++i)
        for (size_t j = i + 1; j < level.pieces.size(); ++j) {
            if (level.pieces[i].colour != level.pieces[j].colour) continue;
            for (GridCell a : level.pieces[i].cells)
                for (GridCell b : level.pieces[j].cells)
                    if (LevelGeometry::FaceAdjacent(a, b)) return true;
        }
    return false;
}

GeneratorSettings Settings(std::uint64_t seed, int pieces, double bias) {
    GeneratorSettings s;
    s.seed = seed;
    s.pieces = pieces;
    s.depthBias = bias;
    s.name = "Test";
    return s;
}

TEST(LevelGenerator, TheSameSeedGivesTheSameClusterAndAnotherSeedAnotherOne) {
    const auto a = LevelGenerator::Generate(Settings(42, 20, 0.5));
    const auto b = LevelGenerator::Generate(Settings(42, 20, 0.5));
    const auto c = LevelGenerator::Generate(Settings(43, 20, 0.5));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(LevelWriter::ToJson(*a), LevelWriter::ToJson(*b));
    EXPECT_NE(LevelWriter::ToJson(*a), LevelWriter::ToJson(*c));
}

struct GenCase {
    int pieces;
    double bias;
};

class GeneratedClusterTest : public ::testing::TestWithParam<GenCase> {};

TEST_P(GeneratedClusterTest, IsSolvableBentBarsThatLoadBackWithTouchingPiecesInDifferentColours) {
    const GenCase c = GetParam();
    int made = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        const auto level = LevelGenerator::Generate(Settings(seed, c.pieces, c.bias));
        if (!level) continue;
        ++made;
        const std::string label = "seed " + std::to_string(seed);
        ASSERT_EQ(static_cast<int>(level->pieces.size()), c.pieces) << label;
        EXPECT_TRUE(LevelSolver(*level).Solve().solvable) << label;
        for (const LevelPiece& piece : level->pieces) {
            EXPECT_GE(piece.cells.size(), 2u) << label;
            EXPECT_LE(piece.cells.size(), 6u) << label;
            EXPECT_LE(Bends(piece), 2) << label;
        }
        EXPECT_FALSE(TouchingPiecesShareAColour(*level)) << label;
        // The file form is what ships: the loader's validation (chains, overlaps, ranges) must accept it
        // and give back the same level.
        const LevelLoadResult back = LevelFile::Parse(LevelWriter::ToJson(*level), "generated.json");
        ASSERT_TRUE(back.ok()) << back.error;
        EXPECT_EQ(*back.level, *level) << label;
    }
    EXPECT_GE(made, 6) << "most seeds should give a cluster";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedClusterTest,
                         ::testing::Values(GenCase{2, 0.0}, GenCase{8, 0.5}, GenCase{25, 0.45},
                                           GenCase{48, 0.85}));

TEST(LevelGenerator, DeeperBiasGivesDeeperChainsOnAverage) {
    auto meanDepth = [](double bias) {
        double sum = 0;
        int n = 0;
        for (std::uint64_t seed = 1; seed <= 12; ++seed)
            if (const auto level = LevelGenerator::Generate(Settings(seed, 30, bias))) {
                sum += static_cast<double>(LevelRater::Rate(*level).depth());
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    EXPECT_GT(meanDepth(1.0), meanDepth(0.0));
}

TEST(LevelGenerator, RejectsSettingsItCannotMeet) {
    EXPECT_FALSE(LevelGenerator::Generate(Settings(1, 0, 0.5)));
    GeneratorSettings oneCell = Settings(1, 5, 0.5);
    oneCell.minCells = 1;
    EXPECT_FALSE(LevelGenerator::Generate(oneCell));
}

LevelPiece Bar(std::vector<GridCell> cells, SlideDirection d) {
    LevelPiece p;
    p.cells = std::move(cells);
    p.direction = d;
    return p;
}

TEST(LevelRater, ARandomTapperWastesTapsOnlyOnBlockedPieces) {
    // Apart and free: no tap is wasted.
    LevelFile free;
    free.pieces = {Bar({{0, 0, 0}, {1, 0, 0}}, SlideDirection::PlusY),
                   Bar({{3, 0, 0}, {4, 0, 0}}, SlideDirection::PlusY)};
    EXPECT_EQ(LevelRater::ExpectedBlockedTaps(free), 0.0);
    // Piece 1 sits on piece 0's way out: a random tapper hits piece 0 first half the time, and then again
    // half the time, so one blocked tap is expected.
    LevelFile held = free;
    held.pieces[1] = Bar({{0, 2, 0}, {1, 2, 0}}, SlideDirection::PlusY);
    const double waste = LevelRater::ExpectedBlockedTaps(held, 400);
    EXPECT_NEAR(waste, 1.0, 0.25);
    // Each holds the other: the plays would never end, so nothing is counted.
    LevelFile locked = held;
    locked.pieces[1].direction = SlideDirection::MinusY;
    EXPECT_EQ(LevelRater::ExpectedBlockedTaps(locked), 0.0);
}

TEST(LevelCurve, EveryTenthLevelIsVeryHardAndEveryOtherFifthHard) {
    const std::vector<std::pair<int, int>> cases = {{1, 0},  {4, 0},  {5, 1},  {10, 2},
                                                    {15, 1}, {20, 2}, {99, 0}, {100, 2}};
    for (const auto& [level, mode] : cases) EXPECT_EQ(LevelCurve::Mode(level), mode) << "level " << level;
}

TEST(LevelCurve, HardLevelsPlanMorePiecesAndAHigherLossThanTheirNeighbours) {
    for (int n = LevelCurve::kFirstGeneratedLevel + 1; n < LevelCurve::kLastLevel; ++n) {
        const LevelPlan plan = LevelCurve::Plan(n);
        if (plan.mode == 0) continue;
        for (int neighbour : {n - 1, n + 1}) {
            const LevelPlan other = LevelCurve::Plan(neighbour);
            EXPECT_GT(plan.pieces, other.pieces) << "level " << n << " vs " << neighbour;
            EXPECT_GT(plan.goalLoss, other.goalLoss) << "level " << n << " vs " << neighbour;
        }
    }
}

TEST(LevelCurve, ClocksGrowWithPiecesAndDepthInWholeFiveSeconds) {
    struct Case {
        int pieces, depth, seconds;
    };
    // 30 + 3 per piece + 4 per round, rounded up to 5.
    for (const Case& c :
         {Case{25, 6, 130}, Case{26, 6, 135}, Case{25, 5, 125}, Case{48, 11, 220}, Case{1, 1, 40}})
        EXPECT_EQ(LevelCurve::Seconds(c.pieces, c.depth), c.seconds)
            << c.pieces << " pieces, depth " << c.depth;
}

TEST(LevelCurve, ShippedClocksAreThreeTimesTheCarefulTimePlusThirtySecondsInWholeFives) {
    const std::vector<std::pair<double, int>> cases = {{0.0, 30},   {10.0, 60},  {20.1, 95}, {21.6, 95},
                                                       {21.7, 100}, {47.6, 175}, {-3.0, 30}};
    for (const auto& [careful, seconds] : cases)
        EXPECT_EQ(LevelCurve::ClockFromCarefulTime(careful), seconds) << careful << " s careful";
}

TEST(LevelCurve, BuildBringsTheCarelessForecastNearThePlansGoal) {
    // Two normal levels near the foot of the curve: the chosen cluster's forecast (at the
    // moves the game gives it) lands within a few points of each goal, though fresh clusters lose less.
    for (int n : {14, 21}) {
        const LevelPlan plan = LevelCurve::Plan(n);
        const auto built = LevelCurve::Build(plan);
        ASSERT_TRUE(built) << "level " << n;
        EXPECT_EQ(static_cast<int>(built->level.pieces.size()), plan.pieces);
        EXPECT_TRUE(LevelCurve::KeepsContentRules(built->level, built->rating)) << "level " << n;
        EXPECT_NEAR(built->forecast.lossRate, plan.goalLoss, 0.03) << "level " << n;
    }
}

}  // namespace
