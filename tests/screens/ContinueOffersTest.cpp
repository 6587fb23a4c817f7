// ContinueOffersTest.cpp -- the fail panel's paid continues (price ladders, the cap, exactly the price, too
// few coins), declining the move offer, the special-pack countdowns and the ad offers without an ad manager.
#include <gtest/gtest.h>

#include "LevelScreenFixture.h"
#include "platform/engine/Time.h"

namespace {

using ContinueOffersTest = LevelScreenFixture;

// Ties each purchase to its own counter and first price, so one test body can run over both
// ladders.
struct Offer {
    const char* name;
    void (*buy)(UIManager&);
    int& (*counter)(UIManager&);
    int firstPrice;
};
const Offer kOffers[] = {
    {"time", [](UIManager& s) { s.KeepPlaying(); }, [](UIManager& s) -> int& { return s.counter; }, 900},
    {"moves", [](UIManager& s) { s.KeepPlayingMove(); }, [](UIManager& s) -> int& { return s.counter2; },
     500}};

float Balance() {
    // The default of -1 keeps a balance that was never saved apart from one that is exactly 0.
    return Prefs::GetFloat("Player_Money", -1.0f);
}

TEST_F(ContinueOffersTest, PricesClimbByAThousandAndStopAtTheFifth) {
    for (const Offer& offer : kOffers) {
        Prefs::SetFloat("Player_Money", 100000.0f);
        // Each offer gets a newly loaded screen, so its counter starts at 0 again.
        LoadLevel();
        std::vector<int> paid;
        for (int i = 0; i < 7; ++i) {
            const float before = Balance();
            offer.buy(*ui);
            // The price is taken as the drop in the saved balance, not from a label.
            paid.push_back(static_cast<int>(before - Balance()));
        }
        const int p = offer.firstPrice;
        // The price is the first price plus 1000 for each step of the counter, which stops at 4.
        // Time costs 900, 1900, 2900, 3900 and then 4900 each time. The seven purchases come to
        // 24300, well within the 100000 coins.
        EXPECT_EQ(paid, (std::vector<int>{p, p + 1000, p + 2000, p + 3000, p + 4000, p + 4000, p + 4000}))
            << offer.name;
        EXPECT_EQ(offer.counter(*ui), 4) << offer.name;
        EXPECT_EQ(Label("inGameMoneyTxt"), UIManager::MoneyText(Balance())) << offer.name;
    }
}

TEST_F(ContinueOffersTest, BuyingTimeAddsTwentySecondsAndClosesThePanel) {
    Prefs::SetFloat("Player_Money", 2000.0f);
    LoadLevel();
    StartClockAt(0.01f);
    // One frame lasts about 0.017 s, longer than the 0.01 s left, so the clock runs out in it.
    Frames(1);  // time-out
    ASSERT_TRUE(Visible("failPanel"));
    // Cleared by hand so that the check for true below can only be met by the purchase.
    ui->isPlay = false;
    Click("continueBtn");
    EXPECT_EQ(ui->timer, 20.0f);
    EXPECT_TRUE(ui->isPlay);
    EXPECT_FALSE(Visible("failPanel"));
    EXPECT_EQ(Balance(), 1100.0f);
    EXPECT_EQ(Label("continueText"), "900") << "the label waits for the next time-out";
    // 21 seconds outlast the 20 just bought and bring a second time-out, which writes the next
    // price: 900 + 1000 = 1900.
    RunFor(21.0f);
    EXPECT_TRUE(Visible("failPanel"));
    EXPECT_EQ(Label("continueText"), "1900");
}

TEST_F(ContinueOffersTest, BuyingMovesClosesThePanelAndStartsTheClock) {
    Prefs::SetFloat("Player_Money", 600.0f);
    LoadLevel();
    Obj("failPanel")->SetActive(true);
    ui->KeepPlayingMove();
    EXPECT_FALSE(Visible("failPanel"));
    EXPECT_TRUE(ui->isPlay);
    EXPECT_EQ(ui->counter2, 1);
    EXPECT_EQ(Balance(), 100.0f);
    EXPECT_EQ(Label("inShopMoneyTxt"), "100");
}

TEST_F(ContinueOffersTest, ExactlyThePriceLeavesZero) {
    for (const Offer& offer : kOffers) {
        // The boundary case: a balance equal to the price must be accepted.
        Prefs::SetFloat("Player_Money", static_cast<float>(offer.firstPrice));
        LoadLevel();
        offer.buy(*ui);
        EXPECT_EQ(Balance(), 0.0f) << offer.name;
        EXPECT_EQ(offer.counter(*ui), 1) << offer.name;
        EXPECT_EQ(Label("inGameMoneyTxt"), "0") << offer.name;
    }
}

TEST_F(ContinueOffersTest, TooFewCoinsChangeNothing) {
    for (const Offer& offer : kOffers) {
        // Half a coin short gives 899.5 and 499.5. Halves are exact in a float, so the unchanged
        // balance can be compared with equality below.
        Prefs::SetFloat("Player_Money", static_cast<float>(offer.firstPrice) - 0.5f);
        LoadLevel();
        Obj("failPanel")->SetActive(true);
        ui->timer = 0.0f;
        offer.buy(*ui);
        EXPECT_EQ(offer.counter(*ui), 0) << offer.name;
        EXPECT_TRUE(Visible("failPanel")) << offer.name;
        EXPECT_FALSE(ui->isPlay) << offer.name;
        EXPECT_EQ(ui->timer, 0.0f) << offer.name;
        EXPECT_EQ(Balance(), static_cast<float>(offer.firstPrice) - 0.5f) << offer.name;
    }
}

// A player whose balance was never saved holds the starting 1000 coins the screen shows.
TEST_F(ContinueOffersTest, AnUnsavedBalanceIsTheStartingCoins) {
    for (const Offer& offer : kOffers) {
        Prefs::DeleteKey("Player_Money");
        LoadLevel();
        Obj("failPanel")->SetActive(true);
        offer.buy(*ui);
        EXPECT_EQ(offer.counter(*ui), 1) << offer.name;
        // Leaves 100 after buying time and 500 after buying moves.
        EXPECT_EQ(Balance(), 1000.0f - static_cast<float>(offer.firstPrice)) << offer.name;
    }
}

TEST_F(ContinueOffersTest, DecliningMovesInARegularLevelReportsTheFailureAndRestarts) {
    // The level number and the scene index differ on purpose, so a report that swapped them would
    // fail.
    Prefs::SetInt("LEVEL", 11);
    Prefs::SetInt("LevelIndex", 13);
    LoadLevel();
    // A counter above 0 makes the 0 read after the restart proof of a new screen.
    ui->counter2 = 2;
    Prefs::SetInt("moveCount13", 30);
    ui->NoThanksMoveCount();
    auto failed = Reports(LevelReport::Failed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].params["level"], 11);
    EXPECT_EQ(failed[0].params["id"], "Level");
    EXPECT_EQ(failed[0].params["params"]["original_level_id"], 13);
    EXPECT_EQ(Prefs::GetInt("moveCount13", -1), 0);
    // The scene change is looked for only after a frame. From here on the fixture's ui may point
    // at the old screen, so the checks go through UIManager::instance.
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 13);
    ASSERT_NE(UIManager::instance, nullptr);
    EXPECT_EQ(UIManager::instance->counter2, 0) << "the replayed level starts the ladder again";
}

