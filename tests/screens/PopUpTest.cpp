// PopUpTest.cpp -- the timed offer pop-ups on a level screen built by their builder: when they open, the
// countdown labels, the close into the icon, what a purchase from each icon changes, what a later screen
// restores, and lists or indexes that do not fit (one line, the step skipped).
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "economy/IAPManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "scenes/PopUpBuilder.h"
#include "scenes/UIFactory.h"
#include "screens/PopUp.h"
#include "screens/PopUpController.h"
#include "screens/UIManager.h"

namespace {

// One simulated frame lasts 1/60 s. RunFor turns seconds into frames with the factor 60, so the
// two must change together.
constexpr float kFrame = 1.0f / 60.0f;

// The four offers differ in their key and id suffixes and in their countdowns. The tests hard-code
// the resulting names and times, so a change here shifts their expectations.
PopUpSettings FourPopUps() {
    PopUpSettings settings;
    settings.startPopUpMinutes = 1.0f;  // pop-up i opens at 60 (i + 1) s
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        PopUpOffer offer;
        offer.openedKey = std::string("Opened") + names[i];
        offer.countdownKey = std::string("Timer") + names[i];
        offer.boughtKey = std::string("Bought") + names[i];
        offer.iapID = std::string("first") + names[i];
        offer.iapIDTwo = std::string("second") + names[i];
        offer.picture = "picture";
        offer.secondPicture = "picture2";
        // Countdowns are 100, 200, 300 and 400 s, so a label or a buttonTime value tells which
        // pop-up it belongs to.
        offer.countdown = 100.0f * static_cast<float>(i + 1);
        offer.restart = 50.0f;
        settings.popUps.push_back(offer);
    }
    return settings;
}

class PopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback captures the fixture and builds from its settings on each load. A second
        // Load in one test therefore gets a new screen, while the saved Prefs carry over as they
        // would for a returning player.
        engine.scenes().Register(3, "Level1", [this] {
            RectTransform* canvas = UIFactory::RootCanvas("UIManager", 0);
            UIManager* screen = canvas->gameObject()->AddComponent<UIManager>();
            screen->upPanels = screen->settings = screen->timePanels = screen->backGrounds = {"a", "b", "c"};
            UIFactory::Fill("winPanel", canvas->transform())->gameObject()->SetActive(false);
            PopUpBuilder(settings).Build(*screen);
            GameObject::Create("IAPManager")->AddComponent<IAPManager>();
        });
    }
    // The frame run here already counts: after Load the play time and any started countdown have
    // moved by 1/60 s. Each load builds its own controller, so use the pointer returned by the
    // latest call.
    PopUpController* Load() {
        engine.LoadSceneNow(3);
        engine.Frame(kFrame);
        return PopUpController::Instance;
    }
    void RunFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 59.9 s gives 3594.5, cut to 3594 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.Frame(kFrame);
    }
    // Panels and icons spend much of a test hidden, so the lookup has to include inactive objects.
    // The helpers below use the result unchecked, so the name must exist.
    static GameObject* Obj(const std::string& name) { return GameObject::FindIncludingInactive(name); }
    static bool Visible(const std::string& name) { return Obj(name)->activeInHierarchy(); }
    static PopUp* Panel(int i) { return Obj("popUp" + std::to_string(i))->GetComponent<PopUp>(); }
    // Canvas coordinates let a panel's position be compared directly with an icon's.
    static glm::vec2 At(const std::string& name) {
        return Obj(name)->GetComponent<RectTransform>()->canvasPosition();
    }
    static std::string Label(int i) {
        return Obj("buttonTimeText" + std::to_string(i))->GetComponent<Text>()->text();
    }
    // Closes pop-up i into its icon (its first close) and lets the flight end.
    void CloseIntoIcon(int i) {
        // Activating the panel directly skips the wait for its opening time, which for the fourth
        // pop-up would be 240 s.
        Panel(i)->gameObject()->SetActive(true);
        Panel(i)->Exit();
        RunFor(1.1);
    }

    // Declared before the engine so that it is destroyed after it; the scene callback held by the
    // engine reads these settings.
    PopUpSettings settings = FourPopUps();
    Engine engine;
};

