// UIManagerTest.cpp -- the level screen: clock and coin formats, start-up, the per-frame clock with its
// time-out, freeze and red alert, the end-of-level panels, and every way out of a level, checked through the
// screen's controls, the saved keys, the analytics records and the scene that gets loaded.
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include "LevelScreenFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/TweenEngine.h"
#include "screens/ListEntry.h"

namespace {

struct FormatCase {
    float t;
    const char* floored;
    const char* rounded;
};

TEST(UIManagerFormats, ClockLabels) {
    // 75.9 s cuts to 75 and reads 01:15, but rounds to 76 and reads 01:16; at 75.4 both give
    // 01:15. A half goes up, so 30.5 reads 00:31 where rounding to the even number would give
    // 00:30. Minutes come from the unrounded time, hence 00:60 for 59.99. Times below zero read
    // 00:00, and minutes grow past two digits instead of rolling into hours: 6000 s is 100:00.
    const FormatCase cases[] = {
        {75.9f, "01:15", "01:16"},  {75.4f, "01:15", "01:15"},          {0.0f, "00:00", "00:00"},
        {-0.5f, "00:00", "00:00"},  {-75.0f, "00:00", "00:00"},         {59.99f, "00:59", "00:60"},
        {600.0f, "10:00", "10:00"}, {3599.9f, "59:59", "59:60"},        {6000.0f, "100:00", "100:00"},
        {30.5f, "00:30", "00:31"},  {3.0e7f, "500000:00", "500000:00"}, {1.2e8f, "2000000:00", "2000000:00"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(UIManager::ClockText(c.t), c.floored) << c.t;
        EXPECT_EQ(UIManager::ClockTextRounded(c.t), c.rounded) << c.t;
    }
}

TEST(UIManagerFormats, MoneyInTheGeneralFormatOfAFloat) {
    // The texts keep at most seven significant digits and drop trailing zeros. That hides the
    // binary error of 0.1f and 99.9f, still shows 1234567 in full, and turns the eight digits of
    // 12345678 into 1.234568e+07, with the last kept digit rounded up.
    const std::pair<float, const char*> cases[] = {
        {1000.0f, "1000"}, {1234.5f, "1234.5"},     {99.9f, "99.9"},
        {0.0f, "0"},       {46.0f, "46"},           {0.1f, "0.1"},
        {-900.0f, "-900"}, {1234567.0f, "1234567"}, {12345678.0f, "1.234568e+07"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(UIManager::MoneyText(amount), text) << amount;
}

TEST(ListEntry, OutOfRangeLogsOneLineAndReadsNull) {
    const std::vector<float> seconds{60.0f, 90.0f};
    LogCapture log;
    // The assertion ends the test on null, so the dereference on the next line is reached with a
    // valid pointer.
    ASSERT_NE(ListEntry(seconds, 1, "the level time list"), nullptr);
    EXPECT_EQ(*ListEntry(seconds, 1, "the level time list"), 90.0f);
    EXPECT_TRUE(log.Lines().empty());
    // Index 2 is the first past a list of two, -1 lies before it and 100 far beyond; each adds one
    // log line, which makes the three counted below.
    for (int bad : {2, -1, 100}) EXPECT_EQ(ListEntry(seconds, bad, "the level time list"), nullptr) << bad;
    EXPECT_EQ(log.Count("the level time list has no entry"), 3u);
}

using UIManagerTest = LevelScreenFixture;

// ---- Start-up ----------------------------------------------------------------------------------------

TEST_F(UIManagerTest, StartUpWritesTheLabelsAndReportsTheLevelStartOnce) {
    // The two keys get different numbers so that a mix-up shows: LEVEL is the number the player
    // reads, LevelIndex the one reported as `original_level_id`. Both must be saved before the
    // load, since start-up reads them.
    Prefs::SetInt("LEVEL", 7);
    Prefs::SetInt("LevelIndex", 9);
    LoadLevel();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->currentLevel, 7);
    EXPECT_EQ(ui->currentLevelID, 9);
    EXPECT_EQ(Label("levelCountText"), "Level 7");
    EXPECT_EQ(Label("continueText"), "900");
    EXPECT_EQ(Label("moveCountText"), "500");
    // Start-up writes the clock with the rounded text, while the running clock uses the cut one,
    // so the two labels can differ by a second for the same time.
    EXPECT_EQ(Label("timerText"), UIManager::ClockTextRounded(ui->timer));
    EXPECT_TRUE(ui->gameOn);
    EXPECT_TRUE(Application::keepAwake());
    EXPECT_FALSE(Visible("failPanel"));
    EXPECT_FALSE(Visible("winPanel"));

    // Start-up has already reported the level start, so this second call must add nothing: the
    // list below still holds one record.
    ui->StartLvl();
    auto started = Reports(LevelReport::Started);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].params["level"], 7);
    EXPECT_EQ(started[0].params["id"], "Level");
    EXPECT_EQ(started[0].params["params"]["original_level_id"], 9);
}

TEST_F(UIManagerTest, ChallengeFlagsAreReadAtCreationAndConsumed) {
    struct Case {
        int hard;
        const char* event;
    };
    for (const Case& c : {Case{0, "Challenge_level_4_start"}, Case{1, "Challenge_Hard_level_4_start"}}) {
        // The recorder is emptied for each pass, so the counts below cover this load alone.
        services.Recorder().Clear();
        Prefs::SetInt("Challenge", 1);
        Prefs::SetInt("ChallengeHard", c.hard);
        Prefs::SetInt("ChallengeButton", 4);
        LoadLevel();
        // The screen keeps its own copy of the flags while the saved keys go back to 0. Whatever
        // is loaded next therefore starts as a regular level unless the keys are set again.
        EXPECT_EQ(ui->challange, 1);
        EXPECT_EQ(ui->challengeHard, c.hard == 1);
        // The default of -1 tells a key saved as 0 from one that is absent.
        EXPECT_EQ(Prefs::GetInt("Challenge", -1), 0);
        EXPECT_EQ(Prefs::GetInt("ChallengeHard", -1), 0);
        EXPECT_EQ(analytics().FindEvents(c.event, 4).size(), 1u) << c.event;
        // A challenge sends its own start event, named after the saved button number 4, in place
        // of the regular start record.
        EXPECT_TRUE(Reports(LevelReport::Started).empty());
        EXPECT_EQ(Visible("challengeTimerText"), c.hard == 1);
        EXPECT_TRUE(Visible("exit")) << "a challenge keeps its exit";
    }
}

TEST_F(UIManagerTest, RegularLevelHidesTheChallengeExit) {
    LoadLevel();
    EXPECT_FALSE(Visible("exit"));
    EXPECT_FALSE(Visible("challengeTimerText"));
    EXPECT_EQ(Reports(LevelReport::Started).size(), 1u);
}

TEST_F(UIManagerTest, WinButtonsByTheX2Level) {
    struct Case {
        int level;
        bool next, next2, x2;
    };
    // The threshold is inclusive: at level 13 `nextBtn2` stands alone, and from 14 on `nextBtn`
    // and the x2 value join it.
    analytics().SetRemote("X2ValueLevel", 14);
    for (const Case& c :
         {Case{13, false, true, false}, Case{14, true, true, true}, Case{20, true, true, true}}) {
        Prefs::SetInt("LEVEL", c.level);
        LoadLevel();
        // The win panel is hidden after start-up, so it is opened by hand before its buttons are
        // looked at.
        Obj("winPanel")->SetActive(true);
        EXPECT_EQ(Visible("nextBtn"), c.next) << c.level;
        EXPECT_EQ(Visible("nextBtn2"), c.next2) << c.level;
        EXPECT_EQ(Visible("x2Value"), c.x2) << c.level;
    }
}

TEST_F(UIManagerTest, RemoteSwitchesAndSavedLocksShapeTheScreen) {
    // Remote values and saved keys are set before the load because they shape the screen during
    // start-up. Each one here differs from what the next test sees without them.
    analytics().SetRemote("LevelUp", true);
    analytics().SetRemote("SpecialEditor", true);
    analytics().SetRemote("CloseNoAdsShopItems", true);
    analytics().SetRemote("AdsFirstInterEnable", false);
    Prefs::SetInt("HardLock", 3);
    LoadLevel();
    EXPECT_TRUE(Visible("Level"));
    EXPECT_TRUE(Visible("specialEditor"));
    EXPECT_FALSE(Visible("noAdsShopItem0"));
    EXPECT_FALSE(Visible("noAdsShopItem1"));
    // The content is 5000 high with these switches and 4100 in the default set-up of the next
    // test.
    EXPECT_EQ(Obj("content")->GetComponent<RectTransform>()->sizeDelta(), glm::vec2(0.0f, 5000.0f));
    EXPECT_FALSE(Visible("hardSliderPanel"));
    EXPECT_FALSE(ui->adsEnable);
    EXPECT_TRUE(ui->specialEditorIsActive);
}

TEST_F(UIManagerTest, DefaultsKeepTheShopItemsAndSizeTheShopContent) {
    LoadLevel();
    EXPECT_FALSE(Visible("Level"));
    EXPECT_FALSE(Visible("specialEditor"));
    EXPECT_TRUE(Visible("noAdsShopItem0"));
    EXPECT_EQ(Obj("content")->GetComponent<RectTransform>()->sizeDelta(), glm::vec2(0.0f, 4100.0f));
    EXPECT_TRUE(Visible("hardSliderPanel"));
    EXPECT_TRUE(ui->adsEnable);
    EXPECT_EQ(ui->x2ValueLevel, 14);
}

TEST_F(UIManagerTest, SpritesAndClockColourFollowTheLevelMode) {
    struct Case {
        int mode;
        Color clock;
    };
    // The colours are written as 0 to 255 channel values divided by 255, which gives the 0 to 1
    // range of Color.
    const Case cases[] = {{0, Color(23 / 255.0f, 102 / 255.0f, 211 / 255.0f)},
                          {1, Color(113 / 255.0f, 27 / 255.0f, 237 / 255.0f)},
                          {2, Color(163 / 255.0f, 18 / 255.0f, 18 / 255.0f)}};
    for (const Case& c : cases) {
        Prefs::SetInt("LevelMode", c.mode);
        LoadLevel();
        // Each sprite name is its list's name plus the mode, so mode 2 expects `timePanel2`,
        // `backGround2` and so on.
        const std::string m = std::to_string(c.mode);
        EXPECT_EQ(Img("timePanelImage")->sprite(), "timePanel" + m);
        EXPECT_EQ(Img("backGroundImage")->sprite(), "backGround" + m);
        EXPECT_EQ(Img("backGroundImage2")->sprite(), "backGround" + m);
        EXPECT_EQ(Img("upPanelImage")->sprite(), "upPanel" + m);
        EXPECT_EQ(Img("settingImage")->sprite(), "setting" + m);
        EXPECT_EQ(Obj("timerText")->GetComponent<Text>()->color(), c.clock);
    }
}

TEST_F(UIManagerTest, UnknownLevelModeSkipsEachSpriteWithOneLineAndKeepsTheColour) {
    // The lists have entries for modes 0 to 2, so 3 is the first value past their end.
    Prefs::SetInt("LevelMode", 3);
    // The capture has to exist before the load, because the lines are logged while the screen
    // starts.
    LogCapture log;
    LoadLevel();
    EXPECT_EQ(Img("timePanelImage")->sprite(), "");
    EXPECT_EQ(Img("upPanelImage")->sprite(), "");
    // White is the colour the label had before any mode colour was applied; an unknown mode leaves
    // it alone.
    EXPECT_EQ(Obj("timerText")->GetComponent<Text>()->color(), Color::White());
    EXPECT_EQ(log.Count("timePanels has no entry 3"), 1u);
    EXPECT_EQ(log.Count("backGrounds has no entry 3"), 2u);  // two images show that list
    EXPECT_EQ(log.Count("upPanels has no entry 3"), 1u);
    EXPECT_EQ(log.Count("settings has no entry 3"), 1u);
}

TEST_F(UIManagerTest, ModeBannerShowsFromATenthOfASecondForTwoSeconds) {
    for (int mode : {1, 2}) {
        Prefs::SetInt("LevelMode", mode);
        LoadLevel();
        const char* banner = mode == 1 ? "hardLevel" : "veryHardLevel";
        const char* other = mode == 1 ? "veryHardLevel" : "hardLevel";
        // The checks stand on both sides of each limit. Three frames are 0.05 s, before the banner
        // is due at 0.1; then 0.15 s, just after it; then 2.05 s, still inside the two seconds
        // that end at 2.1; then 2.25 s, past them.
        Frames(3);
        EXPECT_FALSE(Visible(banner));
        RunFor(0.1f);
        EXPECT_TRUE(Visible(banner));
        EXPECT_FALSE(Visible(other));
        RunFor(1.9f);
        EXPECT_TRUE(Visible(banner));
        RunFor(0.2f);
        EXPECT_FALSE(Visible(banner));
    }
}

TEST_F(UIManagerTest, SettingsTogglesReadTheirKeysAndFlip) {
    // This test saves the vibration key alone, so the sound slider's 1 below comes without a saved
    // value from here, while the saved 0 also switches the haptics off.
    Prefs::SetInt("Vibration", 0);
    LoadLevel();
    EXPECT_EQ(Obj("soundToggle")->GetComponent<Slider>()->value(), 1.0f);
    EXPECT_EQ(Obj("vibrationToggle")->GetComponent<Slider>()->value(), 0.0f);
    EXPECT_FALSE(services.Haptics().IsEnabled());

    // The key is saved at once but the slider travels to its new end: part of the way after 0.1 s,
    // and there by 0.3 s.
    Click("soundBtn");
    EXPECT_EQ(Prefs::GetInt("Sound", -1), 0);
    RunFor(0.1f);
    const float midway = Obj("soundToggle")->GetComponent<Slider>()->value();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    RunFor(0.2f);
    EXPECT_EQ(Obj("soundToggle")->GetComponent<Slider>()->value(), 0.0f);
    Click("soundBtn");
    EXPECT_EQ(Prefs::GetInt("Sound", -1), 1);

    Click("vibrationBtn");
    EXPECT_EQ(Prefs::GetInt("Vibration", -1), 1);
    // The haptics service follows the toggle right on the click, without waiting for the slider to
    // arrive.
    EXPECT_TRUE(services.Haptics().IsEnabled());
    RunFor(0.3f);
    EXPECT_EQ(Obj("vibrationToggle")->GetComponent<Slider>()->value(), 1.0f);
    Click("vibrationBtn");
    EXPECT_EQ(Prefs::GetInt("Vibration", -1), 0);
    EXPECT_FALSE(services.Haptics().IsEnabled());
}

TEST_F(UIManagerTest, PrivacyButtonLogsAndOpensThePrivacyView) {
    LoadLevel();
    // Capturing starts after the load, so a start-up line cannot satisfy the check.
    LogCapture log;
    Click("privacyBtn");
    EXPECT_TRUE(log.Contains("Settings"));
    EXPECT_EQ(services.Recorder().Count("analytics", "show_privacy_view"), 1u);
}

TEST_F(UIManagerTest, InstanceIsPublishedPerSceneAndClearedWithIt) {
    LoadLevel();
    UIManager* first = ui;
    EXPECT_EQ(UIManager::instance, first);
    // The load takes effect with the next frame; by then the old screen is gone and has cleared
    // the pointer that was published for it.
    SceneManager::LoadScene("LevelMap");
    Frames(1);
    EXPECT_EQ(UIManager::instance, nullptr);
    LoadLevel();
    // The new pointer is checked for non-null and not compared with `first`, since a new object
    // may be given the address of a destroyed one.
    EXPECT_NE(UIManager::instance, nullptr);
}

// ---- Labels ------------------------------------------------------------------------------------------

TEST_F(UIManagerTest, CoinGainAndChallengeClockLabels) {
    LoadLevel();
    ui->UpdateMoney(1234.5f);
    for (const char* label : {"inGameMoneyTxt", "inShopMoneyTxt", "inChallengeMoneyTxt"})
        EXPECT_EQ(Label(label), "1234.5") << label;
    // One call writes both labels, the second with twice the gain: 112 and 224.
    ui->UpdateGainText(112.0f);
    EXPECT_EQ(Label("gainTxt"), "112");
    EXPECT_EQ(Label("x2ValueText"), "224");
    ui->DisplayTime(75.9f);
    EXPECT_EQ(Label("challengeTimerText"), "01:15");
}

TEST_F(UIManagerTest, ChangeTextColorSelectsAList) {
    LoadLevel();
    Text* normal = Obj("normalText")->GetComponent<Text>();
    Text* hard = Obj("hardText")->GetComponent<Text>();
    // Gray belongs to neither list's colours, so any repaint becomes visible.
    normal->SetColor(Color::Gray());
    hard->SetColor(Color::Gray());
    // Asking for the list that is already selected returns without painting, which is why the gray
    // survives.
    ui->ChangeTextColor(1);  // the normal list is selected already
    EXPECT_TRUE(ui->isHard);
    EXPECT_EQ(normal->color(), Color::Gray());

    struct Step {
        int value;
        bool isHard;
        Color normal, hard;
    };
    // The steps build on each other. The first 0 switches lists and paints both texts, the second
    // 0 changes nothing, 1 swaps the colours back, and 2 behaves like 1: zero selects one list and
    // a non-zero value the other.
    const Step steps[] = {{0, false, Color::Black(), Color::White()},
                          {0, false, Color::Black(), Color::White()},
                          {1, true, Color::White(), Color::Black()},
                          {2, true, Color::White(), Color::Black()}};
    for (const Step& s : steps) {
        ui->ChangeTextColor(s.value);
        EXPECT_EQ(ui->isHard, s.isHard) << s.value;
        EXPECT_EQ(normal->color(), s.normal) << s.value;
        EXPECT_EQ(hard->color(), s.hard) << s.value;
    }
}

// ---- The level clock ---------------------------------------------------------------------------------

TEST_F(UIManagerTest, ClockStandsStillUntilPlayAndThenCountsDown) {
    LoadLevel();
    const std::string startLabel = Label("timerText");
    // Setting the timer by hand does not touch the label. While `isPlay` is false no frame writes
    // it, so the start-up text stays.
    ui->timer = 75.0f;
    Frames(30);
    EXPECT_EQ(ui->timer, 75.0f);
    EXPECT_EQ(Label("timerText"), startLabel) << "the label keeps its last text";
    ui->isPlay = true;
    RunFor(1.0f);
    EXPECT_NEAR(ui->timer, 74.0f, 1e-3f);
    // The expected text is worked out from the timer itself: sixty float subtractions may leave it
    // a hair under 74, which the cut format would show as 01:13.
    EXPECT_EQ(Label("timerText"), UIManager::ClockText(ui->timer));
    EXPECT_TRUE(ui->timerTweenActive);
    ASSERT_TRUE(ui->timerTween);
    EXPECT_TRUE(ui->timerTween->isPlaying());
    // Clearing `isPlay` pauses the countdown without resetting it, so the second that follows
    // leaves 74.
    ui->isPlay = false;
    RunFor(1.0f);
    EXPECT_NEAR(ui->timer, 74.0f, 1e-3f);
}

TEST_F(UIManagerTest, TimeOutHappensExactlyOnce) {
    Prefs::SetInt("LEVEL", 6);
    Prefs::SetInt("LevelIndex", 8);
    LoadLevel();
    // The counter sets the price on the continue label: it reads 900 on a fresh screen and 2900
    // below with the counter at 2.
    ui->counter = 2;
    // At 1/60 s a frame, 0.04 s leaves about 0.007 after two frames and drops below zero in the
    // third. The timer is then set to exactly 0, so the negative rest does not stay behind.
    StartClockAt(0.04f);
    Frames(2);
    EXPECT_EQ(Reports(LevelReport::Failed).size(), 0u);
    Frames(1);  // 0.04 - 3/60 < 0
    auto failed = Reports(LevelReport::Failed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].params["level"], 6);
    // A time-out is told from other failures by this id; the fail panel opened through
    // `TogglePanel` reports plain `Level`.
    EXPECT_EQ(failed[0].params["id"], "TimeFail_Level");
    EXPECT_EQ(failed[0].params["params"]["original_level_id"], 8);
    EXPECT_EQ(ui->timer, 0.0f);
    EXPECT_EQ(Label("timerText"), "00:00");
    EXPECT_TRUE(Visible("failPanel"));
    EXPECT_TRUE(Visible("timerLast"));
    EXPECT_EQ(Label("continueText"), "2900");
    // The clock still counts as playing after the time-out, so it is not `isPlay` that prevents a
    // second one. The two seconds run below prove that later frames at zero add no report.
    EXPECT_TRUE(ui->isPlay);
    EXPECT_FALSE(ui->timerTweenActive);