TEST_F(ContinueOffersTest, DecliningMovesInAChallengeReportsItAndReturnsToTheRegularLevel) {
    for (int hard : {0, 1}) {
        Prefs::SetInt("LevelIndex", 13);
        Prefs::SetInt("Challenge", 1);
        Prefs::SetInt("ChallengeHard", hard);
        Prefs::SetInt("ChallengeButton", 5);
        // Loaded directly, because LoadLevel() would open the saved index 13, which has to stay as
        // the place to return to.
        engine.LoadSceneNow(40);  // the challenge's own scene
        ui = UIManager::instance;
        // Drops what loading the scene recorded, so the counts below belong to the declined offer
        // alone.
        services.Recorder().Clear();
        // Both flags are set again so that the decline sees them whatever the load did to them.
        Prefs::SetInt("Challenge", 1);
        Prefs::SetInt("ChallengeHard", hard);
        ui->NoThanksMoveCount();
        const char* event = hard ? "Challenge_Hard_level_5_fail" : "Challenge_level_5_fail";
        EXPECT_EQ(analytics().FindEvents(event, 5).size(), 1u) << event;
        EXPECT_TRUE(Reports(LevelReport::Failed).empty());
        EXPECT_EQ(Prefs::GetInt("Challenge", -1), 0);
        EXPECT_EQ(Prefs::GetInt("ChallengeHard", -1), 0);
        Frames(1);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 13);
    }
}

