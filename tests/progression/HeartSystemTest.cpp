// HeartSystemTest.cpp -- the heart keeper as a level scene builds it (HeartPanelBuilder, next to the level
// screen and the game manager): first launch, the resume computation over saved dates, the countdown,
// spending through retry and give-up, the rewarded heart, the coin refill, unlimited periods and saving on
// focus loss and at exit. The UTC clock is frozen so that dates are exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/TempDir.h"
#include "economy/OrvelEvent.h"
#include "level/GameManager.h"
#include "level/LevelFile.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "progression/HeartSystem.h"
#include "scenes/HeartPanelBuilder.h"
#include "scenes/LevelScreenBuilder.h"
#include "screens/UIManager.h"

namespace {

constexpr int kLevelScene = 3;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kInterval = 1800.0f;

class HeartSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::Set(*Clock::ParseIso("2026-12-22T12:00:00Z"));
        Start();
    }
    void TearDown() override {
        services.reset();
        engine.reset();
        Clock::Reset();
    }

    // A run of the app on the same store file: the engine, its scenes and the platform services.
    void Start() {
        Engine::Options options;
        options.storePath = dir.File("store.db");
        engine = std::make_unique<Engine>(options);
        engine->scenes().Register(2, "LevelMap", [] {});
        engine->scenes().Register(kLevelScene, "Level1", [this] {
            GameObject::Create("OrvelEvent")->AddComponent<OrvelEvent>();
            GameObject::Create("GameManager")->AddComponent<GameManager>();
            LevelScreenBuilder(level, 1).Build();
            HeartPanelBuilder().Build();
        });
        services = std::make_unique<PlatformServices>(engine->mainThread(), AppSettings{});
    }
    // Closes the app (the keeper is destroyed and the store committed) and opens it again.
    void Restart() {
        services.reset();
        engine.reset();
        Start();
    }
    // Leaves the level scene (its keeper saves on the way out) and empties the store.
    void Fresh() {
        engine->LoadSceneNow("LevelMap");
        Prefs::DeleteAll();
    }
    // The fail panel with its retry choice, as a failed level shows it.
    static void ShowFail(UIManager* screen) {
        screen->failPanel->SetActive(true);
        screen->ShowFailPanel();
    }
    HeartSystem* KilledAndRelaunched();
    HeartSystem* Load() {
        engine->LoadSceneNow(kLevelScene);
        return HeartSystem::instance;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // The state a keeper left `away` seconds ago: `count` hearts and `remaining` seconds to the next one.
    static void LeftAgo(int count, float remaining, double away) {
        Prefs::SetInt("Health_Count", count);
        Prefs::SetFloat("Heart_Timer", remaining);
        Prefs::SetString("Heart_Date", Clock::FormatIso(Clock::UtcNow() -
                                                        std::chrono::seconds(static_cast<long long>(away))));
    }
    static std::string Label(const std::string& name) {
        return GameObject::FindIncludingInactive(name)->GetComponent<Text>()->text();
    }
    static bool Visible(const std::string& name) {
        GameObject* o = GameObject::FindIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    static bool Interactable(const std::string& name) {
        return GameObject::FindIncludingInactive(name)->GetComponent<Button>()->interactable();
    }
    static bool Click(const std::string& name) {
        std::string why;
        return GameObject::FindIncludingInactive(name)->GetComponent<Button>()->TryClick(why);
    }

    TempDir dir;
    LevelFile level;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PlatformServices> services;
};

TEST_F(HeartSystemTest, FirstLaunchIsFullWithTheSettingsTheRemoteTextLaysOver) {
    struct Case {
        const char* remote;
        int maxLive;
        float interval;
        int refillGold;
        bool logsError;
    };
    const Case cases[] = {
        {"", 5, 1800, 900, false},
        {R"({"maxLive": 7})", 7, 1800, 900, false},
        {R"({"timer": 600, "refillGold": 450})", 5, 600, 450, false},
        {"not json", 5, 1800, 900, true},
        {R"({"maxLive": "seven"})", 5, 1800, 900, true},
        {R"({"timer": 0})", 5, 1800, 900, true},
        // Out of range: a refill that would pay the player, a price past 32 bits, no hearts at all.
        {R"({"refillGold": -900})", 5, 1800, 900, true},
        {R"({"refillGold": 4294967295})", 5, 1800, 900, true},
        {R"({"maxLive": 0})", 5, 1800, 900, true},
        {R"({"maxLive": -5})", 5, 1800, 900, true},
        {R"({"timer": 6.8e50})", 5, 1800, 900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        Fresh();
        services->Analytics().SetRemoteText("Live_Settings", c.remote);
        LogCapture log;
        HeartSystem* hearts = Load();
        ASSERT_NE(hearts, nullptr);
        EXPECT_EQ(hearts->liveSettings.maxLive, c.maxLive);
        EXPECT_EQ(hearts->liveSettings.timer, c.interval);
        EXPECT_EQ(hearts->liveSettings.refillGold, c.refillGold);
        EXPECT_EQ(log.Count("Live_Settings"), c.logsError ? 1u : 0u);
        EXPECT_EQ(Prefs::GetInt("Health_Count", -1), c.maxLive);
        EXPECT_EQ(Label("healthText"), std::to_string(c.maxLive));
        EXPECT_EQ(Label("timerTxt"), "MAX");
        EXPECT_EQ(Label("coinAddLive/price"), std::to_string(c.refillGold));
        EXPECT_FALSE(Interactable("rwAddLive"));
        EXPECT_FALSE(Interactable("coinAddLive"));
        EXPECT_FALSE(Visible("heartPanel"));
        EXPECT_EQ(hearts->timer, c.interval);
    }
}

TEST_F(HeartSystemTest, ResumeCountsWholeIntervalsAwayOnceTheSavedTimeHasRunOut) {
    struct Case {
        int count;
        float remaining;
        double away;
        int expectedCount;
        float expectedTimer;
    };
    const Case cases[] = {
        {2, 100, 4000, 4, 1400},   // two intervals and 400 s
        {2, 100, 200, 2, 1600},    // past the saved time but under one interval: the countdown restarts
        {3, 500, 200, 3, 300},     // under the saved time: it continues
        {3, 500, 500, 3, 1300},    // exactly the saved time
        {3, 100, 1800, 4, 1800},   // exactly one interval
        {3, 100, 3600, 5, 1800},   // exactly the missing hearts
        {1, 100, 36000, 5, 1800},  // more than the missing hearts: capped
        {4, 100, -50, 4, 150},     // the device clock was set back
        {0, 0, 0, 0, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " hearts, " << c.remaining << " s left, " << c.away << " s away");
        Fresh();
        LeftAgo(c.count, c.remaining, c.away);
        HeartSystem* hearts = Load();
        EXPECT_EQ(hearts->healthCount, c.expectedCount);
        EXPECT_EQ(Prefs::GetInt("Health_Count"), c.expectedCount);
        EXPECT_FLOAT_EQ(hearts->timer, c.expectedTimer);
        EXPECT_EQ(Label("healthText"), std::to_string(c.expectedCount));
        EXPECT_EQ(Interactable("rwAddLive"), c.expectedCount < 5);
        EXPECT_EQ(Interactable("coinAddLive"), c.expectedCount < 5);
        if (c.expectedCount == 5) {
            EXPECT_EQ(Label("timerTxt"), "MAX");
        }
    }
}

// A relaunch after the process was killed: the next run finds the heart keys as the last committed frame
// left them (the keeper's exit save never ran).
HeartSystem* HeartSystemTest::KilledAndRelaunched() {
    Frames(1);  // the frame's commit
    const int count = Prefs::GetInt("Health_Count", -1);
    const float remaining = Prefs::GetFloat("Heart_Timer", -1);
    const std::string date = Prefs::GetString("Heart_Date");
    Restart();
    Prefs::SetInt("Health_Count", count);
    Prefs::SetFloat("Heart_Timer", remaining);
    Prefs::SetString("Heart_Date", date);
    return Load();
}

TEST_F(HeartSystemTest, AnAbsenceIsCountedOnceWhateverResumesFollowIt) {
    // One heart, 100 s left, left 3,700 s ago: two hearts came back and 100 s of the third interval ran.
    LeftAgo(1, 100, 3700);
    HeartSystem* hearts = Load();
    EXPECT_EQ(hearts->healthCount, 3);
    EXPECT_FLOAT_EQ(hearts->timer, 1700);
    // A focus gained with no focus lost before it (the window's first focus, a tab shown again).
    engine->SetFocus(true);
    EXPECT_EQ(hearts->healthCount, 3);
    EXPECT_FLOAT_EQ(hearts->timer, 1700);
    // Killed, relaunched a minute later: only that minute counts.
    Clock::Advance(60);
    hearts = KilledAndRelaunched();
    EXPECT_EQ(hearts->healthCount, 3);
    EXPECT_FLOAT_EQ(hearts->timer, 1640);
    for (int launch = 0; launch < 3; ++launch) hearts = KilledAndRelaunched();
    EXPECT_EQ(hearts->healthCount, 3);
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 3);
}

TEST_F(HeartSystemTest, HeartsGainedOrSpentInPlayRestartTheSavedCountdown) {
    // A heart that comes back during play: a kill right after it does not count its interval again.
    LeftAgo(3, 100, 0);
    HeartSystem* hearts = Load();
    Clock::Advance(1800);  // half an hour of play: the countdown ran down with the clock
    hearts->timer = 0.5f;
    Frames(60);
    ASSERT_EQ(hearts->healthCount, 4);
    hearts = KilledAndRelaunched();
    EXPECT_EQ(hearts->healthCount, 4);
    EXPECT_NEAR(hearts->timer, kInterval, 0.05);

    // Full since a snapshot two hours old, then one heart spent: the hours spent full are no refill.
    Fresh();
    LeftAgo(5, kInterval, 7200);
    hearts = Load();
    hearts->SetHeartCount();
    EXPECT_EQ(hearts->healthCount, 4);
    hearts = KilledAndRelaunched();
    EXPECT_EQ(hearts->healthCount, 4);
    EXPECT_NEAR(hearts->timer, kInterval, 0.05);
}

TEST_F(HeartSystemTest, AMissingOrUnreadableDateCountsAsNoTimeAwayWithOneLine) {
    const char* dates[] = {"", "yesterday", "2026-13-01T00:00:00Z", "2026-12-22 11:00:00"};
    for (const char* date : dates) {
        SCOPED_TRACE(date);
        Fresh();
        LeftAgo(3, 500, 0);
        Prefs::SetString("Heart_Date", date);
        Prefs::SetInt("UnlimitedHeart", 1);
        Prefs::SetFloat("UnlimitedHeart_Timer", 600);
        Prefs::SetString("UnlimitedHeart_Time", date);
        LogCapture log;
        HeartSystem* hearts = Load();
        EXPECT_EQ(log.Count("Heart_Date"), 1u);
        EXPECT_EQ(log.Count("UnlimitedHeart_Time"), 1u);
        EXPECT_EQ(Prefs::GetInt("Health_Count"), 3);
        EXPECT_FLOAT_EQ(hearts->timer, 500);
        EXPECT_TRUE(hearts->unlimitedHeart);
        EXPECT_FLOAT_EQ(hearts->unlimitedTimer, 600);
    }
    // A full count needs no date.
    Fresh();
    Prefs::SetInt("Health_Count", 5);
    LogCapture log;
    Load();
    EXPECT_EQ(log.Count("HeartSystem"), 0u);
}

TEST_F(HeartSystemTest, TheCountdownGivesAHeartAtZeroAndSavesItAtOnce) {
    LeftAgo(3, 1.5f, 0);
    HeartSystem* hearts = Load();
    Frames(1);
    EXPECT_EQ(Label("timerTxt"), "00:01");
    Frames(60);
    EXPECT_EQ(Label("timerTxt"), "00:00");
    Frames(30);
    EXPECT_EQ(hearts->healthCount, 4);
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 4);
    EXPECT_FLOAT_EQ(hearts->timer, kInterval);
    Frames(1);
    EXPECT_EQ(Label("timerTxt"), "29:59");
    EXPECT_EQ(Label("healthText"), "4");

    // The last missing heart fills the count: "MAX", both buttons off, no more countdown.
    hearts->timer = 0.5f;
    Frames(31);
    EXPECT_EQ(hearts->healthCount, 5);
    EXPECT_EQ(Label("timerTxt"), "MAX");
    EXPECT_FALSE(Interactable("rwAddLive"));
    Frames(10);
    EXPECT_FLOAT_EQ(hearts->timer, kInterval);

    Restart();
    EXPECT_EQ(Load()->healthCount, 5);
}