    RunFor(2.0f);
    EXPECT_EQ(Reports(LevelReport::Failed).size(), 1u);
    EXPECT_EQ(ui->timer, 0.0f);
    EXPECT_EQ(Label("timerText"), "00:00");
    EXPECT_TRUE(ui->timerTween->isPlaying()) << "the pulse resumes on the next frame";
}

TEST_F(UIManagerTest, ClockLandingExactlyOnZeroTimesOut) {
    LoadLevel();
    StartClockAt(2.0f * kFrame);  // two whole frames: the second subtraction gives exactly 0
    Frames(2);
    EXPECT_EQ(Reports(LevelReport::Failed).size(), 1u);
    EXPECT_TRUE(Visible("failPanel"));
    // The timer now rests on 0 with play still on; further frames must not take that zero for a
    // new time-out.
    Frames(5);
    EXPECT_EQ(Reports(LevelReport::Failed).size(), 1u);
}

TEST_F(UIManagerTest, EntryOfZeroOrLessNeverTimesOut) {
    // A time-out needs a clock that runs down from above zero. One that starts at 0 or -5 is left
    // as it is: it does not count, fail or get pulled up to 0, and just its label reads 00:00.
    for (float entry : {0.0f, -5.0f}) {
        LoadLevel();
        StartClockAt(entry);
        RunFor(3.0f);
        EXPECT_EQ(ui->timer, entry);
        EXPECT_TRUE(Reports(LevelReport::Failed).empty());
        EXPECT_FALSE(Visible("failPanel"));
        EXPECT_EQ(Label("timerText"), "00:00");
    }
}

