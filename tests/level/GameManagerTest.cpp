// The game manager: the level gain by mode, crediting it, coin changes, the win started without a level
// screen, and the developer keys.
#include "level/GameManager.h"

#include <gtest/gtest.h>

#include "common/LevelPlayFixture.h"
#include "data/SavedKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"

namespace {

// These tests drive the game manager that the shared play fixture builds, and check its balance
// both in memory and in the saved keys. Each test puts the saved keys it needs in place first,
// then calls LoadLevel, and only then uses gameManager. The gain table needs no level because
// BaseGain is static. The key tests also step frames, since a key press is only noticed while the
// game runs.
struct GainCase {
    int mode;
    int gain;
};

class BaseGainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(BaseGainTest, FollowsTheLevelMode) {
    EXPECT_EQ(GameManager::BaseGain(GetParam().mode), GetParam().gain);
}

// Modes 5 and -1 stand outside the known range and must gain 0, not borrow a neighbour's amount.
INSTANTIATE_TEST_SUITE_P(Modes, BaseGainTest,
                         ::testing::Values(GainCase{0, 46}, GainCase{1, 112}, GainCase{2, 135},
                                           GainCase{5, 0}, GainCase{-1, 0}));

class GameManagerTest : public LevelPlayFixture {};

struct CreditCase {
    int mode;
    int multiplier;
    float credited;
};

// The fixture already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class SetGainTest : public LevelPlayFixture, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(SetGainTest, CreditsTheMultipliedGainAndSavesTheBalance) {
    const CreditCase& c = GetParam();
    SavedKeys::LevelMode.Set(c.mode);
    LoadLevel({});
    // The sums below start from 1000, so the test stops here if the balance differs. Mode 1 with
    // multiplier 2 then gives 1000 + 2 * 112 = 1224.
    ASSERT_EQ(gameManager->GetMoney(), 1000.0f) << "the starting balance";
    gameManager->SetGain(c.multiplier);
    EXPECT_EQ(gameManager->GetMoney(), 1000.0f + c.credited);
    EXPECT_EQ(SavedKeys::Player_Money.Get(), 1000.0f + c.credited);
}

INSTANTIATE_TEST_SUITE_P(ModesAndMultipliers, SetGainTest,
                         ::testing::Values(CreditCase{0, 1, 46.0f}, CreditCase{1, 1, 112.0f},
                                           CreditCase{1, 2, 224.0f}, CreditCase{2, 2, 270.0f},
                                           CreditCase{5, 2, 0.0f}));

TEST_F(GameManagerTest, ReadsTheSavedBalanceAndLevelWhenCreated) {
    SavedKeys::Player_Money.Set(12.5f);
    SavedKeys::LEVEL.Set(17);
    LoadLevel({});
    EXPECT_EQ(gameManager->money, 12.5f);
    EXPECT_EQ(gameManager->currentLvl, 17);
    EXPECT_EQ(GameManager::instance, gameManager);
}

TEST_F(GameManagerTest, SetMoneyAddsAnyAmountAndSavesIt) {
    SavedKeys::Player_Money.Set(100.0f);
    LoadLevel({});
    gameManager->SetMoney(-150.0f);
    EXPECT_EQ(gameManager->GetMoney(), -50.0f) << "the caller checks the balance, not SetMoney";
    EXPECT_EQ(Prefs::GetFloat("Player_Money"), -50.0f) << "saved as it is; a later read refuses it";
    gameManager->SetMoney(0.25f);
    // -50 + 0.25 = -49.75, so the second change builds on the negative balance and does not start
    // again from a default.
    EXPECT_EQ(Prefs::GetFloat("Player_Money"), -49.75f);
}

TEST_F(GameManagerTest, TheWinWithoutALevelScreenCreditsNothingAndDoesNotFail) {
    SavedKeys::LevelMode.Set(1);
    LoadLevel({});
    gameManager->CheckEndGame();
    Frames(2);
    EXPECT_EQ(gameManager->endGameCalls(), 1);
    EXPECT_EQ(gameManager->GetMoney(), 1000.0f) << "coins are credited when the win panel is left";
    // The starting 1000 is not written to the saved keys by loading or winning, so the key must
    // still be absent.
    EXPECT_FALSE(SavedKeys::Player_Money.Has());
}

TEST_F(GameManagerTest, StateGatesPlay) {
    LoadLevel({});
    EXPECT_FALSE(gameManager->CanPlay());
    gameManager->SetState(GameManager::State::play);
    EXPECT_TRUE(gameManager->CanPlay());
}

class DeveloperKeysTest : public LevelPlayFixture {
protected:
    // The setting is static and would otherwise stay on for the tests that follow.
    void TearDown() override { Application::SetDeveloperSetting(false); }
    // One frame sees the key down and the next sees it up, so a later Press counts as a new press.
    void Press(const char* key) {
        engine.input().SetKey(key, true);
        Frames(1);
        engine.input().SetKey(key, false);
        Frames(1);
    }
};

TEST_F(DeveloperKeysTest, KWinsAndMAddsCoinsInDeveloperMode) {
    Application::SetDeveloperSetting(true);
    LoadLevel({});
    Press("K");
    EXPECT_EQ(gameManager->endGameCalls(), 1);
    Press("M");
    // 1000 + 100000 from M; the win from K before it must have added nothing.
    EXPECT_EQ(gameManager->GetMoney(), 101000.0f);
    EXPECT_EQ(SavedKeys::Player_Money.Get(), 101000.0f);
}

TEST_F(DeveloperKeysTest, KeysDoNothingOutsideDeveloperMode) {
    if (Application::developerMode()) GTEST_SKIP() << "a developer build has the keys always on";
    LoadLevel({});
    Press("K");
    Press("M");
    EXPECT_EQ(gameManager->endGameCalls(), 0);
    EXPECT_EQ(gameManager->GetMoney(), 1000.0f);
}

}  // namespace
