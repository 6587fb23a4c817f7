// ChallengeManagerTest.cpp -- challenge levels: the unlock step, the button views by saved state, the start
// flags, the hard countdown, the tabs, the results, and the level screen's copy of the challenge settings in
// challenge and regular levels, checked on the game's own scenes where the whole level stack matters.
#include "progression/ChallengeManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "level/LevelManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "progression/ChallengeButton.h"
#include "progression/HeartSystem.h"
#include "scenes/ChallengePanelBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/HeartPanelBuilder.h"
#include "screens/UIManager.h"

namespace {

// The time step of one frame at 60 frames per second; RunFor below counts its frames on the same
// rate.
constexpr float kFrame = 1.0f / 60.0f;

// Derives each figure from `n` so that expectations can be worked out by hand: challenge 2 has
// level ID 12 and rewards {200, 250}. In both lists index 0 is normal and index 1 is hard. Time
// and move counts keep their defaults, which the copy tests rely on.
ChallengeData Challenge(int n, int reachNormal, int reachHard) {
    ChallengeData c;
    c.levelID = 10 + n;
    c.reward = {100 * n, 100 * n + 50};
    c.buttonNormalID = ChallengePanelBuilder::StateKey(n, false);
    c.buttonHardID = ChallengePanelBuilder::StateKey(n, true);
    c.reachLevel = {reachNormal, reachHard};
    return c;
}

// A scene with a challenge panel of hand-made challenges and no level screen, as on the map.
class ChallengePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs on each load of the scene, so one test can load the panel repeatedly
        // and have it built again from whatever is saved at that moment.
        engine.scenes().Register(5, "Panel", [this] { BuildPanel(); });
        engine.scenes().Register(6, "PanelWithHearts", [this] {
            BuildPanel();
            HeartPanelBuilder().Build();
            // Created inactive, so finding it active later proves that a replay without hearts
            // opened it.
            GameObject* heartPanel = GameObject::Create("challengeHeartPanel");
            heartPanel->SetActive(false);
            // Looks up the canvas that BuildPanel made, so BuildPanel has to run first.
            GameObject::Find("Canvas")->GetComponent<ChallengeManager>()->heartPanel = heartPanel;
        });
        // Empty scenes are enough here: the tests only check which scene became active after a
        // start.
        engine.scenes().Register(-1, "ChallengeLevel1", [] {});
        engine.scenes().Register(-1, "ChallengeLevel2", [] {});
    }
    // Save the level and the challenge states before calling this, because the unlock step and the
    // button views are worked out during the load. A second call builds a new panel, so take the
    // manager and its buttons afresh from the returned pointer.
    ChallengeManager* Load() {
        engine.LoadSceneNow("Panel");
        return ChallengeManager::instance;
    }
    void BuildPanel() {
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        ChallengeManager* m = canvas->gameObject()->AddComponent<ChallengeManager>();
        // The component already exists when its fields are filled in, so the manager can build its
        // buttons from this list only later in the load.
        m->challengeLevels = challenges;
        m->button = &ChallengePanelBuilder::MakeButton;
        m->normalView = &RectTransform::Create("normalView", &canvas->transform())->transform();
        m->hardView = &RectTransform::Create("hardView", &canvas->transform())->transform();
        // The normal list is the one selected at first, so the hard list starts hidden to match.
        m->hardView->gameObject()->SetActive(false);
    }
    // Returns -1 for a missing key, which keeps "never saved" apart from a saved 0, the locked
    // state.
    static int Saved(const std::string& key) { return Prefs::HasKey(key) ? Prefs::GetInt(key, 0) : -1; }
    // The path is relative to the button, such as "open/rewardText", and must lead to an object
    // with a Text. It reaches labels inside hidden state views as well.
    static std::string Label(ChallengeButton* b, const char* path) {
        return b->transform().Find(path)->gameObject()->GetComponent<Text>()->text();
    }
    // The index of the one shown state view of `b`, or -1 when none or several are.
    static int ShownView(ChallengeButton* b) {
        int shown = -1;
        for (size_t i = 0; i < b->transform().childCount(); ++i) {
            // Asks for the view's own flag, not its visibility in the hierarchy, so buttons under
            // the hidden hard list can be examined too. The views stand in state order (0 locked,
            // 1 open, 2 failed, 3 completed), which lets the index be compared with the saved
            // state.
            if (!b->transform().GetChild(i)->gameObject()->activeSelf()) continue;
            if (shown != -1) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }

    // Challenge 1 opens at level 5 for normal and 10 for hard, challenge 2 at 8 and 13. The unlock
    // cases sit on and just below the thresholds of challenge 1.
    std::vector<ChallengeData> challenges{Challenge(1, 5, 10), Challenge(2, 8, 13)};
    // Declared before `services`, which is constructed from this engine's main thread queue and is
    // destroyed before it.
    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings{}};
};