TEST_F(UIManagerTest, FreezeKeepsTheLabelAndPausesThePulse) {
    LoadLevel();
    StartClockAt(60.0f);
    RunFor(1.0f);
    const std::string frozenLabel = Label("timerText");
    const float frozenTime = ui->timer;
    // The length must be set before `TimeFreeze` is called, because the freeze counts this value
    // down.
    ui->freezeCounter = 2.0f;
    ui->TimeFreeze();
    EXPECT_TRUE(ui->isFreeze);
    EXPECT_FALSE(ui->timerTween->isPlaying());
    // By 0.35 s both freeze images have finished fading in. The next run brings the total to 1.8
    // s, still inside the two-second freeze.
    RunFor(0.35f);
    EXPECT_NEAR(Img("freeze")->alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(Img("freezeBG")->alpha(), 1.0f, 1e-4f);
    RunFor(1.45f);
    // The comparison is exact on purpose: a frozen clock loses nothing at all, not even one frame.
    EXPECT_EQ(ui->timer, frozenTime);
    EXPECT_EQ(Label("timerText"), frozenLabel);
    EXPECT_FALSE(ui->timerTween->isPlaying());

    RunFor(0.3f);  // the freeze ends once its counter drops below 0
    EXPECT_FALSE(ui->isFreeze);
    EXPECT_TRUE(ui->timerTween->isPlaying());
    // Leaves time for the images to fade out again; the clock is already running during the fade,
    // so the timer ends up lower than the frozen value.
    RunFor(0.4f);
    EXPECT_NEAR(Img("freeze")->alpha(), 0.0f, 1e-4f);
    EXPECT_LT(ui->timer, frozenTime);
}

// The pulse plays all the while the clock runs, but its swing shows only in the last ten seconds: before
// them the label holds still between its once-a-second changes.
TEST_F(UIManagerTest, ClockPulseSwingsOnlyInTheLastTenSeconds) {
    LoadLevel();
    Transform& label = Obj("timerText")->transform();
    // Steps frame by frame and returns the largest label scale it met. One long run would show
    // just the scale at its end and could miss the peak of a swing.
    const auto swingOver = [&](float seconds) {
        float largest = 0.0f;
        // Adding 0.5 before the cut rounds to the nearest frame count, so 3.4 s gives 204 frames
        // even if the float product falls slightly short.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            Frames(1);
            largest = std::max(largest, label.localScale().x);
            EXPECT_EQ(label.localScale().x, label.localScale().y);
        }
        return largest;
    };
    StartClockAt(14.0f);
    EXPECT_EQ(swingOver(3.4f), 1.0f) << "10.6 s left: no swing";
    EXPECT_TRUE(ui->timerTween->isPlaying());
    // The stretch runs from 10.6 s left to 8.6 s left, long enough at full depth to reach the peak
    // of 1.1, a tenth above normal size.
    EXPECT_NEAR(swingOver(2.0f), 1.1f, 2e-3f) << "8.6 s left: the whole swing";
    EXPECT_GE(label.localScale().x, 1.0f);

    // A continue that buys time back ends the swing; the depth goes with the time left, not with the past.
    ui->timer = 40.0f;
    // One frame is enough for the label to return to its plain size, as the depth is worked out
    // anew from the time left.
    Frames(1);
    EXPECT_EQ(label.localScale().x, 1.0f);
    EXPECT_EQ(swingOver(1.0f), 1.0f);

    // The depth is 0 down to 10.5 s and 1 from 10 s on, with a short ramp between: 10.25 s is
    // halfway and gives 0.5. Without the ramp the label would jump into the swing.
    const std::pair<float, float> depths[] = {{60.0f, 0.0f}, {10.5f, 0.0f}, {10.25f, 0.5f},
                                              {10.0f, 1.0f}, {3.0f, 1.0f},  {0.0f, 1.0f}};
    for (const auto& [left, depth] : depths) EXPECT_FLOAT_EQ(UIManager::PulseDepth(left), depth) << left;
}

