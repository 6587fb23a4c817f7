// SpecialEditorTest.cpp -- the developer panel in the game's own level scenes: it runs only while the remote
// switch is on; group states are saved and come back with the next scene (the challenge group under its own
// key, so a regular level opened after it stays a regular level); level jumps by their bounds and typed
// numbers; coins; ads off and on; the flat backgrounds and both pickers; and its two companions.
#include "devtools/SpecialEditor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "devtools/OfferEligibilityProbe.h"
#include "devtools/mani.h"
#include "economy/AdManager.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Log.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "scenes/GameScenes.h"
#include "screens/UIManager.h"

namespace {

// Covers the panel on two levels: its static rules are called directly with tables of inputs, and
// its buttons are pressed by object name in the real level scenes. A scene test usually sets Prefs
// and remote values, calls Load, opens the panel with specialEditorBtn, presses a button and reads
// the outcome from Prefs, the scene objects or the services' records. What should act at start-up
// has to be in place before Load, and a press that changes level needs one more frame before the
// new scene is active.
TEST(SpecialEditorRules, LevelJumpsStayWithinTheLevelScenes) {
    // Build indices of the level scenes run from 3 to 24. Next holds both ends: 2 goes up to 3,
    // while 24 and 60 end at 24.
    const std::pair<int, int> next[] = {{2, 3}, {3, 4}, {10, 11}, {22, 23}, {23, 24}, {24, 24}, {60, 24}};
    for (auto [from, to] : next) EXPECT_EQ(SpecialEditor::NextIndex(from), to) << from;
    // Previous holds only the lower end: 3 stays at 3, but 60 simply goes to 59.
    const std::pair<int, int> previous[] = {{2, 3}, {3, 3}, {4, 3}, {11, 10}, {24, 23}, {60, 59}};
    for (auto [from, to] : previous) EXPECT_EQ(SpecialEditor::PreviousIndex(from), to) << from;
    // A typed level k loads index k + 1, held to 3..24: 5 gives 6, 1 would give 2 and is raised to
    // 3, and 40 ends at 24.
    const std::pair<int, int> typed[] = {{1, 3}, {2, 3}, {5, 6}, {23, 24}, {24, 24}, {40, 24}};
    for (auto [k, to] : typed) EXPECT_EQ(SpecialEditor::LoadIndex(k), to) << k;
}

// The text as a whole has to be the number, so "5a" and "3 coins" are refused, though spaces
// around a level are allowed. A level must also be a positive integer that fits an int, which
// rules out 0, 4.5 and 99999999999. An amount may have a sign and a fraction but must be a finite
// float, which rules out 1e99, nan and inf.
TEST(SpecialEditorRules, FieldsParseWholeNumbersOnly) {
    EXPECT_EQ(SpecialEditor::ParseLevel("5"), 5);
    EXPECT_EQ(SpecialEditor::ParseLevel(" 40 "), 40);
    for (const char* bad : {"", " ", "abc", "5a", "0", "-3", "4.5", "99999999999"})
        EXPECT_EQ(SpecialEditor::ParseLevel(bad), std::nullopt) << bad;
    EXPECT_EQ(SpecialEditor::ParseAmount("250"), 250.0f);
    EXPECT_EQ(SpecialEditor::ParseAmount("-12.5"), -12.5f);
    for (const char* bad : {"", "x", "1e99", "nan", "inf", "3 coins"})
        EXPECT_EQ(SpecialEditor::ParseAmount(bad), std::nullopt) << bad;
}

// Choices count from 1, so choice 3 is compared with want[2], magenta. Each colour has alpha 0.
TEST(SpecialEditorRules, FlatBackgroundsByChoice) {
    const Color want[] = {
        {0, 177 / 255.0f, 64 / 255.0f, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}};
    for (int choice = 1; choice <= 5; ++choice) {
        const Color c = SpecialEditor::CameraColor(choice);
        const Color& w = want[choice - 1];
        EXPECT_EQ(std::tuple(c.r, c.g, c.b, c.a), std::tuple(w.r, w.g, w.b, w.a)) << choice;
    }
}

// Owns an engine with the game's scenes registered and the services that run on its main-thread
// queue. The engine is declared first because the services are built from it.
class SpecialEditorTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        GameScenes::Register(engine.scenes(), HOOKLE_ASSETS_DIR);
        // Turned on before any scene loads, because the panel decides at start-up whether it runs.
        // A test that wants it off sets it to false before its own Load.
        services.Analytics().SetRemote("SpecialEditor", true);
    }
    // Loads the level scene at build index `index` and lets its start-up run.
    void Load(int index) {
        // Saved first so that the stored index agrees with the scene being loaded, as it would in
        // play. The one frame lets the scene's objects start.
        Prefs::SetInt("LevelIndex", index);
        engine.LoadSceneNow(index);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Looks among inactive objects too, since many tests ask about something that a button has
    // just hidden.
    static GameObject* Obj(const std::string& name) { return GameObject::FindIncludingInactive(name); }
    // Gives false both for a hidden object and for one the scene does not have. An active object
    // under an inactive parent counts as hidden.
    static bool Visible(const std::string& name) {
        GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    // TryClick can refuse and say why, and the refusal then fails the test with that reason. The
    // object must exist and have a Button.
    static void Click(const std::string& name) {
        std::string why;
        EXPECT_TRUE(Obj(name)->GetComponent<Button>()->TryClick(why)) << name << ": " << why;
    }
    static SpecialEditor* Editor() {
        GameObject* o = Obj("specialEditor");
        return o ? o->GetComponent<SpecialEditor>() : nullptr;
    }
    // Enters text the way a player does: focus, type, leave. Tests that need a bad entry use
    // SetText instead, which puts the text in directly.
    static void Type(const std::string& field, const std::string& text) {
        InputField* f = Obj(field)->GetComponent<InputField>();
        f->ActivateInputField();
        f->TypeText(text);
        f->DeactivateInputField();
    }
    int ActiveIndex() const { return SceneManager::GetActiveScene().buildIndex; }
    static glm::vec4 Background() { return Camera::main()->backgroundColor; }

    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings{}};
};

