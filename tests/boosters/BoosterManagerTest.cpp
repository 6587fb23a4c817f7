// BoosterManagerTest.cpp -- start-up, tutorials, locking, paying for a use, the purchase events, cooldowns
// stepped per fixed step, the freeze and the ghost, in a level scene built by the game's own builder.
#include "common/BoosterFixture.h"

#include <string>

#include "data/SavedKeys.h"
#include "level/GameManager.h"

using boosterkit::OneBlocked;
using boosterkit::TwoFree;

namespace {
void TapPiece(UProfil* piece) {
    piece->OnMouseDown();
    piece->OnMouseUp();
}
}  // namespace

// ---- Start-up and locking ------------------------------------------------------------------------------

TEST_F(BoosterFixture, ALockedBoosterShowsItsLevelAndCannotBeUsed) {
    record->boosterDatas[1].startLevel = 7;
    Prefs::SetInt("LEVEL", 6);
    TutorialsDone();
    Load(TwoFree());
    BoosterUI* magnet = Button(1);
    EXPECT_TRUE(magnet->isLocked);
    EXPECT_EQ(magnet->lvlText->text(), "Lv. 7");
    EXPECT_TRUE(Shown(magnet->lvlObj));
    EXPECT_FALSE(Shown(magnet->pricePanel));
    EXPECT_FALSE(Shown(magnet->counterObj));
    EXPECT_EQ(magnet->boosterIcon->sprite(), "booster_lock");
    EXPECT_FALSE(Click(1));
    // Called as the button's action would be, it still does nothing.
    manager->MainFunctionForBooster(1);
    EXPECT_EQ(Prefs::GetInt("MagnetStartCount"), 2);
    EXPECT_FALSE(manager->IsWorking(1));
    // The others are ready.
    EXPECT_FALSE(Button(0)->isLocked);
    EXPECT_EQ(Button(0)->countText->text(), "2");
    EXPECT_EQ(Button(0)->boosterPrice->text(), "200");
}

TEST_F(BoosterFixture, TheFreeStockIsGrantedOnceAndKeptAcrossLevels) {
    TutorialsDone();
    Prefs::SetInt("FreezeStartCount", 0);
    Load(TwoFree());
    EXPECT_EQ(Prefs::GetInt("FreezeStartCount"), 0);
    EXPECT_TRUE(Shown(Button(0)->pricePanel));
    EXPECT_FALSE(Shown(Button(0)->counterObj));
    EXPECT_EQ(Prefs::GetInt("GhostStartCount"), 1);
    EXPECT_TRUE(Shown(Button(2)->counterObj));
}

TEST_F(BoosterFixture, AButtonTheRecordHasNoBoosterForIsHidden) {
    // The remote record may hold fewer boosters than the row has buttons.
    ASSERT_TRUE(record->OverwriteFromRemote(
        R"({"boosterDatas": [{"name": "Freeze", "price": 1, "coolDown": 1, "startLevel": 1, "startCount": 1}]})"));
    TutorialsDone();
    Load(TwoFree());
    EXPECT_TRUE(Shown(Button(0)->gameObject()));
    EXPECT_FALSE(Shown(Button(1)->gameObject()));
    EXPECT_FALSE(Shown(Button(2)->gameObject()));
    manager->MainFunctionForBooster(2);  // checked: one error line, nothing else
    EXPECT_FALSE(manager->GhostRunning());
}

TEST_F(BoosterFixture, AnEmptyRecordHidesTheRowAndFreezesForNothing) {
    record->boosterDatas.clear();
    Load(TwoFree());
    EXPECT_FALSE(Shown(UIManager::instance->boosterBG->gameObject()));
    EXPECT_EQ(manager->GetFreezeTime(), 0.0f);
}

// ---- Tutorials -----------------------------------------------------------------------------------------