TEST_F(UIManagerTest, RedAlertFlashesAtThirtyAndTwentyAndPulsesFromTen) {
    LoadLevel();
    TweenEngine& tweens = engine.tweens();
    // The checks fall on half seconds (31.5, 30.5, 27.5 and so on), because the alert goes by the
    // floored second. A frame more or less of rounding then cannot move a check into a
    // neighbouring second.
    StartClockAt(36.0f);
    RunFor(4.5f);  // 31.5 s left
    EXPECT_FALSE(tweens.IsTweening(Img("redAlert")));
    RunFor(1.0f);  // 30.5 s: floored seconds read 30
    EXPECT_TRUE(tweens.IsTweening(Img("redAlert")));
    RunFor(3.0f);  // 27.5 s: every flash has run out
    EXPECT_FALSE(tweens.IsTweening(Img("redAlert")));
    EXPECT_NEAR(Img("redAlert")->alpha(), 0.0f, 1e-3f);
    RunFor(7.0f);  // 20.5 s
    EXPECT_TRUE(tweens.IsTweening(Img("redAlert")));
    RunFor(8.0f);  // 12.5 s
    EXPECT_FALSE(tweens.IsTweening(Img("redAlert")));
    RunFor(3.0f);  // 9.5 s: the pulse
    EXPECT_TRUE(ui->redAlertStarted);
    EXPECT_TRUE(tweens.IsTweening(Img("redAlert")));
    RunFor(3.0f);
    EXPECT_TRUE(tweens.IsTweening(Img("redAlert"))) << "the pulse goes on";
}