// ---- Unlocking -----------------------------------------------------------------------------------------

struct UnlockCase {
    int level;
    // Empty means the key is not saved at all, which is a different starting point from a saved 0.
    std::optional<int> normalBefore, hardBefore;
    int normalAfter, hardAfter;  // -1: still absent
};

// The threshold is inclusive: with hard at 10, level 9 leaves the hard key absent and level 10
// saves 1. A saved 0 is raised to 1 once the level is reached, while 2 and 3 stay as they are,
// even at level 1, where neither threshold is met.
TEST_F(ChallengePanelTest, UnlockStepOpensReachedDifficultiesAndNeverLowersAState) {
    const UnlockCase cases[] = {
        {4, {}, {}, -1, -1},                                       // one below the threshold
        {5, {}, {}, 1, -1},                                        // exactly the threshold
        {10, {}, {}, 1, 1},  {9, {}, {}, 1, -1}, {1, 3, 2, 3, 2},  // stays completed / failed
        {20, 3, 2, 3, 2},    {20, 0, 0, 1, 1},   {20, 1, {}, 1, 1},
    };
    for (const UnlockCase& c : cases) {
        // Without this the keys saved by the previous case would count as this case's starting
        // state.
        Prefs::DeleteAll();
        Prefs::SetInt("LEVEL", c.level);
        if (c.normalBefore) Prefs::SetInt("Challenge_1_Normal", *c.normalBefore);
        if (c.hardBefore) Prefs::SetInt("Challenge_1_Hard", *c.hardBefore);
        Load();
        EXPECT_EQ(Saved("Challenge_1_Normal"), c.normalAfter) << "level " << c.level;
        EXPECT_EQ(Saved("Challenge_1_Hard"), c.hardAfter) << "level " << c.level;
    }
}

// ---- Buttons -------------------------------------------------------------------------------------------

TEST_F(ChallengePanelTest, ButtonsAlternateHardThenNormalUnderTheirViews) {
    // Challenge n has its hard button at index 2(n-1) and its normal one right after it. Other
    // tests depend on this order when they take buttons[2] as the hard button of challenge 2 and
    // buttons[3] as its normal one.
    ChallengeManager* m = Load();
    ASSERT_EQ(m->buttons.size(), 4u);
    const std::pair<int, Transform*> expected[] = {
        {1, m->hardView}, {1, m->normalView}, {2, m->hardView}, {2, m->normalView}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m->buttons[i]->buttonNumber, expected[i].first) << i;
        EXPECT_EQ(m->buttons[i]->transform().parent(), expected[i].second) << i;
    }
}

// The texts are written "normal|hard", and "" means that neither button had the label filled in.
struct ViewCase {
    int state;
    const char* reach;
    const char* reward;
    const char* rewardFail;
};