TEST_F(HeartSystemTest, DisplayTimeFloorsMinutesAndSecondsIntoBothLabels) {
    HeartSystem* hearts = Load();
    Text* second = RectTransform::Create("timer2")->gameObject()->AddComponent<Text>();
    hearts->timerTxt2 = second;
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{1799.5f, "29:59"}, {3600, "60:00"}, {7200, "120:00"},
                          {59.99f, "00:59"},  {0, "00:00"},    {-0.5f, "-01:-01"}};
    for (const Case& c : cases) {
        hearts->DisplayTime(c.seconds);
        EXPECT_EQ(Label("timerTxt"), c.text) << c.seconds;
        EXPECT_EQ(second->text(), c.text) << c.seconds;
    }
    Text* count2 = RectTransform::Create("count2")->gameObject()->AddComponent<Text>();
    hearts->healthText2 = count2;
    hearts->HealthUpdate();
    EXPECT_EQ(count2->text(), "5");
    EXPECT_EQ(second->text(), "MAX");
}

TEST_F(HeartSystemTest, RetrySpendsAHeartAndReloadsOrOpensTheHeartPanelWhenNoneIsLeft) {
    Prefs::SetInt("Health_Count", 1);
    Load();
    Ref<UIManager> failed(UIManager::instance);
    ShowFail(failed.get());
    Frames(1);
    failed->TryAgainHeart();
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 0);
    Frames(1);
    ASSERT_NE(UIManager::instance, nullptr);
    EXPECT_FALSE(failed) << "the level is reloaded";
    EXPECT_EQ(HeartSystem::instance->healthCount, 0);

    UIManager* screen = UIManager::instance;
    Ref<UIManager> kept(screen);
    ShowFail(screen);
    Frames(1);
    screen->TryAgainHeart();
    Frames(1);
    EXPECT_TRUE(kept) << "no reload without a heart";
    EXPECT_TRUE(Visible("heartPanel"));
    EXPECT_TRUE(Visible("failPanel"));
    EXPECT_TRUE(Interactable("rwAddLive"));
    EXPECT_TRUE(Click("heartCloseBtn"));
    EXPECT_FALSE(Visible("heartPanel"));

    // Spending at 0 does nothing; giving up still goes to the map.
    HeartSystem::instance->SetHeartCount();
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 0);
    screen->GiveUp();
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "LevelMap");
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 0);
}