TEST_F(UIManagerTest, RedAlertPulseStartsOnlyOncePerScreen) {
    // Enough coins for the continue pressed below, whose label starts at 900.
    Prefs::SetFloat("Player_Money", 5000.0f);
    LoadLevel();
    TweenEngine& tweens = engine.tweens();
    StartClockAt(10.5f);
    RunFor(1.0f);
    EXPECT_TRUE(tweens.IsTweening(Img("redAlert")));
    RunFor(10.0f);  // time-out: the alert stops and goes clear
    EXPECT_TRUE(Visible("failPanel"));
    EXPECT_FALSE(tweens.IsTweening(Img("redAlert")));
    EXPECT_EQ(Img("redAlert")->color(), Color::White().WithAlpha(0.0f));

    Click("continueBtn");  // 20 s more
    EXPECT_EQ(ui->timer, 20.0f);
    // 20 s less 11 leaves 9, under the ten seconds at which the pulse began before. It is not
    // started a second time, and the image stays clear.
    RunFor(11.0f);  // 9 s left
    EXPECT_FALSE(tweens.IsTweening(Img("redAlert")));
    EXPECT_EQ(Img("redAlert")->alpha(), 0.0f);
}

// ---- End-of-level panels -----------------------------------------------------------------------------

TEST_F(UIManagerTest, WonPanelAfterItsPausesWithARandomTextAndShine) {
    LoadLevel();
    // The clock has to run for one frame so that the pulse tween exists; otherwise the later check
    // that it was dropped would prove nothing.
    StartClockAt(30.0f);
    Frames(1);
    ui->isPlay = false;
    ui->StartCoroutine(ui->TogglePanel(true, 0));
    // `gameOn` falls as soon as the coroutine starts, before its first pause, so the game is over
    // well before the panel appears.
    EXPECT_FALSE(ui->gameOn);
    RunFor(1.0f);
    EXPECT_FALSE(Visible("winPanel"));
    EXPECT_TRUE(ui->timerTween) << "the pulse lives until the tweens are stopped";
    // The panel opens between 1.0 and 1.15 s after the call, and by then the running tweens have
    // been stopped and the pulse released.
    RunFor(0.15f);
    EXPECT_TRUE(Visible("winPanel"));
    EXPECT_FALSE(ui->timerTween);
    const std::string& text = Img("winTxtImg")->sprite();
    // The text is picked at random, so the test asks whether it belongs to the list; the image
    // must also take on the size of the picked sprite.
    EXPECT_NE(std::find(ui->winTexts.begin(), ui->winTexts.end(), text), ui->winTexts.end()) << text;
    EXPECT_EQ(Obj("winTxtImg")->GetComponent<RectTransform>()->sizeDelta(), *Image::SpriteSize(text));
    EXPECT_TRUE(Img("emojiImg")->sprite().starts_with("emoji"));
    EXPECT_TRUE(engine.tweens().IsTweening(&Obj("shineImg")->transform()));
    EXPECT_EQ(services.Recorder().Find("haptics", "play").size(), 1u);
    EXPECT_EQ(services.Recorder().Find("haptics", "play")[0].params["preset"], "Success");
    EXPECT_TRUE(Reports(LevelReport::Failed).empty());
}

