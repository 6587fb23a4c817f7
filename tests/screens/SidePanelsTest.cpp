// SidePanelsTest.cpp -- the level screen's side panels: the hard-challenge progress as the screen starts
// (bar, text, the panel put away for good at 3, a garbled saved value), its rise after a completed challenge
// (only the next of the first three, whatever the difficulty), and the challenge entry's badge.
#include <gtest/gtest.h>

#include "LevelScreenFixture.h"
#include "platform/engine/Log.h"

namespace {

using SidePanelsTest = LevelScreenFixture;

TEST_F(SidePanelsTest, HardProgressShowsTheSavedShareAndHidesAtThree) {
    struct Case {
        int saved;  // -1: absent
        float fill;
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {-1, 0.0f, "0/3", true},    {0, 0.0f, "0/3", true},  {1, 1 / 3.0f, "1/3", true},
        {2, 2 / 3.0f, "2/3", true}, {3, 1.0f, "3/3", false},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        if (c.saved >= 0) Prefs::SetInt("HardLock", c.saved);
        LoadLevel();
        EXPECT_FLOAT_EQ(Img("hardSlider")->fillAmount(), c.fill) << c.saved;
        EXPECT_EQ(Label("hardSliderText"), c.text) << c.saved;
        EXPECT_EQ(Visible("hardSliderPanel"), c.shown) << c.saved;
    }
}

TEST_F(SidePanelsTest, GarbledHardProgressLogsOneLineAndReadsAsTheNearestEnd) {
    for (const auto& [saved, text, shown] : {std::tuple{7, "3/3", false}, std::tuple{-4, "0/3", true}}) {
        Prefs::SetInt("HardLock", saved);
        LogCapture log;
        LoadLevel();
        EXPECT_EQ(log.Count("\"HardLock\""), 1u) << saved;
        EXPECT_EQ(Label("hardSliderText"), text) << saved;
        EXPECT_EQ(Visible("hardSliderPanel"), shown) << saved;
        EXPECT_LE(Img("hardSlider")->fillAmount(), 1.0f);
        EXPECT_EQ(Prefs::GetInt("HardLock"), saved) << "a read never rewrites the player's value";
    }
}

TEST(SidePanelsRule, OnlyTheNextOfTheFirstThreeChallengesMovesTheProgress) {
    struct Case {
        int h, n, next;
    };
    const Case cases[] = {
        {0, 1, 1},   {1, 2, 2}, {2, 3, 3},             // in order
        {1, 3, 1},   {0, 2, 0}, {0, 3, 0}, {2, 1, 2},  // out of order: unchanged
        {1, 1, 1},   {3, 4, 3}, {3, 3, 3}, {0, 0, 0},  // replays, past the three, none
        {-1, 0, -1}, {5, 6, 5},                        // garbled progress is left alone
    };
    for (const Case& c : cases) EXPECT_EQ(UIManager::NextHardLock(c.h, c.n), c.next) << c.h << " " << c.n;
}

TEST_F(SidePanelsTest, CompletingTheNextChallengeRaisesTheProgressInEitherDifficulty) {
    struct Case {
        int hardLock, button, hard, after;
    };
    for (const Case& c : {Case{0, 1, 1, 1}, Case{1, 2, 0, 2}, Case{1, 3, 1, 1}, Case{2, 3, 0, 3}}) {
        Prefs::DeleteAll();
        Prefs::SetInt("HardLock", c.hardLock);
        Prefs::SetInt("Challenge", 1);
        Prefs::SetInt("ChallengeHard", c.hard);
        Prefs::SetInt("ChallengeButton", c.button);
        LoadLevel();
        ui->NextLevel();
        EXPECT_EQ(Prefs::GetInt("HardLock"), c.after) << c.hardLock << " " << c.button;
    }
}

TEST_F(SidePanelsTest, ARegularLevelWonLeavesTheProgress) {
    Prefs::SetInt("HardLock", 0);
    Prefs::SetInt("ChallengeButton", 1);  // left from an earlier challenge
    LoadLevel();
    ui->NextLevel();
    EXPECT_EQ(Prefs::GetInt("HardLock"), 0);
}

TEST_F(SidePanelsTest, CloseChallengeHidesTheBadge) {
    LoadLevel();
    ASSERT_TRUE(Visible("imporIcon"));
    ui->CloseChallenge();
    EXPECT_FALSE(Visible("imporIcon"));
}

}  // namespace