TEST_F(ChallengePanelTest, EachStateShowsItsViewAndNumber) {
    const ViewCase cases[] = {
        {0, "Lv. 5|Lv. 10", "", ""}, {1, "", "100|150", ""}, {2, "", "", "100|150"}, {3, "", "", ""}};
    for (const ViewCase& c : cases) {
        // Clearing the store also removes the level, so the unlock step cannot turn the saved 0 of
        // the first case into 1 before its locked view is checked.
        Prefs::DeleteAll();
        Prefs::SetInt("Challenge_1_Normal", c.state);
        Prefs::SetInt("Challenge_1_Hard", c.state);
        ChallengeManager* m = Load();
        ChallengeButton* hard = m->buttons[0];
        ChallengeButton* normal = m->buttons[1];
        for (ChallengeButton* b : {hard, normal}) {
            EXPECT_EQ(ShownView(b), c.state) << "state " << c.state;
            // Both difficulties show the same level ID, 10 + 1 for the first challenge.
            for (Text* label : b->levelID) EXPECT_EQ(label->text(), "11");
        }
        // "normal|hard", or "" when neither label was written.
        auto both = [&](const char* path) {
            const std::string n = Label(normal, path), h = Label(hard, path);
            return n.empty() && h.empty() ? std::string() : n + "|" + h;
        };
        EXPECT_EQ(both("locked/reachText"), c.reach) << "state " << c.state;
        EXPECT_EQ(both("open/rewardText"), c.reward) << "state " << c.state;
        EXPECT_EQ(both("failed/rewardTextFail"), c.rewardFail) << "state " << c.state;
    }
}

TEST_F(ChallengePanelTest, ASavedStateWithoutAViewLogsAndShowsNone) {
    // The state views cover 0 to 3, so 7 selects none. The button must still be created, or the
    // indexes of those after it would shift.
    Prefs::SetInt("Challenge_2_Hard", 7);
    // Has to exist before the load, since the message is logged while the buttons are being built.
    LogCapture log;
    ChallengeManager* m = Load();
    EXPECT_EQ(log.Count("has no view for state 7"), 1u);
    ASSERT_EQ(m->buttons.size(), 4u);
    EXPECT_EQ(ShownView(m->buttons[2]), -1);
    EXPECT_EQ(ShownView(m->buttons[3]), 0) << "the other difficulty is unaffected";
}

TEST_F(ChallengePanelTest, DeveloperUnlockOpensEverything) {
    Prefs::SetInt("Challenge_1_Normal", 3);
    ChallengeManager* m = Load();
    // Unlike the unlock step on load, this overwrites every state: the completed 3 saved above
    // goes back to 1 as well.
    m->UnlockChallenge();
    for (const char* key :
         {"Challenge_1_Normal", "Challenge_1_Hard", "Challenge_2_Normal", "Challenge_2_Hard"})
        EXPECT_EQ(Saved(key), 1) << key;
    EXPECT_EQ(Saved("HardLock"), 3);
    // Child 1 is the open view. It has to appear on the existing buttons, as the panel is not
    // loaded again.
    for (ChallengeButton* b : m->buttons) EXPECT_TRUE(b->transform().GetChild(1)->gameObject()->activeSelf());
}

// ---- Tabs and start flags ------------------------------------------------------------------------------

TEST_F(ChallengePanelTest, TabsSwitchTheListAndTheDifficultyOfAStart) {
    ChallengeManager* m = Load();
    EXPECT_FALSE(ChallengeManager::HardListSelected());
    // The value is a list position, not a "hard" flag: 0 selects the hard list and 1 the normal
    // one.
    m->SelectList(0);
    EXPECT_TRUE(ChallengeManager::HardListSelected());
    EXPECT_TRUE(m->hardView->gameObject()->activeSelf());
    EXPECT_FALSE(m->normalView->gameObject()->activeSelf());
    m->SelectList(1);
    EXPECT_FALSE(ChallengeManager::HardListSelected());
    EXPECT_TRUE(m->normalView->gameObject()->activeSelf());
}

// The selected tab wears its own sprite, so the player sees which list is shown; a repeated press keeps it.
TEST_F(ChallengePanelTest, TheSelectedTabLooksSelected) {
    ChallengeManager* m = Load();
    // BuildPanel leaves the tab images unassigned, and other tests call SelectList that way, so
    // the manager has to work without them too.
    m->normalTab = RectTransform::Create("normalTab")->gameObject()->AddComponent<Image>();
    m->hardTab = RectTransform::Create("hardTab")->gameObject()->AddComponent<Image>();
    struct Step {
        int value;
        const char* normal;
        const char* hard;
    };
    // Each value is pressed twice in a row, because an implementation that toggled the sprites
    // would pass the first press and fail the second.
    for (const Step& step : {Step{0, ChallengeManager::kTabUnselected, ChallengeManager::kTabSelected},
                             Step{0, ChallengeManager::kTabUnselected, ChallengeManager::kTabSelected},
                             Step{1, ChallengeManager::kTabSelected, ChallengeManager::kTabUnselected},
                             Step{1, ChallengeManager::kTabSelected, ChallengeManager::kTabUnselected}}) {
        m->SelectList(step.value);
        EXPECT_EQ(m->normalTab->sprite(), step.normal) << step.value;
        EXPECT_EQ(m->hardTab->sprite(), step.hard) << step.value;
    }
}