TEST_F(SpecialEditorTest, RunsOnlyWhileTheRemoteSwitchIsOn) {
    // These three keys describe a panel used earlier: some group was pressed, the upper panel is
    // hidden and background 2, blue, is chosen. The first load must ignore them and the second,
    // with the switch on, must apply them.
    Prefs::SetInt("FirstInit", 1);
    Prefs::SetInt("UpPanel", 0);
    Prefs::SetInt("ColorCamera", 2);
    services.Analytics().SetRemote("SpecialEditor", false);
    Load(3);
    EXPECT_FALSE(Visible("specialEditor"));
    EXPECT_TRUE(Visible("upPanelImage")) << "a panel that never ran restores nothing";
    EXPECT_NE(Background(), glm::vec4(0, 0, 1, 0));

    services.Analytics().SetRemote("SpecialEditor", true);
    Load(3);
    EXPECT_TRUE(Visible("specialEditorBtn"));
    EXPECT_FALSE(Visible("editorPanel"));
    EXPECT_FALSE(Visible("upPanelImage"));
    EXPECT_EQ(Background(), glm::vec4(0, 0, 1, 0));
    Click("specialEditorBtn");
    EXPECT_TRUE(Visible("editorPanel"));
}

TEST_F(SpecialEditorTest, GroupStatesAreSavedAndComeBackWithTheNextScene) {
    Load(7);
    EXPECT_FALSE(Prefs::HasKey("FirstInit")) << "the groups keep the scene's visibility until a first press";
    Click("specialEditorBtn");
    Click("upPanelOff");
    Click("challengeOff");
    Click("sliderOff");
    EXPECT_EQ(Prefs::GetInt("FirstInit", 0), 1);
    // The fallback of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("UpPanel", -1), 0);
    EXPECT_EQ(Prefs::GetInt("EditorChallenge", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Slider", -1), 0);
    EXPECT_FALSE(Visible("upPanelImage"));
    EXPECT_FALSE(Visible("challengeBtn"));
    EXPECT_FALSE(Visible("hardSliderPanel"));
    Click("boosterOn");
    EXPECT_TRUE(Visible("boosterBG"));

    // Another scene has objects of its own, so a state seen here can only have come from the saved
    // keys.
    Load(8);
    EXPECT_FALSE(Visible("upPanelImage"));
    EXPECT_FALSE(Visible("challengeBtn"));
    EXPECT_FALSE(Visible("hardSliderPanel"));
    EXPECT_TRUE(Visible("boosterBG"));
    EXPECT_FALSE(Visible("noAdsBtn")) << "a group never pressed restores as hidden once any was";
    Click("specialEditorBtn");
    Click("upPanelOn");
    Click("challengeOn");
    EXPECT_TRUE(Visible("upPanelImage"));
    EXPECT_TRUE(Visible("challengeBtn"));
}

TEST_F(SpecialEditorTest, ShowingTheChallengeGroupLeavesTheNextLevelARegularOne) {
    Load(7);
    Click("specialEditorBtn");
    Click("challengeOn");
    EXPECT_EQ(Prefs::GetInt("EditorChallenge", -1), 1);
    EXPECT_EQ(Prefs::GetInt("Challenge", 0), 0) << "the one-shot challenge flag is not the group's key";
    // If the button had set the Challenge flag, this load would open a challenge, with its exit
    // button and without a start report.
    Load(8);
    EXPECT_EQ(UIManager::instance->challange, 0);
    EXPECT_FALSE(Visible("exit"));
    // One report comes from level scene 7 and one from 8.
    EXPECT_EQ(services.Analytics().FindLevelReports(LevelReport::Started).size(), 2u)
        << "a regular level reports its start";
}

TEST_F(SpecialEditorTest, LevelJumpsSaveTheTargetAndLoadIt) {
    struct Case {
        int from;
        const char* button;
        int to;
        int level;  // the saved "LEVEL" afterwards
    };
    // Targets 24 and 11 save LEVEL as the index less one, 23 and 10. For targets 6 and 3 LEVEL
    // stays at the 4 set before the jump. At either end the button loads the same scene again.
    const Case cases[] = {{5, "nextLevelBtn", 6, 4},
                          {23, "nextLevelBtn", 24, 23},
                          {24, "nextLevelBtn", 24, 23},
                          {12, "previousLevelBtn", 11, 10},
                          {3, "previousLevelBtn", 3, 4}};
    for (const Case& c : cases) {
        // Reset for each case, because an earlier one may have left 23 or 10 behind.
        Prefs::SetInt("LEVEL", 4);
        Load(c.from);
        Click("specialEditorBtn");
        Click(c.button);
        // The press only asks for the scene; it becomes active during the next frame.
        Frames(1);
        EXPECT_EQ(ActiveIndex(), c.to) << c.button << " from " << c.from;
        EXPECT_EQ(Prefs::GetInt("LevelIndex"), c.to) << c.from;
        EXPECT_EQ(Prefs::GetInt("LEVEL"), c.level) << c.from;
    }
}

TEST_F(SpecialEditorTest, TypedLevelLoadsAndAnEntryThatIsNoNumberChangesNothing) {
    Prefs::SetInt("LEVEL", 3);
    Load(5);
    Click("specialEditorBtn");
    Type("levelInput", "5");
    Click("loadLevelBtn");
    Frames(1);
    // Level 5 sits at build index 6. LEVEL is not touched by this jump and stays 3.
    EXPECT_EQ(ActiveIndex(), 6);
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 6);
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 3);

    // The jump brought a new scene, whose panel starts closed, so it has to be opened again.
    Click("specialEditorBtn");
    Type("levelInput", "40");
    // Shows that the text arrived, so the empty field after the press means it was cleared.
    EXPECT_EQ(Obj("levelInput")->GetComponent<InputField>()->text(), "40");
    Click("loadLevelBtn");
    // Read before the next frame, while the field is still the one that was typed into; after it
    // the new scene has its own.
    EXPECT_EQ(Obj("levelInput")->GetComponent<InputField>()->text(), "") << "cleared once loaded";
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 24);
    // The scene index stops at 24 but LEVEL keeps the typed 40.
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 40);

    Click("specialEditorBtn");
    Obj("levelInput")->GetComponent<InputField>()->SetText("4x");
    LogCapture log;
    Click("loadLevelBtn");
    Frames(1);
    EXPECT_EQ(log.Count("is no level number"), 1u);
    EXPECT_EQ(ActiveIndex(), 24);
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 24);
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 40);
}