TEST_F(UIManagerTest, FailedPanelShowsTheSpritesOfItsFailId) {
    Prefs::SetInt("LEVEL", 4);
    LoadLevel();
    // The second argument picks the sprites of the fail panel: 1 leads to `failText1` and
    // `failImg1`.
    ui->StartCoroutine(ui->TogglePanel(false, 1));
    RunFor(1.15f);
    EXPECT_TRUE(Visible("failPanel"));
    EXPECT_EQ(Img("failTxt")->sprite(), "failText1");
    EXPECT_EQ(Img("failImg")->sprite(), "failImg1");
    EXPECT_EQ(Obj("failImg")->GetComponent<RectTransform>()->sizeDelta(), *Image::SpriteSize("failImg1"));
    auto failed = Reports(LevelReport::Failed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].params["level"], 4);
    EXPECT_EQ(failed[0].params["id"], "Level");
    EXPECT_EQ(services.Recorder().Find("haptics", "play")[0].params["preset"], "Failure");
    RunFor(1.0f);
    EXPECT_LT(Img("sliderSpecial")->fillAmount(), 1.0f) << "the special pack counts down";
}

TEST_F(UIManagerTest, PanelListsOutOfRangeAreSkippedWithOneLine) {
    LoadLevel();
    LogCapture log;
    // A fail id outside the lists costs just the sprite: the panel still opens and the failure is
    // still reported once.
    ui->StartCoroutine(ui->TogglePanel(false, 5));
    RunFor(1.15f);
    EXPECT_TRUE(Visible("failPanel"));
    EXPECT_EQ(Img("failTxt")->sprite(), "");
    EXPECT_EQ(log.Count("failTextSprites has no entry 5"), 1u);
    EXPECT_EQ(Reports(LevelReport::Failed).size(), 1u);

    // With an empty list there is no valid random pick at all. The check below leaves the index
    // out of the expected line, as it is not fixed.
    ui->winTexts.clear();
    ui->StartCoroutine(ui->TogglePanel(true, 0));
    RunFor(1.15f);
    EXPECT_TRUE(Visible("winPanel"));
    EXPECT_EQ(log.Count("winTexts has no entry"), 1u);
}