// The panel as a level scene builds it: its heart panel says why it is up and leads to the heart keeper's
// panel, drawn above the challenge panel so the player comes back to the list.
TEST_F(ChallengePanelTest, TheNoHeartPanelLeadsToTheHeartPanelAboveIt) {
    // The scene builder captures this by reference, so it has to outlive the load below.
    ChallengeLevelData settings;
    engine.scenes().Register(7, "BuiltPanel", [&settings] {
        HeartPanelBuilder().Build();
        ChallengePanelBuilder(settings).BuildPanel();
    });
    Prefs::SetInt("Health_Count", 0);
    engine.LoadSceneNow("BuiltPanel");
    engine.Frame(kFrame);
    GameObject* noHeart = ChallengeManager::instance->heartPanel;
    ASSERT_NE(noHeart, nullptr);
    noHeart->SetActive(true);
    const auto text = [](const char* path) -> std::string {
        // Titles and texts may sit on inactive objects. A missing object gives a text naming its
        // path, so the comparison fails readably instead of dereferencing null.
        GameObject* object = GameObject::FindIncludingInactive(path);
        return object ? object->GetComponent<Text>()->text() : "(no " + std::string(path) + ")";
    };
    EXPECT_EQ(text("challengeHeartPanel/card/noHeartTitle"), "No hearts left");
    EXPECT_FALSE(text("challengeHeartPanel/card/noHeartText").empty());
    GameObject* more = GameObject::Find("getHeartsBtn");
    ASSERT_NE(more, nullptr);
    // Invokes the button's handlers directly; they have to close this panel and also open the
    // heart keeper's.
    more->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(noHeart->activeSelf());
    ASSERT_NE(HeartSystem::instance, nullptr);
    EXPECT_TRUE(HeartSystem::instance->heartPanel->activeSelf());
    EXPECT_GT(GameObject::Find("HeartCanvas")->GetComponent<Canvas>()->sortingOrder(),
              GameObject::Find("ChallengePanel")->GetComponent<Canvas>()->sortingOrder());
}

struct StartCase {
    int tab;  // SelectList value
    bool again;
    // A normal start leaves the "ChallengeHard" key absent instead of saving 0, hence -1 for tab
    // 1.
    int hardSaved;  // -1: absent
};

TEST_F(ChallengePanelTest, StartingSavesTheFlagsAndLoadsTheChallengeByName) {
    const StartCase cases[] = {{1, false, -1}, {0, false, 1}, {1, true, -1}, {0, true, 1}};
    for (const StartCase& c : cases) {
        Prefs::DeleteAll();
        Prefs::SetInt("Challenge_2_Normal", 1);
        Prefs::SetInt("Challenge_2_Hard", 1);
        ChallengeManager* m = Load();
        m->SelectList(c.tab);
        // The button is taken from the list of the chosen tab: index 2 is challenge 2 hard, index
        // 3 is challenge 2 normal.
        ChallengeButton* second = m->buttons[c.tab == 0 ? 2 : 3];
        c.again ? second->PlayAgain() : second->Play();
        EXPECT_EQ(Saved("ChallengeHard"), c.hardSaved) << c.tab;
        EXPECT_EQ(Saved("Challenge"), 1);
        EXPECT_EQ(Saved("ChallengeButton"), 2);
        // The flags are checked before this frame and the scene after it: saving happens within
        // the call, while the scene change may wait for the next frame.
        engine.Frame(kFrame);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "ChallengeLevel2");
    }
}