TEST_F(HeartSystemTest, GiveUpSpendsAHeartUnlessAnUnlimitedPeriodRuns) {
    Load();
    UIManager::instance->GiveUp();
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 4);
    EXPECT_TRUE(Interactable("coinAddLive")) << "below the maximum the refill is offered";
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "LevelMap");

    Load()->ActivateUnlimitedHeart(60);
    UIManager::instance->GiveUp();
    EXPECT_EQ(HeartSystem::instance->healthCount, 5);
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 5);
}

TEST_F(HeartSystemTest, TheCoinRefillFillsUpOnlyWhenTheCoinsSuffice) {
    struct Case {
        float money;
        int expectedCount;
        float expectedMoney;
    };
    const Case cases[] = {{900, 5, 0}, {899, 2, 899}, {2000, 5, 1100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        Fresh();
        Prefs::SetFloat("Player_Money", c.money);
        LeftAgo(2, 1000, 0);
        Load()->TogglePanel();
        EXPECT_TRUE(Click("coinAddLive"));
        EXPECT_EQ(Prefs::GetInt("Health_Count"), c.expectedCount);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), c.expectedMoney);
        EXPECT_FLOAT_EQ(GameManager::instance->money, c.expectedMoney) << "the level's balance follows";
        EXPECT_EQ(Label("inGameMoneyTxt"), UIManager::MoneyText(c.expectedMoney));
    }
    // A later gain in the level adds to what the refill left, not to the balance before it.
    GameManager::instance->SetGain(1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), 1100 + GameManager::BaseGain(0));
}

