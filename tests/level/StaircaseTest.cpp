// The difficulty staircase of the shipped levels: the goals file beside the level modes follows the goal
// formula for those modes (nothing to lose on levels 1 to 10, hard 1.5 and very hard 2 times the curve, no
// two very hard levels in a row), and the careless player's predicted loss (CarelessModel, at the moves the
// game gives each level) keeps to each generated level's goal within a tolerance, per level and per block of
// ten. The bot runs that confirm the model are in docs/balance.md; this test is the quick guard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "CarelessModel.h"
#include "DifficultyGoal.h"
#include "LevelCurve.h"
#include "PlayMoves.h"
#include "level/LevelFile.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = HOOKLE_ASSETS_DIR;

// A level's forecast may miss its goal by this much (absolute, or the share of the goal when larger); a
// block of ten by its mean less.
constexpr double kLevelTolerance = 0.04;
constexpr double kLevelShare = 0.15;
constexpr double kBlockTolerance = 0.02;

std::vector<int> ShippedModes() {
    std::vector<int> modes = GameScenes::LoadLevelModes((kAssets / "level_modes.json").string());
    EXPECT_FALSE(modes.empty()) << "the shipped level modes must read";
    return modes;
}

DifficultyGoal ShippedGoal() {
    auto goal = DifficultyGoal::Load((kAssets / "difficulty_goals.json").string());
    EXPECT_TRUE(goal);
    return goal ? *goal : DifficultyGoal{};
}

double Forecast(int number, const LevelFile& level) {
    const int moves = PlayMoves::ForLevel(number, static_cast<int>(level.pieces.size()));
    return CarelessModel(level).Forecast(moves, DifficultyGoal::kCareless).lossRate;
}

TEST(Staircase, TheGoalsFileFollowsTheFormulaForTheShippedModes) {
    const std::vector<int> modes = ShippedModes();
    const DifficultyGoal goal = ShippedGoal();
    ASSERT_EQ(goal.levels.size(), modes.size());
    const DifficultyGoal expected = DifficultyGoal::Build(modes, ChallengePanelBuilder::kChallenges);
    for (size_t k = 0; k < modes.size(); ++k)
        EXPECT_NEAR(goal.levels[k], expected.levels[k], 0.001) << "level " << k + 1;
    ASSERT_EQ(goal.challengeNormal.size(), expected.challengeNormal.size());
    for (size_t k = 0; k < expected.challengeNormal.size(); ++k) {
        EXPECT_NEAR(goal.challengeNormal[k], expected.challengeNormal[k], 0.001) << "challenge " << k + 1;
        EXPECT_NEAR(goal.challengeHard[k], expected.challengeHard[k], 0.001) << "challenge " << k + 1;
    }
}

TEST(Staircase, TheCurveClimbsFromNothingToAQuarterWithHardStepsAndNoTwoVeryHardInARow) {
    const std::vector<int> modes = ShippedModes();
    ASSERT_EQ(static_cast<int>(modes.size()), LevelCurve::kLastLevel);
    for (int n = 1; n <= LevelCurve::kLastLevel; ++n) {
        EXPECT_EQ(modes[n - 1], LevelCurve::Mode(n)) << "level " << n;
        if (n > 1) {
            EXPECT_FALSE(modes[n - 1] == 2 && modes[n - 2] == 2) << "levels " << n - 1 << " and " << n;
        }
    }
    for (int n = 1; n <= DifficultyGoal::kLastEasyLevel; ++n) EXPECT_EQ(DifficultyGoal::Curve(n), 0.0);
    EXPECT_NEAR(DifficultyGoal::Curve(30), 0.10, 1e-9);
    EXPECT_NEAR(DifficultyGoal::Curve(100), 0.25, 1e-9);
    for (int n = DifficultyGoal::kLastEasyLevel + 1; n < LevelCurve::kLastLevel; ++n)
        EXPECT_LT(DifficultyGoal::Curve(n), DifficultyGoal::Curve(n + 1)) << "level " << n;
    EXPECT_NEAR(DifficultyGoal::ForLevel(45, 1) / DifficultyGoal::Curve(45), 1.5, 1e-9);
    EXPECT_NEAR(DifficultyGoal::ForLevel(50, 2) / DifficultyGoal::Curve(50), 2.0, 1e-9);
}