TEST_F(ChallengePanelTest, ReplaysForAHeartOrAnAdStartNothingWithoutTheirManagers) {
    Prefs::SetInt("Challenge_1_Normal", 2);
    ChallengeManager* m = Load();
    // This scene has neither a heart keeper nor an ad manager, so both calls must return without
    // saving a start flag or asking for a scene.
    m->buttons[1]->PlayAgainWithHeart();
    m->buttons[1]->RewardPlayAgain();
    engine.Frame(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Panel");
    EXPECT_EQ(Saved("Challenge"), -1);
    EXPECT_EQ(Saved("ChallengeButton"), -1);
}

// A replay for a heart spends one and starts the challenge; with no heart left the challenge's heart panel
// opens and nothing is spent or saved.
TEST_F(ChallengePanelTest, AReplayForAHeartSpendsOneOrOpensTheHeartPanel) {
    Prefs::SetInt("Challenge_1_Normal", 2);
    for (int hearts : {3, 0}) {
        SCOPED_TRACE(hearts);
        // The pass with three hearts saves this key, and the pass with none expects it to be
        // absent.
        Prefs::DeleteKey("Challenge");
        // Saved before the load, because the heart keeper takes its count from the store when the
        // scene builds it.
        Prefs::SetInt("Health_Count", hearts);
        engine.LoadSceneNow("PanelWithHearts");
        engine.Frame(kFrame);
        ChallengeManager::instance->buttons[1]->PlayAgainWithHeart();
        engine.Frame(kFrame);
        if (hearts > 0) {
            EXPECT_EQ(Prefs::GetInt("Health_Count"), hearts - 1);
            EXPECT_EQ(Saved("Challenge"), 1);
            EXPECT_EQ(SceneManager::GetActiveScene().name, "ChallengeLevel1");
        } else {
            EXPECT_EQ(Prefs::GetInt("Health_Count"), 0);
            EXPECT_EQ(Saved("Challenge"), -1);
            EXPECT_TRUE(GameObject::FindIncludingInactive("challengeHeartPanel")->activeSelf());
        }
    }
}

// ---- Results and the settings copy (pure) --------------------------------------------------------------

TEST_F(ChallengePanelTest, ResultsGoUnderTheDifficultysKeyAndABadNumberSavesNothing) {
    // The calls below are static but look the challenge up in the loaded manager's list, so a
    // panel has to be loaded first.
    Load();
    ChallengeManager::RecordResult(2, true, ChallengeManager::kCompleted);
    ChallengeManager::RecordResult(1, false, ChallengeManager::kFailed);
    EXPECT_EQ(Saved("Challenge_2_Hard"), 3);
    EXPECT_EQ(Saved("Challenge_1_Normal"), 2);
    LogCapture log;
    // Challenge numbers count from 1 and the list has two entries, so 0, 3 and -1 are all outside
    // it, with one log line for each. Had 3 been clamped to the last challenge, the key checked
    // below would exist.
    for (int bad : {0, 3, -1}) ChallengeManager::RecordResult(bad, false, ChallengeManager::kCompleted);
    EXPECT_EQ(log.Count("the challenge list has no entry"), 3u);
    EXPECT_EQ(Saved("Challenge_2_Normal"), -1);
}

TEST_F(ChallengePanelTest, ARewardIsTheButtonsFigureAndABadNumberEarnsNothing) {
    Load();
    EXPECT_EQ(ChallengeManager::RewardOf(1, false), 100);
    EXPECT_EQ(ChallengeManager::RewardOf(2, true), 250);
    LogCapture log;
    for (int bad : {0, 3, -1}) EXPECT_EQ(ChallengeManager::RewardOf(bad, true), 0);
    EXPECT_EQ(log.Count("the challenge list has no entry"), 3u);
    // Leaves only the normal reward. The hard one is at index 1, so asking for it earns 0 and logs
    // a different message from that for a bad challenge number.
    ChallengeManager::instance->challengeLevels[0].reward = {7};
    EXPECT_EQ(ChallengeManager::RewardOf(1, true), 0);
    EXPECT_EQ(log.Count("a challenge's reward has no entry 1"), 1u);
}

// Entry k carries reward 1000 + k, 20 + k moves and 5k seconds, so a copied value shows which
// entry it came from. Entries from 11 on are the hard ones; entry 12 has reward 1012, 32 moves and
// 60 seconds.
ChallengeLevelData Settings(size_t entries) {
    ChallengeLevelData s;
    for (size_t k = 0; k < entries; ++k)
        s.challengeDatas.push_back({static_cast<int>(k), 1000 + static_cast<int>(k), 20 + static_cast<int>(k),
                                    5.0f * static_cast<float>(k), k >= 11});
    return s;
}

// The challenge at index 1 takes entry 1 for normal and entry 12 for hard, giving rewards 1001 and
// 1012. Its time of 60 comes from the hard entry, 5 x 12; the normal entry would give 5. The move
// counts stay {0, 0} until the last argument is true.
TEST(ChallengeSettingsCopy, NormalAtIHardAtIPlusElevenMovesOnlyWhenAsked) {
    std::vector<ChallengeData> list{Challenge(1, 1, 1), Challenge(2, 1, 1)};
    ChallengeManager::CopySettings(Settings(22), list, false);
    EXPECT_EQ(list[1].reward, (std::vector<int>{1001, 1012}));
    EXPECT_EQ(list[1].challengeTime, 60.0f);
    EXPECT_EQ(list[1].moveCount, (std::vector<int>{0, 0}));
    ChallengeManager::CopySettings(Settings(22), list, true);
    EXPECT_EQ(list[0].moveCount, (std::vector<int>{20, 31}));
    EXPECT_EQ(list[1].moveCount, (std::vector<int>{21, 32}));
}

// Twelve entries end at index 11, so the first challenge has its hard entry but only one reward
// slot, while the second has the slots but no entry 12. In both the whole reward list is kept,
// including the normal value that could have been copied, and each logs one line.
TEST(ChallengeSettingsCopy, ShortRecordOrListsKeepTheValuesAndSaySo) {
    std::vector<ChallengeData> list{Challenge(1, 1, 1), Challenge(2, 1, 1)};
    list[0].reward = {7};
    LogCapture log;
    ChallengeManager::CopySettings(Settings(12), list, true);
    EXPECT_EQ(list[0].reward, (std::vector<int>{7}));         // short list
    EXPECT_EQ(list[1].reward, (std::vector<int>{200, 250}));  // no entry 12
    EXPECT_EQ(log.Count("its values kept"), 2u);
}

// ---- The game's scenes: the level screen's copy and the hard countdown ---------------------------------

class ChallengeSceneTest : public ::testing::Test {
protected:
    void SetUp() override { GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR); }
    // Saves the flags as a start from the panel does, writing a key only when its flag is true. It
    // clears nothing, so flags from an earlier start in the same test may still be saved.
    ChallengeManager* Start(const std::string& scene, bool challenge, bool hard) {
        if (challenge) Prefs::SetInt("Challenge", 1);
        if (hard) Prefs::SetInt("ChallengeHard", 1);
        Prefs::SetInt("ChallengeButton", 1);
        engine.LoadSceneNow(scene);
        return ChallengeManager::instance;
    }
    void RunFor(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under 60 still runs 60
        // frames. Half a second gives 30.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Frame(kFrame);
    }
    std::string TimerLabel() const { return UIManager::instance->challengeTimerText->text(); }
    // The shipped settings with challenge 1's hard time and every reward and move count changed.
    static std::string RemoteSettingsText() {
        ChallengeLevelData s = Settings(22);
        // Entry 11 is the hard entry of challenge 1. The generated time would be 55; 30 differs
        // from that and from the shipped 150.
        s.challengeDatas[11].Time = 30.0f;
        return JsonRecord::ToText(s);
    }

    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings{}};
};