TEST_F(HeartSystemTest, TheRewardedHeartIsReportedAndItsReturnGivesOneHeartWithoutACap) {
    Prefs::SetInt("LEVEL", 7);
    LeftAgo(4, 1000, 0);
    HeartSystem* hearts = Load();
    hearts->TogglePanel();
    EXPECT_TRUE(Click("rwAddLive"));
    EXPECT_EQ(services->Analytics().FindEvents("AddHeart", 7).size(), 1u);
    EXPECT_EQ(hearts->healthCount, 4) << "no ad manager: no ad, no heart";

    hearts->RewardHeartReturn();
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 5);
    EXPECT_EQ(Label("timerTxt"), "MAX");
    hearts->RewardHeartReturn();
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 6);
    EXPECT_EQ(Label("healthText"), "6");
    EXPECT_TRUE(Interactable("rwAddLive")) << "above the maximum is not the maximum";
}

TEST_F(HeartSystemTest, UnlimitedPeriodsAddUpRunDownAcrossRestartsAndEnd) {
    LeftAgo(2, 1000, 0);
    HeartSystem* hearts = Load();
    hearts->ActivateUnlimitedHeart(900);
    hearts->ActivateUnlimitedHeart(600);
    EXPECT_EQ(Prefs::GetInt("UnlimitedHeart"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("UnlimitedHeart_Timer"), 1500);
    EXPECT_EQ(Prefs::GetString("UnlimitedHeart_Time"), "2026-12-22T12:00:00Z");
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 5);
    EXPECT_TRUE(GameObject::FindIncludingInactive("unlimitedIcon")->activeSelf());
    Frames(30);
    EXPECT_EQ(Label("timerTxt"), "24:59");
    hearts->SetHeartCount();
    EXPECT_EQ(hearts->healthCount, 5);

    // Away 499 s after the focus-loss snapshot of 1499.5 s: 1000.5 s are left after a restart.
    engine->SetFocus(false);
    Clock::Advance(499);
    Restart();
    hearts = Load();
    EXPECT_TRUE(hearts->unlimitedHeart);
    EXPECT_NEAR(hearts->unlimitedTimer, 1000.5, 0.05);

    // Found over on resume: the period ends and the count is used again.
    engine->SetFocus(false);
    Clock::Advance(1200);
    Restart();
    hearts = Load();
    EXPECT_FALSE(hearts->unlimitedHeart);
    EXPECT_FALSE(Prefs::HasKey("UnlimitedHeart"));
    EXPECT_FALSE(Prefs::HasKey("UnlimitedHeart_Time"));
    EXPECT_FALSE(Prefs::HasKey("UnlimitedHeart_Timer"));
    EXPECT_EQ(Label("timerTxt"), "MAX");
    EXPECT_FALSE(GameObject::FindIncludingInactive("unlimitedIcon")->activeSelf());
    hearts->SetHeartCount();
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 4);

    // After an ended period a new one lasts exactly its own seconds, and ends during play at once.
    hearts->ActivateUnlimitedHeart(1);
    EXPECT_FLOAT_EQ(hearts->unlimitedTimer, 1);
    Frames(61);
    EXPECT_FALSE(hearts->unlimitedHeart);
    EXPECT_EQ(Label("timerTxt"), "MAX");
    EXPECT_FALSE(Prefs::HasKey("UnlimitedHeart"));
    EXPECT_EQ(hearts->healthCount, 5);
}

