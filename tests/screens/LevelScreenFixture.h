// LevelScreenFixture.h -- a level scene as far as the level screen sees it: an engine whose build indices 3
// to 102 are level scenes that each build the screen (every panel, label, image and button it references,
// named after its field and wired to it), a "LevelMap" scene, and the platform services, so that tests read
// the saved keys, the analytics records and the scene that is loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "screens/UIManager.h"

// Stands in for the game's level scenes. Every load of a level index runs BuildScreen, which makes
// a canvas and a UIManager and fills the manager's fields with newly made controls. Each control
// carries its field's name, and the lookup helpers find it by that name. A test sets its saved
// keys first, calls LoadLevel to get the screen in ui, then drives time with Frames or RunFor and
// reads labels, visibility, saved keys and recorded reports. Lists get numbered names such as
// winText0.
class LevelScreenFixture : public ::testing::Test {
protected:
    static constexpr int kLevelMap = 2;
    static constexpr int kFirstLevelScene = 3;
    static constexpr int kLastLevelScene = 102;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine.scenes().Register(kLevelMap, "LevelMap", [] {});
        // The builder captures the fixture and runs at each load, so a restarted level gets new
        // controls and pointers to the old ones must not be kept.
        for (int index = kFirstLevelScene; index <= kLastLevelScene; ++index)
            engine.scenes().Register(index, "Level" + std::to_string(index), [this] { BuildScreen(); });
        // Answers for whatever sprite name is asked, so the made-up names below need no catalogue.
        // The width grows with the name's length: "winText0" has 8 letters and gives 18 by 20.
        Image::SetSpriteSizeProvider([](const std::string& sprite) -> std::optional<glm::vec2> {
            return glm::vec2(10.0f + static_cast<float>(sprite.size()), 20.0f);
        });
    }
    // The provider is set on the class, not on this engine, so it has to be removed before other
    // tests run.
    void TearDown() override { Image::SetSpriteSizeProvider(nullptr); }

    // Loads the level scene at the saved "LevelIndex" (3 when absent) and returns its screen.
    UIManager* LoadLevel() {
        engine.LoadSceneNow(Prefs::GetInt("LevelIndex", 3));
        // Read again after each load, as the load replaces the screen. A test whose level restarts
        // by itself has to use UIManager::instance.
        ui = UIManager::instance;
        return ui;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Frames of 1/60 s until `seconds` of game time have passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Starts the clock at `seconds` and lets one frame pass.
    void StartClockAt(float seconds) {
        // No frame runs here; the clock first moves with the caller's next Frames or RunFor.
        ui->timer = seconds;
        ui->isPlay = true;
    }

    // The screen's controls, found by name as the player would find them.
    static GameObject* Obj(const std::string& name) { return GameObject::FindIncludingInactive(name); }
    static bool Visible(const std::string& name) {
        // A control counts as visible only if all its parents are active too, and a name that is
        // not found counts as hidden.
        GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    // The name must exist and carry a Text, since neither lookup is checked; Img has the same
    // condition for an Image.
    static std::string Label(const std::string& name) { return Obj(name)->GetComponent<Text>()->text(); }
    static Image* Img(const std::string& name) { return Obj(name)->GetComponent<Image>(); }
    // Clicks the button as a player could; fails the test when it is hidden or disabled.
    static void Click(const std::string& name) {
        std::string why;
        // TryClick fills in the reason when it refuses, and the failure message passes it on.
        EXPECT_TRUE(Obj(name)->GetComponent<Button>()->TryClick(why)) << name << ": " << why;
    }

    AnalyticsService& analytics() { return services.Analytics(); }
    std::vector<CallRecord> Reports(LevelReport kind) { return analytics().FindLevelReports(kind); }
    std::string ActiveScene() const { return SceneManager::GetActiveScene().name; }

    // Must stay above the services, which take this engine's main thread when they are built.
    // Members are built in declaration order and destroyed in reverse, so the services also go
    // first.
    Engine engine;
    PlatformServices services{engine.mainThread(), AppSettings{}};
    UIManager* ui = nullptr;

private:
    // The canvas of the screen being built and the parent of controls that name none. BuildScreen
    // sets it anew at each load.
    Transform* root_ = nullptr;

    // The active flag is set before the helpers below add their components. Tests can still write
    // Object::Destroy, because a name before :: is never looked up as a function.
    GameObject* Object(const std::string& name, Transform* parent = nullptr, bool active = true) {
        GameObject* o = RectTransform::Create(name, parent ? parent : root_)->gameObject();
        o->SetActive(active);
        return o;
    }
    Text* MakeText(const std::string& name, Transform* parent = nullptr, bool active = true) {
        return Object(name, parent, active)->AddComponent<Text>();
    }
    Image* MakeImage(const std::string& name, Transform* parent = nullptr, bool active = true) {
        return Object(name, parent, active)->AddComponent<Image>();
    }
    Button* MakeButton(const std::string& name, Transform* parent = nullptr, bool active = true) {
        GameObject* o = Object(name, parent, active);
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
    Slider* MakeSlider(const std::string& name) { return Object(name)->AddComponent<Slider>(); }

    void BuildScreen() {
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        // Has to come before the Build calls, or their controls would be attached to no canvas or
        // to that of an earlier scene.
        root_ = &canvas->transform();
        // The manager exists before its fields are wired, so they are complete only once the four
        // calls below have returned.
        UIManager* s = GameObject::Create("UIManager")->AddComponent<UIManager>();
        BuildTopBar(s);
        BuildWinPanel(s);
        BuildFailPanel(s);
        BuildOthers(s);
    }

    void BuildTopBar(UIManager* s) {
        s->inGameMoneyTxt = MakeText("inGameMoneyTxt");
        s->inShopMoneyTxt = MakeText("inShopMoneyTxt");
        s->inChallengeMoneyTxt = MakeText("inChallengeMoneyTxt");
        s->levelCountText = MakeText("levelCountText");
        s->timerText = MakeText("timerText");
        s->upPanelImage = MakeImage("upPanelImage");
        s->settingImage = MakeImage("settingImage");
        s->timePanelImage = MakeImage("timePanelImage");
        s->backGroundImage = MakeImage("backGroundImage");
        s->backGroundImage2 = MakeImage("backGroundImage2");
        s->upPanels = {"upPanel0", "upPanel1", "upPanel2"};
        s->settings = {"setting0", "setting1", "setting2"};
        s->timePanels = {"timePanel0", "timePanel1", "timePanel2"};
        s->backGrounds = {"backGround0", "backGround1", "backGround2"};
        s->coinPanelButton = MakeButton("coinPanelButton");
        s->settingsBtn = MakeButton("settingsBtn");
        s->Level = Object("Level", nullptr, false);
        s->specialEditor = Object("specialEditor", nullptr, false);
        s->freeze = MakeImage("freeze");
        s->freezeBG = MakeImage("freezeBG");
        // The overlays start clear, which lets a test see the freeze fade in from 0.
        s->freeze->SetAlpha(0.0f);
        s->freezeBG->SetAlpha(0.0f);
        s->redAlert = MakeImage("redAlert");
        s->redAlert->SetAlpha(0.0f);
        s->hardLevel = Object("hardLevel", nullptr, false);
        s->veryHardLevel = Object("veryHardLevel", nullptr, false);
    }

    void BuildWinPanel(UIManager* s) {
        // Only the panel itself is switched off. Its children are active on their own and appear
        // together once the panel is opened.
        s->winPanel = Object("winPanel", nullptr, false);
        Transform* win = &s->winPanel->transform();
        s->winTxtImg = MakeImage("winTxtImg", win);
        s->emojiImg = MakeImage("emojiImg", win);
        s->winTexts = {"winText0", "winText1", "winText2"};
        s->emojis = {"emoji0", "emoji1"};
        s->shineImg = Object("shineImg", win);
        s->gainTxt = MakeText("gainTxt", win);
        s->nextBtn = MakeButton("nextBtn", win)->gameObject();
        s->nextBtn2 = MakeButton("nextBtn2", win)->gameObject();
        s->x2Value = MakeButton("x2Value", win)->gameObject();
        // Placed under the button so that the text hides and shows with it.
        s->x2ValueText = MakeText("x2ValueText", &s->x2Value->transform());
    }

    void BuildFailPanel(UIManager* s) {
        s->failPanel = Object("failPanel", nullptr, false);
        Transform* fail = &s->failPanel->transform();
        s->failTxt = MakeImage("failTxt", fail);
        s->failImg = MakeImage("failImg", fail);
        s->failTextSprites = {"failText0", "failText1"};
        s->failImgSprites = {"failImg0", "failImg1"};
        s->failTime = Object("failTime", fail);
        s->failMove = Object("failMove", fail);
        s->timerLast = Object("timerLast", fail, false);
        s->moveLast = Object("moveLast", fail, false);
        s->failNormal = Object("failNormal", fail, false);
        s->failHard = Object("failHard", fail, false);
        s->failVeryHard = Object("failVeryHard", fail, false);
        // The continue button needs both failPanel and failTime active before Click can reach it.
        Transform* timeOffer = &s->failTime->transform();
        s->continueBtn = MakeButton("continueBtn", timeOffer);
        s->continueText = MakeText("continueText", timeOffer);
        s->moveCountText = MakeText("moveCountText", &s->failMove->transform());
        // The retry buttons lie in groups that start hidden, so opening failPanel alone does not
        // make them clickable.
        s->rtBtn = MakeButton("rtBtn", &s->failNormal->transform());
        s->rtBtn2 = MakeButton("rtBtn2", &s->failNormal->transform());
        s->rtBtnHard = MakeButton("rtBtnHard", &s->failHard->transform());
        s->rtBtnHard2 = MakeButton("rtBtnHard2", &s->failHard->transform());
        s->rtBtnVeryHard = MakeButton("rtBtnVeryHard", &s->failVeryHard->transform());
        s->rtBtnVeryHard2 = MakeButton("rtBtnVeryHard2", &s->failVeryHard->transform());
        // Both offers start active inside the closed panel. Opening failPanel by hand therefore
        // shows both, and a countdown has to hide its own.
        s->special = Object("special", fail);
        s->special2 = Object("special2", fail);
        s->sliderSpecial = MakeImage("sliderSpecial", &s->special->transform());
        s->sliderSpecial2 = MakeImage("sliderSpecial2", &s->special2->transform());
        s->specialGoldBtn = MakeButton("specialGoldBtn", &s->special->transform());
        s->specialGoldBtn2 = MakeButton("specialGoldBtn2", &s->special2->transform());
    }

    void BuildOthers(UIManager* s) {
        // Starts hidden, unlike the other labels built here.
        s->challengeTimerText = MakeText("challengeTimerText", nullptr, false);
        s->exit = Object("exit");
        s->normalText = MakeText("normalText");
        s->hardText = MakeText("hardText");
        s->hardSliderPanel = Object("hardSliderPanel");
        s->hardSlider = MakeImage("hardSlider", &s->hardSliderPanel->transform());
        s->hardSlider->SetType(ImageType::Filled);
        s->hardSliderText = MakeText("hardSliderText", &s->hardSliderPanel->transform());
        s->imporIcon = Object("imporIcon");
        s->noAdsShopItems = {Object("noAdsShopItem0"), Object("noAdsShopItem1")};
        // Made directly because the field holds a RectTransform; the Object helper would return
        // the GameObject.
        s->content = RectTransform::Create("content", root_);
        s->content->SetSizeDelta({0.0f, 5000.0f});
        s->soundToggle = MakeSlider("soundToggle");
        s->vibrationToggle = MakeSlider("vibrationToggle");
        s->soundBtn = MakeButton("soundBtn");
        s->vibrationBtn = MakeButton("vibrationBtn");
        s->privacyBtn = MakeButton("privacyBtn");
    }
};