TEST_F(ChallengeSceneTest, ChallengeLevelTakesRemoteRewardsAndTimeButKeepsMoveCounts) {
    // Set before the level is loaded, because the settings are copied during the load.
    services.Analytics().SetRemote("Challenge_Level_Settings", RemoteSettingsText());
    ChallengeManager* m = Start("ChallengeLevel1", true, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->challengeLevels[0].reward, (std::vector<int>{1000, 1011}));
    EXPECT_EQ(m->challengeLevels[0].challengeTime, 30.0f);
    // Exact equality holds because no frame has run since the load, so nothing has been counted
    // down yet.
    EXPECT_EQ(m->currentTimer, 30.0f) << "the countdown reads the copied time";
    // The second figure is the telling one: both sources give 20 normal moves, but the remote text
    // has 31 for hard where the shipped settings have 15.
    EXPECT_EQ(m->challengeLevels[0].moveCount, (std::vector<int>{20, 15})) << "the shipped move counts";
}

TEST_F(ChallengeSceneTest, RegularLevelIgnoresTheRemoteTextAndCopiesMoveCounts) {
    services.Analytics().SetRemote("Challenge_Level_Settings", RemoteSettingsText());
    ChallengeManager* m = Start("Level1", false, false);
    ASSERT_NE(m, nullptr);
    // Had the remote text been used, these would be {1000, 1011}, as in the challenge level above.
    EXPECT_EQ(m->challengeLevels[0].reward, (std::vector<int>{100, 200}));
    EXPECT_EQ(m->challengeLevels[0].moveCount, (std::vector<int>{20, 15}));
    EXPECT_EQ(m->challengeLevels[0].challengeTime, 150.0f);
    EXPECT_FALSE(UIManager::instance->exit->activeSelf());
}