TEST_F(HeartSystemTest, FocusLossSavesASnapshotAndRegainingItAppliesTheTimeAway) {
    LeftAgo(3, 1000, 0);
    HeartSystem* hearts = Load();
    Frames(60);
    engine->SetFocus(false);
    EXPECT_EQ(Prefs::GetString("Heart_Date"), "2026-12-22T12:00:00Z");
    EXPECT_NEAR(Prefs::GetFloat("Heart_Timer"), 999, 0.05);

    // Away two intervals and a little more: two hearts, and the countdown restarts within the interval.
    Clock::Advance(3700);
    engine->SetFocus(true);
    EXPECT_EQ(hearts->healthCount, 5);
    EXPECT_EQ(Prefs::GetInt("Health_Count"), 5);
    EXPECT_EQ(Label("timerTxt"), "MAX");

    // During an unlimited period only its own pair is saved.
    hearts->SetHeartCount();
    Frames(1);
    const std::string heartDate = Prefs::GetString("Heart_Date");
    const float heartTimer = Prefs::GetFloat("Heart_Timer");
    hearts->ActivateUnlimitedHeart(100);
    Frames(60);
    Clock::Advance(5);
    engine->SetFocus(false);
    EXPECT_EQ(Prefs::GetString("UnlimitedHeart_Time"), "2026-12-22T13:01:45Z");
    EXPECT_NEAR(Prefs::GetFloat("UnlimitedHeart_Timer"), 99, 0.05);
    EXPECT_EQ(Prefs::GetString("Heart_Date"), heartDate);
    EXPECT_EQ(Prefs::GetFloat("Heart_Timer"), heartTimer);
}

}  // namespace