TEST_F(SpecialEditorTest, CoinsAreAddedThroughTheGameManager) {
    Prefs::SetFloat("Player_Money", 1000.0f);
    Load(3);
    Click("specialEditorBtn");
    Type("moneyInput", "250");
    Click("addCurrencyBtn");
    // 1000 + 250 has to show in three places: the manager's running total, the saved key and the
    // label on screen.
    EXPECT_FLOAT_EQ(GameManager::instance->money, 1250.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), 1250.0f);
    EXPECT_EQ(Obj("inGameMoneyTxt")->GetComponent<Text>()->text(), "1250");
    EXPECT_EQ(Obj("moneyInput")->GetComponent<InputField>()->text(), "");

    Obj("moneyInput")->GetComponent<InputField>()->SetText("lots");
    LogCapture log;
    Click("addCurrencyBtn");
    EXPECT_EQ(log.Count("is no amount of coins"), 1u);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), 1250.0f);
    EXPECT_EQ(Obj("moneyInput")->GetComponent<InputField>()->text(), "lots") << "kept to be corrected";

    Click("maniBtn");
    // The refused entry added nothing, so the fixed amount goes on top of 1250.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Player_Money"), 1250.0f + mani::kCoins);
}

TEST_F(SpecialEditorTest, UnlockOpensEveryChallengeAndEndsTheHardProgress) {
    Prefs::SetInt("LEVEL", 12);
    Load(7);
    Click("specialEditorBtn");
    Click("unlockChallengeBtn");
    // Looks at number 11, one below the saved LEVEL of 12, under both its Hard and its Normal key.
    EXPECT_EQ(Prefs::GetInt("Challenge_11_Hard"), 1);
    EXPECT_EQ(Prefs::GetInt("Challenge_11_Normal"), 1);
    EXPECT_EQ(Prefs::GetInt("HardLock"), 3);
    EXPECT_FALSE(Visible("hardSliderPanel"));
}

