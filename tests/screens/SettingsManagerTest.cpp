// SettingsManagerTest.cpp -- the settings panel as the scene builds it: the exact contact link and its
// encoding, the vibration switch and the haptics switch behind it, the sound switch (through the level
// screen's own toggle in a level), the switches showing the saved settings when the panel opens and their
// knobs following the value, the privacy view, giving up without a heart keeper, the published instance,
// the return-home control following scene loads, and the level screen's settings button opening the panel.
#include "screens/SettingsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Slider.h"
#include "scenes/SettingsPanelBuilder.h"
#include "screens/LevelScreenFixture.h"
#include "screens/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBoot = 0;
constexpr int kLevelMap = 2;
constexpr int kFirstLevel = 3;

AppSettings BuildSettings() {
    return AppSettings::FromJson(Json{{"supportAddress", "support@hooklepuzzle.com"},
                                      {"packageIdentifier", "com.hooklepuzzle.hookle"}},
                                 "test settings");
}

GameObject* Obj(const std::string& path) {
    return GameObject::FindIncludingInactive(path);
}
bool Visible(const std::string& path) {
    GameObject* o = Obj(path);
    return o && o->activeInHierarchy();
}
// Clicks as a player could; fails the test when the control is hidden or disabled.
void Click(const std::string& path) {
    GameObject* o = Obj(path);
    ASSERT_NE(o, nullptr) << path;
    std::string why;
    EXPECT_TRUE(o->GetComponent<Button>()->TryClick(why)) << path << ": " << why;
}

// An engine whose boot, map and level scenes each build the settings panel, with the platform services.
class SettingsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ClearOpenedUrls();
        for (auto [index, name] : {std::pair{kBoot, "Boot"},
                                   {kLevelMap, "LevelMap"},
                                   {kFirstLevel, "Level1"},
                                   {kFirstLevel + 1, "Level2"}})
            engine.scenes().Register(index, name, [this] { built = SettingsPanelBuilder().Build(); });
    }
    void TearDown() override { Application::ClearOpenedUrls(); }

    // Loads `index` and lets the new scene's first frame run.
    SettingsManager* Load(int index) {
        engine.LoadSceneNow(index);
        Frames(1);
        return SettingsManager::Instance;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // The switch on a row of the panel: "vibration" or "sound".
    Slider* Switch(const std::string& row = "vibration") {
        return Obj("settingsPanel/card/" + row + "Btn/" + row + "Toggle")->GetComponent<Slider>();
    }
    bool HapticsOn() { return services.Haptics().IsEnabled(); }

    Engine engine;
    PlatformServices services{engine.mainThread(), BuildSettings()};
    SettingsManager* built = nullptr;
};

TEST(SettingsManagerLinks, ContactLinkIsTheSupportAddressWithTheEscapedSubject) {
    EXPECT_EQ(SettingsManager::ContactLink("support@hooklepuzzle.com"),
              "mailto:support@hooklepuzzle.com?subject=Hookle%20Puzzle");
}

TEST(SettingsManagerLinks, FormEncodingKeepsOnlyTheUnreservedCharacters) {
    const struct {
        std::string text, encoded;
    } cases[] = {
        {"Hookle Puzzle", "Hookle+Puzzle"},
        {"AZaz09*-._", "AZaz09*-._"},
        {"a+b", "a%2Bb"},  // a literal plus must not turn into a space later
        {"a/b?c&d=e", "a%2Fb%3Fc%26d%3De"},
        {"~!'()", "%7E%21%27%28%29"},
        {"caf\xC3\xA9", "caf%C3%A9"},  // UTF-8 bytes, upper-case hex
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsManager::FormEncode(c.text), c.encoded) << c.text;
}

TEST_F(SettingsManagerTest, ContactControlOpensTheMailLinkThroughTheEngine) {
    Load(kFirstLevel);
    SettingsManager::Instance->OpenSettingsPanel();
    Click("settingsPanel/card/contactBtn");
    EXPECT_EQ(Application::openedUrls(),
              std::vector<std::string>{"mailto:support@hooklepuzzle.com?subject=Hookle%20Puzzle"});
}

TEST_F(SettingsManagerTest, StartShowsTheSavedVibrationAndSetsTheHapticsSwitch) {
    const struct {
        const char* what;
        int saved;  // -1: never saved
        float shown;
        bool haptics;
    } cases[] = {{"never saved", -1, 1.0f, true}, {"on", 1, 1.0f, true}, {"off", 0, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.saved < 0)
            SavedKeys::Vibration.Delete();
        else
            SavedKeys::Vibration.Set(c.saved);
        services.Haptics().SetEnabled(!c.haptics);
        Load(kFirstLevel);
        EXPECT_EQ(Switch()->value(), c.shown);
        EXPECT_EQ(HapticsOn(), c.haptics);
    }
}