TEST(Staircase, TheFirstTenLevelsCannotBeLostOnMoves) {
    for (int n = 1; n <= DifficultyGoal::kLastEasyLevel; ++n) {
        const auto loaded = LevelFile::Load((kAssets / fmt::format("levels/level_{:03}.json", n)).string());
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        EXPECT_EQ(Forecast(n, *loaded.level), 0.0) << "level " << n;
    }
}

TEST(Staircase, EachGeneratedLevelsPredictedLossKeepsToItsGoal) {
    const DifficultyGoal goal = ShippedGoal();
    ASSERT_GE(static_cast<int>(goal.levels.size()), LevelCurve::kLastLevel);
    double blockForecast = 0.0, blockGoal = 0.0;
    int inBlock = 0;
    for (int n = LevelCurve::kFirstGeneratedLevel; n <= LevelCurve::kLastLevel; ++n) {
        const auto loaded = LevelFile::Load((kAssets / fmt::format("levels/level_{:03}.json", n)).string());
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const double forecast = Forecast(n, *loaded.level), aim = goal.levels[n - 1];
        EXPECT_NEAR(forecast, aim, std::max(kLevelTolerance, kLevelShare * aim)) << "level " << n;
        blockForecast += forecast;
        blockGoal += aim;
        ++inBlock;
        if (n % 10 == 0 || n == LevelCurve::kLastLevel) {
            EXPECT_NEAR(blockForecast / inBlock, blockGoal / inBlock, kBlockTolerance)
                << "levels " << n - inBlock + 1 << " to " << n;
            blockForecast = blockGoal = 0.0;
            inBlock = 0;
        }
    }
}

TEST(Staircase, EachChallengesPredictedLossKeepsToItsGoals) {
    // Both difficulties play one cluster. Where the hard one gets fewer moves its own goal is aimed at;
    // where both get the same moves (the scene's limit is the lower one) they lose alike, and the cluster
    // keeps to the normal goal without passing the hard one.
    const DifficultyGoal goal = ShippedGoal();
    const auto settings =
        PlayMoves::LoadChallengeSettings((kAssets / "challenges" / "challenge_settings.json").string());
    ASSERT_TRUE(settings);
    ASSERT_EQ(static_cast<int>(goal.challengeNormal.size()), ChallengePanelBuilder::kChallenges);
    for (int n = 1; n <= ChallengePanelBuilder::kChallenges; ++n) {
        const auto loaded =
            LevelFile::Load((kAssets / fmt::format("challenges/challenge_{:02}.json", n)).string());
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const int pieces = static_cast<int>(loaded.level->pieces.size());
        const CarelessModel model(*loaded.level);
        const int normalMoves = PlayMoves::ForChallenge(n, false, pieces, *settings);
        const int hardMoves = PlayMoves::ForChallenge(n, true, pieces, *settings);
        const double normal = model.Forecast(normalMoves, DifficultyGoal::kCareless).lossRate;
        const double hard = model.Forecast(hardMoves, DifficultyGoal::kCareless).lossRate;
        const double normalGoal = goal.challengeNormal[n - 1], hardGoal = goal.challengeHard[n - 1];
        EXPECT_NEAR(normal, normalGoal, std::max(kLevelTolerance, kLevelShare * normalGoal))
            << "challenge " << n;
        if (hardMoves != normalMoves)
            EXPECT_NEAR(hard, hardGoal, std::max(kLevelTolerance, kLevelShare * hardGoal))
                << "challenge " << n;
        else
            EXPECT_LE(hard, hardGoal + kLevelTolerance) << "challenge " << n;
    }
}

}  // namespace