TEST_F(UIManagerTest, RetryChoiceByLevelMode) {
    struct Case {
        bool afterMoves;
        int mode;
        const char* shown;
    };
    const Case cases[] = {{false, 0, "failNormal"}, {false, 1, "failHard"}, {false, 2, "failVeryHard"},
                          {true, 0, "failNormal"},  {true, 1, "failHard"},  {true, 2, "failVeryHard"}};
    for (const Case& c : cases) {
        Prefs::SetInt("LevelMode", c.mode);
        LoadLevel();
        Obj("failPanel")->SetActive(true);
        // The two calls are mirror images: each hides one of `failTime` and `failMove` and shows
        // the other. The retry panel depends on the level mode alone.
        c.afterMoves ? ui->ShowFailMovePanel() : ui->ShowFailPanel();
        EXPECT_EQ(Visible("failTime"), c.afterMoves) << c.shown;
        EXPECT_EQ(Visible("failMove"), !c.afterMoves) << c.shown;
        // Going through all three names also proves that the other two panels are hidden, not just
        // that the right one shows.
        for (const char* panel : {"failNormal", "failHard", "failVeryHard"})
            EXPECT_EQ(Visible(panel), std::string(panel) == c.shown) << c.shown << " " << panel;
    }
}

// ---- Leaving the level -------------------------------------------------------------------------------

TEST_F(UIManagerTest, NextLevelAdvancesTheKeysReportsAndGoesToTheMap) {
    Prefs::SetInt("LEVEL", 5);
    Prefs::SetInt("LevelIndex", 7);
    LoadLevel();
    ui->StartCoroutine(ui->TogglePanel(true, 0));
    RunFor(1.15f);
    // The reported time is the start time less the time left: 60 - 42.5 = 17.5 s.
    ui->tempTimer = 60.0f;
    ui->timer = 42.5f;
    Click("nextBtn2");
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 6);
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 8);
    EXPECT_EQ(ui->currentLevel, 6);
    auto completed = Reports(LevelReport::Completed);
    ASSERT_EQ(completed.size(), 1u);
    // The record mixes two moments: `level` is the level just finished, 5, while `id` is the scene
    // index after the advance, 7 + 1 = 8.
    EXPECT_EQ(completed[0].params["level"], 5);
    EXPECT_EQ(completed[0].params["id"], "8");
    EXPECT_DOUBLE_EQ(completed[0].params["params"]["Level_Time"].get<double>(), 17.5);
    EXPECT_FALSE(Prefs::HasKey("Player_Money")) << "coins are credited by the game manager";
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LevelMap");
}

// Two presses before the scene changes (the same frame, or the plain and the doubled continue both) leave
// the level once: one level further, one report, one credit.
TEST_F(UIManagerTest, TheLevelIsLeftOnceWhateverIsPressedAgain) {
    for (int second : {0, 1}) {
        SCOPED_TRACE(second ? "then the doubled continue" : "twice the plain one");
        Prefs::SetInt("LEVEL", 5);
        Prefs::SetInt("LevelIndex", 7);
        LoadLevel();
        // Clears the start-up records and those of the previous pass, so the single completed
        // report belongs to this exit.
        services.Recorder().Clear();
        LogCapture log;
        ui->NextLevel();
        // No frame runs between the two calls, so the scene has not changed yet and the second
        // call meets a screen that is still alive. It must log its one line and leave the keys and
        // reports alone.
        second ? ui->NextLevel2() : ui->NextLevel();
        EXPECT_EQ(Prefs::GetInt("LEVEL"), 6);
        EXPECT_EQ(Prefs::GetInt("LevelIndex"), 8);
        EXPECT_EQ(Reports(LevelReport::Completed).size(), 1u);
        EXPECT_EQ(log.Count("already being left"), 1u);
        Frames(1);
        EXPECT_EQ(ActiveScene(), "LevelMap");
    }
}

TEST_F(UIManagerTest, NextLevelAfterAChallengeAddsNothingAndReturnsToTheRegularLevel) {
    for (int hard : {0, 1}) {
        Prefs::SetInt("LEVEL", 5);
        Prefs::SetInt("LevelIndex", 7);
        Prefs::SetInt("Challenge", 1);
        Prefs::SetInt("ChallengeHard", hard);
        Prefs::SetInt("ChallengeButton", 3);
        LoadLevel();
        services.Recorder().Clear();
        Prefs::SetInt("Challenge", 1);  // as if set again since start-up
        ui->NextLevel();
        EXPECT_EQ(Prefs::GetInt("Challenge", -1), 0);
        // A challenge is played beside the regular levels, so finishing one moves neither key.
        EXPECT_EQ(Prefs::GetInt("LEVEL"), 5);
        EXPECT_EQ(Prefs::GetInt("LevelIndex"), 7);
        const char* event = hard ? "Challenge_Hard_level_3_completed" : "Challenge_level_3_completed";
        EXPECT_EQ(analytics().FindEvents(event, 3).size(), 1u) << event;
        EXPECT_TRUE(Reports(LevelReport::Completed).empty());
        Frames(1);
        // The way out leads straight to the scene of the saved index, 7, not to the map as after a
        // regular level.
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 7);
    }
}