TEST_F(SpecialEditorTest, AdsOffAndOnAgainInTheSameRun) {
    engine.LoadSceneNow(0);  // the boot scene brings the ad manager, which lives on
    Frames(2);
    // Gives the ad manager an interstitial it could show, so that allowing ads again has something
    // to act on.
    services.Ads().SetInterstitialReady(true);
    Load(3);
    ASSERT_TRUE(AdManager::instance);
    // Shown by hand so that the press has something to hide; otherwise the later check could pass
    // without it.
    Obj("noAdsBtn")->SetActive(true);
    Click("specialEditorBtn");
    Click("clearOnAdsBtn");
    EXPECT_EQ(Prefs::GetInt("PlayerNoAds", 0), 1);
    EXPECT_TRUE(AdManager::instance->hasNoAds);
    EXPECT_FALSE(Visible("noAdsBtn"));
    EXPECT_FALSE(AdManager::instance->bannerCanvas);
    EXPECT_FALSE(services.Ads().IsBannerLoaded());

    Click("clearOffAdsBtn");
    // The key is removed and not set to 0, because its mere presence counts as owning no-ads.
    EXPECT_FALSE(Prefs::HasKey("PlayerNoAds"));
    EXPECT_TRUE(Visible("noAdsBtn"));
    EXPECT_FALSE(AdManager::instance->hasNoAds) << "interstitials are allowed again in this run";
    EXPECT_TRUE(AdManager::instance->canShowAd);
    EXPECT_TRUE(AdManager::instance->bannerCanvas);
}

TEST_F(SpecialEditorTest, FlatBackgroundIsSavedAndPaintedOverTheBackdrop) {
    Load(3);
    // Taken before any choice is saved, as the colour that a refused choice must leave in place.
    const glm::vec4 own = Background();
    EXPECT_TRUE(Visible("backGroundImage")) << "no background chosen yet: the level keeps its own";
    // Choices 1 to 5 are the flat colours and 6 is the picker, so these values lie outside on both
    // sides.
    for (int bad : {0, 7, -1}) {
        Prefs::SetInt("ColorCamera", bad);
        Load(3);
        EXPECT_EQ(Background(), own) << bad;
        EXPECT_TRUE(Visible("backGroundImage")) << bad;
    }
    Click("specialEditorBtn");
    Click("magentaBtn");
    EXPECT_EQ(Prefs::GetInt("ColorCamera"), 3);
    EXPECT_EQ(Background(), glm::vec4(1, 0, 1, 0));
    EXPECT_FALSE(Visible("backGroundImage")) << "the backdrop would hide the painted background";
    Load(4);
    EXPECT_EQ(Background(), glm::vec4(1, 0, 1, 0));
    // The next level names its backdrop differently, and it must be hidden as well.
    EXPECT_FALSE(Visible("backGroundImage2"));
}