TEST(PopUpCountdownText, HoursMinutesAndSecondsEachFloored) {
    struct Case {
        double t;
        const char* text;
    };
    // The values sit on either side of a whole second: 3724.99 still shows 4 seconds and 3725.99
    // still shows 5. A slightly negative time, as a last frame can leave, shows zero, and 359999
    // is 99 h 59 min 59 s.
    const Case cases[] = {
        {3725.0, "01:02:05"}, {3725.99, "01:02:05"}, {3724.99, "01:02:04"}, {59.5, "00:00:59"},
        {3600.0, "01:00:00"}, {0.0, "00:00:00"},     {-0.02, "00:00:00"},   {359999.0, "99:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(PopUpController::CountdownText(c.t), c.text) << c.t;
}

TEST_F(PopUpTest, EachPopUpOpensOnceAtItsMultipleOfTheMinutesAndStartsItsCountdown) {
    PopUpController* popUps = Load();
    ASSERT_NE(popUps, nullptr);
    // With the frame from Load this makes 3595 frames, or 59.92 s, just short of the first opening
    // at 60 s. The next 12 frames reach 60.12 s.
    RunFor(59.9);
    EXPECT_FALSE(Visible("popUp0"));
    RunFor(0.2);
    EXPECT_TRUE(Visible("popUp0"));
    EXPECT_TRUE(Prefs::HasKey("OpenedA"));
    EXPECT_TRUE(Prefs::HasKey("TimerA"));
    EXPECT_FALSE(Prefs::HasKey("OpenedB"));
    EXPECT_FALSE(Visible("popUpIcon0")) << "the icon shows once the panel is closed into it";
    RunFor(60.0);
    EXPECT_TRUE(Visible("popUp1"));
    EXPECT_TRUE(Prefs::HasKey("OpenedB"));
    // The sum is 1 + 3594 + 12 + 3600 = 7207 frames, about 120.12 s, which is inside the
    // tolerance.
    EXPECT_NEAR(popUps->playtime, 120.13, 0.02) << "a double play time keeps to the frames' sum";

    // A later screen counts from 0 and leaves the opened ones shut.
    Load();
    // This run passes 60 s and 120 s again, but the saved opened keys keep the first two shut. It
    // stops at about 179.02 s, before the third is due at 180 s.
    RunFor(179.0);
    EXPECT_FALSE(Visible("popUp0"));
    EXPECT_FALSE(Visible("popUp1"));
    EXPECT_FALSE(Visible("popUp2"));
    RunFor(1.1);
    EXPECT_TRUE(Visible("popUp2"));
}

TEST_F(PopUpTest, NothingCountsWhileTheLevelScreenIsOff) {
    PopUpController* popUps = Load();
    // Starting countdown A rules out a missing key as the reason it stands still. The key is set
    // after Load, so the value is still exactly 100 when the screen goes off.
    Prefs::SetInt("TimerA", 1);
    UIManager::instance->gameOn = false;
    const double before = popUps->playtime;
    RunFor(100.0);
    EXPECT_EQ(popUps->playtime, before);
    EXPECT_FALSE(Visible("popUp0"));
    EXPECT_DOUBLE_EQ(popUps->buttonTime[0], 100.0) << "the countdowns stop too";
}

TEST_F(PopUpTest, ACountdownRunsOnlyOnceStartedAndStartsAgainFromItsRestartValue) {
    // Saved before Load, so the countdown already runs in the first frame: 200 - 1/60 = 199.98 s,
    // which floors to 3 min 19 s.
    Prefs::SetInt("TimerB", 1);
    PopUpController* popUps = Load();
    EXPECT_EQ(Label(1), "00:03:19");
    EXPECT_EQ(Label(0), "00:00:00") << "countdown A has not started";
    EXPECT_DOUBLE_EQ(popUps->buttonTime[0], 100.0);
    // After 11941 frames about 0.98 s is left, which floors to zero on the label although the
    // countdown has not ended. The next 66 frames carry it past the end and into the restart.
    RunFor(199.0);
    EXPECT_EQ(Label(1), "00:00:00");
    RunFor(1.1);
    EXPECT_NEAR(popUps->buttonTime[1], 50.0 - 0.1, 0.05) << "restarted from its restart value";
    EXPECT_EQ(Label(1), "00:00:49");
}

TEST_F(PopUpTest, TheFirstCloseFliesIntoTheIconAndLaterOnesOnlyShrink) {
    Load();
    PopUp* panel = Panel(2);
    panel->gameObject()->SetActive(true);
    const glm::vec2 rest = At("popUp2");
    const glm::vec2 icon = At("popUpIcon2");
    panel->Exit();
    // The key is saved as soon as the close begins, before the flight has run.
    EXPECT_TRUE(Prefs::HasKey(panel->ExitKey()));
    EXPECT_EQ(panel->ExitKey(), "popUp22");
    RunFor(0.5);
    const glm::vec2 midway = At("popUp2");
    EXPECT_GT(glm::distance(midway, rest), 1.0f);
    EXPECT_LT(glm::distance(midway, icon), glm::distance(rest, icon));
    EXPECT_LT(panel->transform().localScale().x, 1.0f);
    panel->Exit();  // a close during the flight is ignored
    // Together with the 0.5 s before, this gives the first close 1.1 s. Had the ignored Exit
    // restarted it, the panel would still be visible here.
    RunFor(0.6);
    EXPECT_FALSE(Visible("popUp2"));
    EXPECT_TRUE(Visible("popUpIcon2"));
    EXPECT_LT(glm::distance(At("popUp2"), rest), 0.01f) << "back at its resting place";

    // Reopening from the icon shows that the close left the panel usable: it must grow back to
    // full scale at its resting place.
    Obj("popUpIcon2")->GetComponent<Button>()->onClick.Invoke();
    RunFor(1.1);
    EXPECT_TRUE(Visible("popUp2"));
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
    panel->Exit();
    // Checked at the same half second at which the first close had visibly moved the panel, so a
    // second flight would show here.
    RunFor(0.5);
    EXPECT_LT(glm::distance(At("popUp2"), rest), 0.01f) << "the second close does not move it";
    RunFor(0.6);
    EXPECT_FALSE(Visible("popUp2"));
    EXPECT_TRUE(Visible("popUpIcon2"));
}

TEST_F(PopUpTest, BuyingFromTheFirstIconSwitchesNothingAndFromTheThirdMovesTheFourthUp) {
    Load();
    // Closing each panel first brings out all four icons, so a hidden icon later on can be put
    // down to the purchase.
    for (int i = 0; i < 4; ++i) CloseIntoIcon(i);
    PopUpController* popUps = PopUpController::Instance;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Panel(i)->currentID, settings.popUps[i].iapID) << i;

    popUps->SetPositionIcon(0);
    EXPECT_TRUE(Prefs::HasKey("BoughtA"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Panel(i)->currentID, settings.popUps[i].iapID) << i;
        EXPECT_TRUE(Visible("popUpIcon" + std::to_string(i))) << i;
    }

    // Taken before the purchase, because this is the spot the fourth icon has to slide into.
    const glm::vec2 third = At("popUpIcon2");
    popUps->SetPositionIcon(2);
    EXPECT_TRUE(Prefs::HasKey("BoughtC"));
    EXPECT_FALSE(Visible("popUpIcon2"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Panel(i)->currentID, settings.popUps[i].iapIDTwo) << i;
    EXPECT_TRUE(Visible("popUpIcon3"));
    // The fourth icon moves over time, so its place is compared after the slide has ended.
    RunFor(1.1);
    EXPECT_LT(glm::distance(At("popUpIcon3"), third), 0.01f);

    // The next screen restores it: the bought third icon hidden, the fourth in its place, second offers.
    Load();
    EXPECT_TRUE(Visible("popUpIcon0"));
    EXPECT_TRUE(Visible("popUpIcon1"));
    EXPECT_FALSE(Visible("popUpIcon2"));
    EXPECT_TRUE(Visible("popUpIcon3"));
    // No extra wait is needed after a load, since the fourth icon is put in place without a slide.
    // The hidden third icon still marks the spot.
    EXPECT_LT(glm::distance(At("popUpIcon3"), At("popUpIcon2")), 0.01f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Panel(i)->currentID, settings.popUps[i].iapIDTwo) << i;
}

TEST_F(PopUpTest, AdRemovalMarksEveryIconBoughtAndSwitchesAsAPurchaseFromTheSecondDoes) {
    Load();
    for (int i = 0; i < 4; ++i) CloseIntoIcon(i);
    PopUpController::Instance->NoAdsPurchased();
    for (const char* key : {"BoughtA", "BoughtB", "BoughtC", "BoughtD"})
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
    EXPECT_FALSE(Visible("popUpIcon1"));
    // The third icon stays visible although its bought key is saved too: the layout follows a
    // purchase from the second icon, not each key in turn.
    EXPECT_TRUE(Visible("popUpIcon2"));
    EXPECT_EQ(Panel(3)->currentID, "secondD");
}

TEST_F(PopUpTest, AClaimLeavesItsCompletionBehindWhichActsOnlyWhileThePanelIsUp) {
    Load();
    IAPManager* iap = IAPManager::Instance;
    ASSERT_NE(iap, nullptr);
    // The first icon's pop-up, on its second offer (which the first icon's purchase never switches).
    PopUp* panel = Panel(0);
    panel->SetScalePopUpOne();
    // Moving to the second offer first makes the later check for firstA meaningful, as the
    // completion has to switch the id back.
    panel->AssignSecondImage();
    panel->Claim();  // no store here: the purchase is not started, its completion is left behind
    ASSERT_TRUE(static_cast<bool>(iap->purchaseSuccess));

    // Verified while the panel is up: back to the first offer's id, shrunk away, the icon's product bought.
    std::function<void()> verified = iap->purchaseSuccess;
    verified();
    RunFor(1.1);
    EXPECT_EQ(panel->currentID, "firstA");
    EXPECT_TRUE(Prefs::HasKey("BoughtA"));
    EXPECT_FALSE(Visible("popUp0"));

    // A claim whose purchase failed leaves its completion behind; the panel closed, a later purchase made
    // elsewhere does not count as bought from here.
    PopUp* other = Panel(3);
    other->SetScalePopUpOne();
    RunFor(1.1);
    other->Claim();
    // The panel is closed before the completion runs, and this is what must stop it from saving
    // the bought key.
    other->Exit();
    RunFor(1.1);
    ASSERT_TRUE(static_cast<bool>(iap->purchaseSuccess));
    iap->purchaseSuccess();
    RunFor(1.1);
    EXPECT_FALSE(Prefs::HasKey("BoughtD"));

    // No product, no purchase.
    iap->purchaseSuccess = nullptr;
    other->currentID.clear();
    LogCapture log;
    other->Claim();
    EXPECT_EQ(log.Count("no product"), 1u);
    // The member was emptied before this claim, so a completion here could only have come from the
    // claim without a product.
    EXPECT_FALSE(static_cast<bool>(iap->purchaseSuccess));
}

TEST_F(PopUpTest, ListsThatDifferInLengthAndIndexesOutOfRangeLogOneLineAndSkipTheStep) {
    PopUpController* popUps = Load();
    // One list now has two entries and the others four, so the steps may cover pop-ups 0 and 1
    // only.
    popUps->tPI.time.resize(2);
    Prefs::SetInt("TimerC", 1);
    LogCapture log;
    // Long enough to pass both openings that remain in range, at 60 s and 120 s. TimerC is set, so
    // countdown 2 would have run down if it were still covered.
    RunFor(130.0);
    EXPECT_EQ(log.Count("differ in length"), 1u) << "said once, not every frame";
    EXPECT_TRUE(Visible("popUp1"));
    EXPECT_DOUBLE_EQ(popUps->buttonTime[2], 300.0) << "pop-up 2 lies outside the shortest list";

    log.Clear();
    popUps->OpenPopUp(7);
    popUps->SetPositionIcon(-1);
    // Counting all lines, not a certain text, checks that each bad index logs exactly one line and
    // nothing else is written.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