TEST_F(UIManagerTest, NextLevel2ReportsTheAdvancedIndexAndGoesToTheMap) {
    Prefs::SetInt("LEVEL", 20);
    Prefs::SetInt("LevelIndex", 22);
    LoadLevel();
    ui->NextLevel2();
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 21);
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 23);
    auto completed = Reports(LevelReport::Completed);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].params["level"], 20);
    // As with the plain continue, the id is the index after the advance, 22 + 1 = 23.
    EXPECT_EQ(completed[0].params["id"], "23");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LevelMap");
}

TEST_F(UIManagerTest, AdvancingPastTheLastLevelSceneSavesTheReturnLevel) {
    for (bool doubled : {false, true}) {
        Prefs::SetInt("LevelIndex", kLastLevelScene);
        LoadLevel();
        // The return level is set on the running screen, after the load and before leaving,
        // because that is when it is read.
        ui->returnLevel = 12;
        doubled ? ui->NextLevel2() : ui->NextLevel();
        EXPECT_EQ(Prefs::GetInt("LevelIndex"), 12);
        // The report carries the advanced index even though the saved one went back to 12, so the
        // wrap comes after the id is taken.
        EXPECT_EQ(Reports(LevelReport::Completed).back().params["id"], std::to_string(kLastLevelScene + 1));
        Frames(1);
    }
    // The other side of the limit: from one scene below the last, the advance lands on the last
    // and is saved unchanged.
    Prefs::SetInt("LevelIndex", kLastLevelScene - 1);
    LoadLevel();
    ui->NextLevel();
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), kLastLevelScene) << "the last scene itself is still played";
}

TEST_F(UIManagerTest, CompleteEventAdvancesAndWrapsAtTheLevelAfterTheLast) {
    struct Case {
        int challenge;
        int index;
        int saved;
    };
    // Scenes 103 and 104 exist here, so only the 103 rule sends 102 back to the return level.
    engine.scenes().Register(103, "Level103", [] {});
    engine.scenes().Register(104, "Level104", [] {});
    // The advance comes first, then the test for exactly 103. A regular 102 becomes 103 and goes
    // back to 10, while 103 becomes 104 and stays. A challenge does not advance, so 7 stays 7, but
    // a saved 103 still goes back to 10.
    const Case cases[] = {{0, 102, 10}, {0, 7, 8}, {0, 103, 104}, {1, 7, 7}, {1, 103, 10}};
    for (const Case& c : cases) {
        // The screen is loaded from an index no higher than the last level scene; the index under
        // test is saved after the load, where the event reads it.
        Prefs::SetInt("LevelIndex", std::min(c.index, kLastLevelScene));
        Prefs::SetInt("Challenge", c.challenge);
        LoadLevel();
        services.Recorder().Clear();
        Prefs::SetInt("LevelIndex", c.index);
        ui->_CallCompleteEvent();
        EXPECT_EQ(Prefs::GetInt("LevelIndex"), c.saved) << c.index << " challenge " << c.challenge;
        auto completed = Reports(LevelReport::Completed);
        ASSERT_EQ(completed.size(), 1u);
        EXPECT_EQ(completed[0].params["id"], "Level");
        // The event reports the index the screen took at its start, not the one saved since.
        EXPECT_EQ(completed[0].params["params"]["original_level_id"], ui->currentLevelID);
    }
}

TEST_F(UIManagerTest, RetryWithoutHeartKeeperStaysAndGiveUpGoesToTheMap) {
    Prefs::SetInt("LevelIndex", 9);
    Prefs::SetInt("LEVEL", 7);
    LoadLevel();
    // Less than one frame of time, so the single frame that follows runs the clock out and opens
    // the fail panel.
    StartClockAt(0.01f);
    Frames(1);
    ui->ShowFailPanel();
    Click("rtBtn");
    Frames(1);
    EXPECT_EQ(UIManager::instance, ui) << "no reload without a heart keeper";
    EXPECT_TRUE(Visible("failPanel"));

    Click("rtBtn2");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "LevelMap");
    // Giving up leaves both keys alone, so the same level is still the one to play.
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 9);
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 7);
}

TEST_F(UIManagerTest, ResetLevelClearsTheMoveKeyAndReloadsTheScene) {
    Prefs::SetInt("LevelIndex", 9);
    LoadLevel();
    // The key is made of `moveCount` and the saved level index, here 9, so each level index has a
    // count of its own.
    Prefs::SetInt("moveCount9", 14);
    // A value that a new screen does not start with; finding 0 afterwards shows that the scene was
    // really built again.
    ui->counter = 3;
    ui->ResetLevel();
    EXPECT_EQ(Prefs::GetInt("moveCount9", -1), 0);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 9);
    ASSERT_NE(UIManager::instance, nullptr);
    EXPECT_EQ(UIManager::instance->counter, 0) << "a fresh screen";

    // Without a saved index the reset falls back to 2 and clears `moveCount2`. The call goes
    // through `instance` because the reload has replaced the earlier screen.
    Prefs::DeleteKey("LevelIndex");
    UIManager::instance->ResetLevel();
    EXPECT_EQ(Prefs::GetInt("moveCount2", -1), 0) << "the reset's own default index";
}

}  // namespace