TEST_F(SettingsManagerTest, VibrationControlFlipsTheSavedValueTheHapticsAndSlidesTheSwitch) {
    Load(kFirstLevel);
    SettingsManager::Instance->OpenSettingsPanel();
    const struct {
        int saved;
        bool haptics;
    } flips[] = {{0, false}, {1, true}, {0, false}};
    for (const auto& f : flips) {
        Click("settingsPanel/card/vibrationBtn");
        EXPECT_EQ(SavedKeys::Vibration.Get(), f.saved);
        EXPECT_EQ(HapticsOn(), f.haptics);
        EXPECT_EQ(services.Haptics().Play(HapticPreset::SoftImpact), f.haptics);
        Frames(6);  // 0.1 s: the switch is on its way
        EXPECT_GT(Switch()->value(), 0.0f);
        EXPECT_LT(Switch()->value(), 1.0f);
        Frames(12);  // past 0.25 s
        EXPECT_EQ(Switch()->value(), static_cast<float>(f.saved));
    }
}

// Away from a level (the map) the panel's row flips the saved sound itself, and the switch slides to it.
TEST_F(SettingsManagerTest, SoundControlFlipsTheSavedSoundAndSlidesTheSwitch) {
    SavedKeys::Sound.Delete();
    Load(kLevelMap);
    SettingsManager::Instance->OpenSettingsPanel();
    EXPECT_EQ(Switch("sound")->value(), 1.0f) << "never saved reads on";
    for (int saved : {0, 1, 0}) {
        Click("settingsPanel/card/soundBtn");
        EXPECT_EQ(SavedKeys::Sound.Get(), saved);
        Frames(6);
        EXPECT_GT(Switch("sound")->value(), 0.0f);
        EXPECT_LT(Switch("sound")->value(), 1.0f);
        Frames(12);
        EXPECT_EQ(Switch("sound")->value(), static_cast<float>(saved));
    }
}

// The switches show the saved settings whenever the panel opens, whatever changed them since.
TEST_F(SettingsManagerTest, OpeningThePanelShowsTheSavedSettings) {
    SavedKeys::Sound.Set(1);
    SavedKeys::Vibration.Set(1);
    Load(kLevelMap);
    SavedKeys::Sound.Set(0);
    SavedKeys::Vibration.Set(0);
    SettingsManager::Instance->OpenSettingsPanel();
    EXPECT_EQ(Switch("sound")->value(), 0.0f);
    EXPECT_EQ(Switch()->value(), 0.0f);
}

// The knob rides the switch's value from the track's left end (off) to its right end (on), and the green
// fill shows how much of the track is on; the switch itself takes no presses (its row does).
TEST_F(SettingsManagerTest, TheSwitchKnobAndFillFollowTheValue) {
    Load(kLevelMap);
    Slider* bar = Switch("sound");
    ASSERT_NE(bar->handleRect(), nullptr);
    ASSERT_NE(bar->fillRect(), nullptr);
    for (float v : {0.0f, 1.0f}) {
        bar->SetValue(v);
        EXPECT_EQ(bar->handleRect()->anchorMin().x, v);
        EXPECT_EQ(bar->fillRect()->anchorMax().x, v);
    }
    EXPECT_FALSE(bar->interactable());
}

TEST_F(SettingsManagerTest, PrivacyControlLogsAndOpensThePublishersView) {
    Load(kFirstLevel);
    SettingsManager::Instance->OpenSettingsPanel();
    LogCapture log;
    Click("settingsPanel/card/privacyBtn");
    EXPECT_TRUE(log.Contains("Settings"));
    EXPECT_EQ(services.Recorder().Count("analytics", "show_privacy_view"), 1u);
}

TEST_F(SettingsManagerTest, ReturnHomeAsksAndGivingUpClosesBothPanelsAndLoadsTheMap) {
    Load(kFirstLevel);
    EXPECT_FALSE(Visible("settingsPanel"));
    SettingsManager::Instance->OpenSettingsPanel();
    EXPECT_TRUE(Visible("settingsPanel"));
    Click("settingsPanel/card/returnHomeBtn");
    EXPECT_TRUE(Visible("giveUpPanel"));
    // Without a heart keeper giving up only closes the panels and goes to the map.
    Click("giveUpPanel/card/giveUpBtn");
    EXPECT_FALSE(Visible("settingsPanel"));
    EXPECT_FALSE(Visible("giveUpPanel"));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "LevelMap");
}