TEST_F(SpecialEditorTest, BackgroundPickerWorksOnlyWithItsToggleOnAndFollowsThePick) {
    Load(3);
    SpecialEditor* editor = Editor();
    Prefs::SetInt("ColorCamera", 1);
    editor->SetPickerColor();  // toggle off: nothing
    EXPECT_EQ(Prefs::GetInt("ColorCamera"), 1);
    EXPECT_FALSE(editor->hasPicker);
    EXPECT_FALSE(Visible("picker"));

    Click("specialEditorBtn");
    // Switching the toggle on is enough to start the picker; no other call is needed. It also
    // saves choice 6 in place of the earlier 1.
    editor->pickerToggle->SetIsOn(true);
    EXPECT_EQ(Prefs::GetInt("ColorCamera"), 6);
    EXPECT_TRUE(editor->hasPicker);
    EXPECT_TRUE(Visible("picker"));
    EXPECT_FALSE(Visible("editorPanel")) << "put away so the picked colour can be judged";
    ColorPicker& control = services.Picker("picker");
    EXPECT_TRUE(control.IsOpen());
    // The control belongs to the services, not to the scene. The panel takes the colour over on a
    // later frame, so one has to run before the background is compared.
    control.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Frames(1);
    EXPECT_EQ(Background(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_GT(control.Area().width, 0.0f) << "the control is told where its area is";

    // The path picks the button under this picker. Closing it also has to switch the toggle off,
    // or the toggle would say on with no picker open.
    Click("picker/closeBtn");
    EXPECT_FALSE(editor->hasPicker);
    EXPECT_FALSE(editor->pickerToggle->isOn());
    EXPECT_FALSE(Visible("picker"));
    EXPECT_FALSE(control.IsOpen());
    // The control outlives the scene and keeps its last colour, so a closed picker still gives the
    // new level its background.
    Load(4);  // value 6 copies the picker's colour once
    EXPECT_EQ(Background(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(SpecialEditorTest, PiecePickerRecolorsEveryPiece) {
    Load(3);
    SpecialEditor* editor = Editor();
    editor->SetPickerHookleColor();  // toggle off: nothing
    EXPECT_FALSE(editor->hasPicker2);
    editor->picker2Toggle->SetIsOn(true);
    EXPECT_TRUE(editor->hasPicker2);
    services.Picker("picker2").SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    Frames(1);
    const Transform& root = LevelManager::Instance->levelObjectParent->transform();
    // Without this the loop would pass on a level that has no pieces.
    ASSERT_GT(root.childCount(), 0u);
    // The look sits on the first child of each piece, so the loop goes one step down before it
    // reads the colour.
    for (size_t i = 0; i < root.childCount(); ++i)
        EXPECT_EQ(root.GetChild(i)->GetChild(0)->gameObject()->GetComponent<PieceLook>()->colour,
                  glm::vec4(1.0f, 0.5f, 0.0f, 1.0f))
            << i;
    editor->ClosePicker2();
    EXPECT_FALSE(editor->hasPicker2);
    EXPECT_FALSE(editor->picker2Toggle->isOn());
    EXPECT_FALSE(services.Picker("picker2").IsOpen());
}

TEST_F(SpecialEditorTest, ClearAllEmptiesTheStore) {
    Prefs::SetInt("LEVEL", 9);
    Prefs::SetFloat("Player_Money", 5.0f);
    Load(3);
    Click("specialEditorBtn");
    Click("clearAllBtn");
    // Checked straight after the press, before a frame runs that could write a key again.
    EXPECT_FALSE(Prefs::HasKey("LEVEL"));
    EXPECT_FALSE(Prefs::HasKey("Player_Money"));
}

TEST_F(SpecialEditorTest, OfferEligibilityIsAskedTwoSecondsAfterThePanelAppears) {
    Load(3);
    // 1.9 s is about 114 frames, and Load has already run one, so about 1.92 s have passed and
    // nothing may have been asked. The 12 frames below bring it to about 2.1 s, past the
    // two-second mark.
    Frames(static_cast<int>(1.9f * 60));
    EXPECT_TRUE(services.Recorder().Find("analytics", "is_offer_eligible").empty());
    Frames(12);
    const auto asked = services.Recorder().Find("analytics", "is_offer_eligible");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].params["trigger"], "app_opened");
    EXPECT_EQ(asked[0].params["totalPurchaseValue"], 100.0);

    // Forgets the first question, so that the last check sees only what this second load does.
    services.Recorder().Clear();
    services.Analytics().SetRemote("SpecialEditor", false);
    Load(3);
    // Three seconds, well past the delay, so silence here means the question is not coming.
    Frames(180);
    EXPECT_TRUE(services.Recorder().Find("analytics", "is_offer_eligible").empty());
}

}  // namespace