TEST_F(ChallengeSceneTest, HardCountdownShowsTheTimeThenOnlyStops) {
    ChallengeManager* m = Start("ChallengeLevel1", true, true);
    EXPECT_TRUE(UIManager::instance->challengeTimerText->gameObject()->activeSelf());
    RunFor(1.0f);
    // Sixty frames taken from 150 seconds. The tolerance absorbs the rounding of repeated
    // subtraction; the label then reads 2 x 60 + 29 seconds.
    EXPECT_NEAR(m->currentTimer, 149.0f, 0.05f);
    EXPECT_EQ(TimerLabel(), "02:29");
    // Skips most of the countdown, so zero is crossed about halfway through the next second.
    m->currentTimer = 0.5f;
    RunFor(1.0f);
    EXPECT_TRUE(LevelManager::Instance->onAd);
    const float stoppedAt = m->currentTimer;
    // The last step may overshoot zero by part of a frame, so the timer can rest slightly below it
    // while the label still shows "00:00".
    EXPECT_LE(stoppedAt, 0.0f);
    EXPECT_EQ(TimerLabel(), "00:00");
    RunFor(1.0f);
    EXPECT_EQ(m->currentTimer, stoppedAt) << "the countdown stops at zero";
    EXPECT_FALSE(UIManager::instance->failPanel->activeSelf()) << "reaching zero does not end the level";
    EXPECT_EQ(SceneManager::GetActiveScene().name, "ChallengeLevel1");
}

TEST_F(ChallengeSceneTest, NormalChallengeAndRegularLevelRunNoCountdown) {
    for (auto [scene, challenge] : {std::pair{"ChallengeLevel1", true}, std::pair{"Level1", false}}) {
        ChallengeManager* m = Start(scene, challenge, false);
        // Compared exactly afterwards: a single frame of countdown would already change the value.
        const float before = m->currentTimer;
        RunFor(0.5f);
        EXPECT_EQ(m->currentTimer, before) << scene;
        EXPECT_FALSE(UIManager::instance->challengeTimerText->gameObject()->activeSelf()) << scene;
    }
}

TEST_F(ChallengeSceneTest, WinningOrDecliningRecordsTheResultAndReturnsToTheLevel) {
    const std::pair<bool, int> cases[] = {{true, 3}, {false, 2}};
    for (auto [won, state] : cases) {
        // Otherwise the result and flags of the winning case would still be saved when the
        // declining case starts.
        Prefs::DeleteAll();
        // The build index of the level to go back to; the active scene is compared with it at the
        // end.
        Prefs::SetInt("LevelIndex", 4);
        Start("ChallengeLevel1", true, true);
        won ? UIManager::instance->NextLevel() : UIManager::instance->NoThanksMoveCount();
        // The return to the level is a scene change, which is looked for only after a frame has
        // run.
        engine.Frame(kFrame);
        EXPECT_EQ(Prefs::GetInt("Challenge_1_Hard", -1), state) << won;
        EXPECT_FALSE(Prefs::HasKey("Challenge_1_Normal")) << won;
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 4) << won;
    }
}

}  // namespace