TEST_F(BoosterFixture, OnlyTheFirstQualifyingBoosterOpensItsTutorialAndPiecesWaitForIt) {
    Prefs::SetInt("Freeze_Tutorial", 1);  // done: the magnet is the first without one
    Load(TwoFree());
    EXPECT_TRUE(manager->HasTutorial());
    EXPECT_EQ(manager->tutoID, 1);
    UIManager* ui = UIManager::instance;
    EXPECT_TRUE(Shown(ui->boosterTutoPanelBtn->gameObject()));
    EXPECT_EQ(ui->boosterTutoImg->sprite(), "booster_tutorial_magnet");
    EXPECT_TRUE(Shown(ui->boosterHandImg->gameObject()));
    // The boosters before the tutorial's are switched off, the ones after it do nothing.
    EXPECT_FALSE(Button(0)->boosterBtn->interactable());
    manager->MainFunctionForBooster(2);
    EXPECT_FALSE(manager->GhostRunning());
    EXPECT_EQ(Prefs::GetInt("GhostStartCount"), 1);

    // A tap on a piece is ignored while the tutorial is open: no move, the piece stays.
    const int moves = Moves();
    TapPiece(Slot(0));
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(PiecesLeft(), 2);

    // The panel's own button hides the panel only.
    std::string why;
    ASSERT_TRUE(ui->boosterTutoPanelBtn->TryClick(why)) << why;
    EXPECT_FALSE(Shown(ui->boosterTutoPanelBtn->gameObject()));
    EXPECT_TRUE(manager->HasTutorial());

    ASSERT_TRUE(Click(1));
    EXPECT_FALSE(manager->HasTutorial());
    EXPECT_EQ(Prefs::GetInt("Magnet_Tutorial"), 1);
    EXPECT_FALSE(Shown(ui->boosterHandImg->gameObject()));
    EXPECT_TRUE(Button(0)->boosterBtn->interactable());
    EXPECT_EQ(Prefs::GetInt("MagnetStartCount"), 1);  // the click went on to a use
}

TEST_F(BoosterFixture, TheTutorialEndsEvenWhenItsUseFailsForCoins) {
    Prefs::SetInt("FreezeStartCount", 0);
    Prefs::SetFloat("Player_Money", 10.0f);
    Load(TwoFree());
    ASSERT_EQ(manager->tutoID, 0);
    ASSERT_TRUE(Click(0));
    EXPECT_FALSE(manager->HasTutorial());
    EXPECT_EQ(Prefs::GetInt("Freeze_Tutorial"), 1);
    EXPECT_FALSE(manager->IsWorking(0));
    EXPECT_FALSE(UIManager::instance->isFreeze);
}

// ---- Paying for a use ----------------------------------------------------------------------------------

TEST_F(BoosterFixture, TooFewCoinsWithNoStockChangeNothing) {
    TutorialsDone();
    Prefs::SetInt("FreezeStartCount", 0);
    Prefs::SetFloat("Player_Money", 199.0f);
    Load(TwoFree());
    ASSERT_TRUE(Click(0));
    Frames(3);
    EXPECT_FLOAT_EQ(GameManager::instance->money, 199.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), 199.0f);
    EXPECT_EQ(Prefs::GetInt("FreezeStartCount"), 0);
    EXPECT_FALSE(manager->IsWorking(0));
    EXPECT_EQ(Fill(0), 0.0f);
    EXPECT_FALSE(UIManager::instance->isPlay);
    EXPECT_FALSE(UIManager::instance->isFreeze);
    EXPECT_EQ(Events("Booster_Freeze_Purchase"), 0u);
}

TEST_F(BoosterFixture, ABoughtUseTakesThePriceAndSendsThePurchaseEvents) {
    TutorialsDone();
    Prefs::SetInt("FreezeStartCount", 0);
    Prefs::SetFloat("Player_Money", 200.0f);
    Load(TwoFree());
    ASSERT_TRUE(Click(0));
    EXPECT_FLOAT_EQ(GameManager::instance->money, 0.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), 0.0f);
    EXPECT_EQ(UIManager::instance->inGameMoneyTxt->text(), "0");
    EXPECT_TRUE(UIManager::instance->isPlay);
    EXPECT_GE(Events("Booster_Freeze_Purchase"), 1u);
    EXPECT_EQ(Transactions(-200, "Freeze"), 1u);
}