TEST_F(ContinueOffersTest, SpecialPackEmptiesInTenSecondsOfFixedStepsAndStaysHidden) {
    LoadLevel();
    StartClockAt(0.01f);
    Frames(1);  // time-out starts the countdown
    ASSERT_TRUE(Visible("special"));
    RunFor(5.0f);
    // Half of the ten seconds has gone, so half the fill is left. The tolerance allows for the
    // step in which the frame falls.
    EXPECT_NEAR(Img("sliderSpecial")->fillAmount(), 0.5f, 0.01f);
    RunFor(4.9f);
    EXPECT_TRUE(Visible("special"));
    EXPECT_GT(Img("sliderSpecial")->fillAmount(), 0.0f);
    // Takes the total from 9.9 to 10.1 seconds, across the end of the countdown.
    RunFor(0.2f);
    EXPECT_FALSE(Visible("special"));
    EXPECT_EQ(Img("sliderSpecial")->fillAmount(), 0.0f);

    // A second fail in the same level shows no special pack.
    ui->timer = 0.01f;
    RunFor(1.0f);
    // Two reports prove that the second time-out took place, so the hidden pack is not just a fail
    // that never came.
    EXPECT_EQ(Reports(LevelReport::Failed).size(), 2u);
    EXPECT_FALSE(Visible("special"));
    // Longer than a full countdown, so a pack that only came late would be noticed too.
    RunFor(11.0f);
    EXPECT_FALSE(Visible("special"));
}

TEST_F(ContinueOffersTest, MoveOutCountdownRunsOnItsCallersComponent) {
    LoadLevel();
    Obj("failPanel")->SetActive(true);  // the move-out shows the fail panel first
    Component* host = GameObject::Create("moveControl")->AddComponent<Component>();
    // The screen supplies the coroutine but another object's component runs it, so the countdown
    // lives as long as that object.
    host->StartCoroutine(ui->SetSpecialPack2());
    EXPECT_TRUE(Visible("special2"));
    RunFor(9.9f);
    EXPECT_TRUE(Visible("special2"));
    EXPECT_TRUE(Visible("special")) << "each countdown drives its own offer";
    RunFor(0.2f);
    EXPECT_FALSE(Visible("special2"));
    EXPECT_TRUE(Visible("special"));
}

TEST_F(ContinueOffersTest, CountdownStopsWithItsHost) {
    LoadLevel();
    Obj("failPanel")->SetActive(true);  // the move-out shows the fail panel first
    Component* host = GameObject::Create("moveControl")->AddComponent<Component>();
    host->StartCoroutine(ui->SetSpecialPack2());
    RunFor(2.0f);
    Object::Destroy(host->gameObject());
    // Lets the destruction take effect before the fill is sampled.
    Frames(1);
    const float fill = Img("sliderSpecial2")->fillAmount();
    // With the 2 seconds already run this passes the ten-second mark, so a countdown still alive
    // would have changed the fill and hidden the offer.
    RunFor(10.0f);
    EXPECT_EQ(Img("sliderSpecial2")->fillAmount(), fill);
    EXPECT_TRUE(Visible("special2"));
}

TEST_F(ContinueOffersTest, AdOffersGrantNothingWithoutAnAdManager) {
    Prefs::SetInt("LEVEL", 15);
    Prefs::SetInt("LevelIndex", 17);
    LoadLevel();
    StartClockAt(30.0f);
    // Each would reach the event funnel's seam (and fail) if it skipped the instance check.
    ui->TimeButton();
    ui->MoveCountButton();
    ui->RewardX2();
    EXPECT_EQ(ui->timer, 30.0f);
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 15);
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 17);
    EXPECT_TRUE(Reports(LevelReport::Completed).empty());
    // Gives a scene change a frame to happen; the same screen instance afterwards means none was
    // asked for.
    Frames(1);
    EXPECT_EQ(UIManager::instance, ui);
}

TEST_F(ContinueOffersTest, FreezeFadesInTheOverlayAndPausesThePulse) {
    LoadLevel();
    StartClockAt(40.0f);
    Frames(2);
    ASSERT_TRUE(ui->timerTween->isPlaying());
    ui->freezeCounter = 5.0f;
    ui->TimeFreeze();
    EXPECT_TRUE(ui->isFreeze);
    EXPECT_FALSE(ui->timerTween->isPlaying());
    // Samples the fade part of the way, at 0.15 s. The next run brings it to 0.35 s, by when both
    // images must be fully opaque.
    RunFor(0.15f);
    EXPECT_GT(Img("freeze")->alpha(), 0.0f);
    EXPECT_LT(Img("freeze")->alpha(), 1.0f);
    RunFor(0.2f);
    EXPECT_EQ(Img("freeze")->alpha(), 1.0f);
    EXPECT_EQ(Img("freezeBG")->alpha(), 1.0f);
}

}  // namespace