TEST_F(SettingsManagerTest, KeepPlayingAndCloseOnlyHideTheirPanels) {
    Load(kFirstLevel);
    SettingsManager::Instance->OpenSettingsPanel();
    Click("settingsPanel/card/returnHomeBtn");
    Click("giveUpPanel/card/keepPlayingBtn");
    EXPECT_FALSE(Visible("giveUpPanel"));
    EXPECT_TRUE(Visible("settingsPanel"));
    Click("settingsPanel/card/closeBtn");
    EXPECT_FALSE(Visible("settingsPanel"));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level1");
}

// A manager that starts on the map hides the control at once.
TEST_F(SettingsManagerTest, ReturnHomeFollowsTheSceneTheManagerStartsIn) {
    Load(kLevelMap);
    EXPECT_FALSE(SettingsManager::Instance->returnHomeBtn->gameObject()->activeSelf());
    Load(kFirstLevel);
    EXPECT_TRUE(SettingsManager::Instance->returnHomeBtn->gameObject()->activeSelf());
}

TEST_F(SettingsManagerTest, TheFirstManagerStaysPublishedUntilItIsDestroyed) {
    SettingsManager* first = Load(kFirstLevel);
    ASSERT_EQ(first, built);
    SettingsManager* second = SettingsPanelBuilder().Build();
    Frames(1);
    EXPECT_EQ(SettingsManager::Instance, first);
    Object::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(SettingsManager::Instance, nullptr);
    Object::Destroy(second->gameObject());
    Frames(1);
}

// A manager that survives loads, as on the persistent canvas: the return-home control follows each scene.
TEST_F(SettingsManagerTest, ReturnHomeIsHiddenOnTheMapAndShownOnEveryOtherScene) {
    Load(kBoot);
    Engine::DontDestroyOnLoad(SettingsManager::Instance->gameObject());
    const struct {
        int scene;
        bool shown;
    } loads[] = {{kLevelMap, false}, {kFirstLevel, true}, {kFirstLevel + 1, true},
                 {kLevelMap, false}, {kLevelMap, false},  {kFirstLevel, true}};
    for (const auto& l : loads) {
        SCOPED_TRACE(l.scene);
        SceneManager::LoadScene(l.scene);
        Frames(2);  // the load at the end of a frame, then the new scene's first frame
        // The persistent manager is the published one; each scene's own copy leaves it in place.
        EXPECT_EQ(SettingsManager::Instance->returnHomeBtn->gameObject()->activeSelf(), l.shown);
    }
}

// The level screen's settings button reaches the panel through the published instance.
class LevelSettingsButtonTest : public LevelScreenFixture {};

TEST_F(LevelSettingsButtonTest, TheLevelScreensSettingsButtonOpensThePanel) {
    LoadLevel();
    SettingsPanelBuilder().Build();
    Frames(1);
    EXPECT_FALSE(Visible("settingsPanel"));
    Click("settingsBtn");
    EXPECT_TRUE(Visible("settingsPanel"));
}

// In a level the panel's sound row works the level screen's own toggle: the saved sound flips once, and both
// the level screen's switch and the panel's slide to it.
TEST_F(LevelSettingsButtonTest, TheSoundRowFlipsTheLevelScreensToggle) {
    SavedKeys::Sound.Set(1);
    LoadLevel();
    SettingsPanelBuilder().Build();
    Frames(1);
    Click("settingsBtn");
    UIManager* screen = UIManager::instance;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->soundToggle, nullptr);
    EXPECT_EQ(screen->soundToggle->value(), 1.0f);
    Click("settingsPanel/card/soundBtn");
    EXPECT_EQ(SavedKeys::Sound.Get(), 0);
    Frames(18);
    EXPECT_EQ(screen->soundToggle->value(), 0.0f);
    EXPECT_EQ(Obj("settingsPanel/card/soundBtn/soundToggle")->GetComponent<Slider>()->value(), 0.0f);
    Click("settingsPanel/card/soundBtn");
    EXPECT_EQ(SavedKeys::Sound.Get(), 1);
    Frames(18);
    EXPECT_EQ(screen->soundToggle->value(), 1.0f);
}

// The panel is absent in scenes that do not build it: the button stays harmless.
TEST_F(LevelSettingsButtonTest, WithoutASettingsPanelTheButtonDoesNothing) {
    LoadLevel();
    Frames(1);
    ASSERT_EQ(SettingsManager::Instance, nullptr);
    Click("settingsBtn");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Level3");
}

}  // namespace