TEST_F(BoosterFixture, ThePurchaseEventsFollowTheUseThatEmptiesTheStock) {
    TutorialsDone();
    Prefs::SetFloat("Player_Money", 300.0f);
    Load(TwoFree());  // the magnet starts with 2
    ASSERT_TRUE(Click(1));
    EXPECT_EQ(Prefs::GetInt("MagnetStartCount"), 1);
    EXPECT_EQ(Events("Booster_Magnet_Purchase"), 0u);
    EXPECT_EQ(Button(1)->countText->text(), "1");
    FixedSteps(30);  // past the 0.5 s cooldown
    ASSERT_FALSE(manager->IsWorking(1));
    ASSERT_TRUE(Click(1));
    EXPECT_EQ(Prefs::GetInt("MagnetStartCount"), 0);
    EXPECT_TRUE(Shown(Button(1)->pricePanel));
    EXPECT_FALSE(Shown(Button(1)->counterObj));
    EXPECT_GE(Events("Booster_Magnet_Purchase"), 1u);
    // The last free use moves no coins, so it reports no coin transaction; the next use pays and does.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), 300.0f);
    EXPECT_EQ(Transactions(-300, "Magnet"), 0u);
    FixedSteps(30);
    ASSERT_TRUE(Click(1));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), 0.0f);
    EXPECT_EQ(Transactions(-300, "Magnet"), 1u);
}

TEST_F(BoosterFixture, UpdateBoosterCountShowsStockAddedElsewhere) {
    TutorialsDone();
    Prefs::SetInt("GhostStartCount", 0);
    Load(TwoFree());
    ASSERT_TRUE(Shown(Button(2)->pricePanel));
    Prefs::SetInt("GhostStartCount", 3);  // a purchase adds boosters
    manager->UpdateBoosterCount();
    EXPECT_EQ(Button(2)->countText->text(), "3");
    EXPECT_FALSE(Shown(Button(2)->pricePanel));
}

// ---- Cooldowns -----------------------------------------------------------------------------------------

TEST_F(BoosterFixture, TheCooldownStepsOncePerFixedStepAndRefusesUsesUntilItEnds) {
    TutorialsDone();
    Load(TwoFree());
    ASSERT_TRUE(Click(0));  // freeze: 1 s of cooldown, 50 fixed steps
    const float step = Time::fixedDeltaTime();
    EXPECT_NEAR(Fill(0), (1.0f - step) / 1.0f, 1e-5f);
    FixedSteps(10);
    EXPECT_NEAR(Fill(0), 1.0f - 11 * step, 1e-4f);
    // A long frame steps it by the fixed steps that the frame owes (five, give or take the rounding).
    engine.Frame(5 * step);
    EXPECT_NEAR(Fill(0), 1.0f - 16 * step, step + 1e-4f);
    ASSERT_TRUE(Click(0));  // during the cooldown: ignored
    EXPECT_EQ(Prefs::GetInt("FreezeStartCount"), 1);
    FixedSteps(31);
    EXPECT_TRUE(manager->IsWorking(0));
    EXPECT_GT(Fill(0), 0.0f);
    FixedSteps(6);
    EXPECT_FALSE(manager->IsWorking(0));
    EXPECT_EQ(Fill(0), 0.0f);
    EXPECT_FLOAT_EQ(manager->tempCoolDown[0], 1.0f);
    ASSERT_TRUE(Click(0));
    EXPECT_EQ(Prefs::GetInt("FreezeStartCount"), 0);
}

TEST_F(BoosterFixture, AFillLeftAboveRestRefusesAUse) {
    TutorialsDone();
    Load(TwoFree());
    Button(2)->boosterTimer->SetFillAmount(0.01f);
    ASSERT_TRUE(Click(2));
    EXPECT_FALSE(manager->GhostRunning());
    Button(2)->boosterTimer->SetFillAmount(0.004f);
    ASSERT_TRUE(Click(2));
    EXPECT_TRUE(manager->GhostRunning());
}

TEST_F(BoosterFixture, AZeroCooldownLeavesTheBoosterReady) {
    record->boosterDatas[2].coolDown = 0.0f;
    record->boosterDatas[2].startCount = 5;
    TutorialsDone();
    Load(TwoFree());
    ASSERT_TRUE(Click(2));
    FixedSteps(1);
    EXPECT_EQ(Fill(2), 0.0f);
    EXPECT_FALSE(manager->GhostRunning());
    ASSERT_TRUE(Click(2));
    EXPECT_EQ(Prefs::GetInt("GhostStartCount"), 3);
}

// ---- Freeze and ghost ----------------------------------------------------------------------------------

TEST_F(BoosterFixture, TheFreezeHoldsTheClockForItsLengthAndPausesThePulse) {
    TutorialsDone();
    Load(TwoFree());
    UIManager* ui = UIManager::instance;
    EXPECT_FLOAT_EQ(ui->freezeCounter, 1.0f);
    ASSERT_TRUE(Click(0));
    EXPECT_TRUE(ui->isFreeze);
    Frames(1);
    EXPECT_FALSE(ui->timerTween->isPlaying());
    const float held = ui->timer;
    Frames(58);
    EXPECT_TRUE(ui->isFreeze);
    EXPECT_FLOAT_EQ(ui->timer, held);
    Frames(3);
    EXPECT_FALSE(ui->isFreeze);
    EXPECT_TRUE(ui->timerTween->isPlaying());
    EXPECT_FLOAT_EQ(ui->freezeCounter, 1.0f);  // ready for the next freeze
    Frames(2);
    EXPECT_LT(ui->timer, held);
}

TEST_F(BoosterFixture, TheGhostLetsABlockedPieceLeaveWithoutAMoveForItsCooldown) {
    TutorialsDone();
    Load(OneBlocked());
    UProfil* blocked = Slot(0);
    ASSERT_TRUE(blocked->RayControl());
    ASSERT_TRUE(Click(2));
    const int moves = Moves();
    TapPiece(blocked);
    EXPECT_TRUE(blocked->isFinished);
    EXPECT_EQ(PiecesLeft(), 2);
    EXPECT_EQ(Moves(), moves);
    FixedSteps(21);  // the 0.4 s cooldown is over
    EXPECT_FALSE(manager->GhostRunning());
    TapPiece(Slot(1));
    EXPECT_EQ(Moves(), moves - 1);
}

// ---- The remote record ---------------------------------------------------------------------------------

TEST_F(BoosterFixture, TheRemoteRecordIsLaidOverTheSharedOneWhenTheLevelIsBuilt) {
    services.Analytics().SetRemoteText(
        "Booster_Settings_New",
        R"({"boosterDatas": [{"name": "Freeze", "price": 75, "coolDown": 3, "startLevel": 1, "startCount": 4}]})");
    TutorialsDone();
    Load(TwoFree());
    // The shared object itself changed, so every holder sees it.
    ASSERT_EQ(record->boosterDatas.size(), 1u);
    EXPECT_EQ(manager->booster, record);
    EXPECT_EQ(Button(0)->boosterPrice->text(), "75");
    EXPECT_EQ(Button(0)->countText->text(), "4");
    EXPECT_FLOAT_EQ(manager->GetFreezeTime(), 3.0f);
    EXPECT_FALSE(Shown(Button(1)->gameObject()));
}

TEST_F(BoosterFixture, AnUnplayableRemoteRecordLeavesTheProjectOne) {
    services.Analytics().SetRemoteText("Booster_Settings_New",
                                       R"({"boosterDatas": [{"name": "Freeze", "price": -5}]})");
    TutorialsDone();
    Load(TwoFree());
    ASSERT_EQ(record->boosterDatas.size(), 3u);
    EXPECT_EQ(Button(0)->boosterPrice->text(), "200");
}
