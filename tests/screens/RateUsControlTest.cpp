// RateUsControlTest.cpp -- the rating prompt as the funnel's template builds it: stars filled up to the one
// tapped, the score report, the store page for three stars or more half a second later, the lock after the
// first tap, the later control, a prompt without the funnel, and a star past the end of the star list.
#include "screens/RateUsControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/RemoteSettings.h"
#include "data/SavedKeys.h"
#include "economy/OrvelEvent.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "scenes/RatePromptBuilder.h"

namespace {

// Wait multiplies seconds by 60 to get frames, so this step and that factor belong together.
constexpr float kFrame = 1.0f / 60.0f;
// Built from the same package identifier that the fixture passes to the platform services; change
// both together or the store page checks fail.
const std::string kStorePage = "market://details?id=com.hooklepuzzle.hookle";

class RateUsControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list of opened links is reached through static calls and outlives a fixture, so it
        // is cleared both before and after each test.
        Application::ClearOpenedUrls();
        // The scene is empty on purpose: each test adds the prompt itself, with or without the
        // funnel.
        engine.scenes().Register(3, "Level1", [] {});
        engine.LoadSceneNow(3);
    }
    void TearDown() override { Application::ClearOpenedUrls(); }

    // The funnel with the scene's template, switched on from level 1, asked for the prompt at level 5.
    void ShowThroughFunnel() {
        funnel = GameObject::Create("OrvelEvent")->AddComponent<OrvelEvent>();
        funnel->androidRate = RatePromptBuilder::Build;
        funnel->rateActive = true;
        funnel->rateUsLevel = 1;
        funnel->RateUs(5);
        // One frame lets the newly built prompt start up before a test reads or taps it.
        Frames(1);
    }
    // Builds the prompt without creating an OrvelEvent, so a tap finds no funnel to report to
    // unless the test adds one.
    void ShowAlone() {
        RatePromptBuilder::Build();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Rounds to whole frames: 0.4 s gives 24 and 0.2 s gives 12, so the two together are 36
    // frames, or 0.6 s.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Gives null once the prompt has been destroyed, which is how the tests recognise a closed
    // prompt.
    static GameObject* Prompt() { return GameObject::FindIncludingInactive("androidRate"); }
    static RateUsControl* Control() {
        return GameObject::Find("androidRate/card")->GetComponent<RateUsControl>();
    }
    // Goes through TryClick, so a star that refuses the click fails the test with the reason. The
    // prompt must still be open, because the lookup is not checked.
    static void Tap(int star) {
        std::string why;
        Button* button =
            GameObject::Find("androidRate/card/star" + std::to_string(star))->GetComponent<Button>();
        EXPECT_TRUE(button->TryClick(why)) << why;
    }
    // Which stars show the filled picture, left to right.
    static std::vector<bool> Filled() {
        // Reads the star objects by name, not through the control's button list, so the result
        // covers all the stars even when a test shortens that list.
        std::vector<bool> out;
        for (int i = 0; i < RatePromptBuilder::kStars; ++i)
            out.push_back(GameObject::Find("androidRate/card/star" + std::to_string(i))
                              ->GetComponent<Image>()
                              ->sprite() == RatePromptBuilder::kFilledStar);
        return out;
    }
    std::vector<std::string> ScoreEvents() {
        std::vector<std::string> out;
        for (const CallRecord& r : services.Recorder().Find("analytics", "event")) {
            // An event without a name reads as an empty string and is dropped by the prefix test
            // below.
            const std::string name = r.params.value("name", std::string());
            if (name.starts_with("RateUs_Android_Score_")) out.push_back(name);
        }
        return out;
    }

    Engine engine;
    // Takes the engine's main thread, so the engine has to be declared first; it is then also
    // destroyed last.
    PlatformServices services{
        engine.mainThread(),
        AppSettings::FromJson(Json{{"packageIdentifier", "com.hooklepuzzle.hookle"}}, "test")};
    // Set by ShowThroughFunnel and null in the other tests. It points to a component in the scene
    // and owns nothing.
    OrvelEvent* funnel = nullptr;
};

TEST(RateUsControlLinks, StorePageIsTheMarketLinkOfThePackage) {
    EXPECT_EQ(RateUsControl::StorePageLink("com.hooklepuzzle.hookle"), kStorePage);
}

TEST_F(RateUsControlTest, TheFunnelsTemplateBuildsFiveEmptyStars) {
    ShowThroughFunnel();
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_EQ(Control()->buttons.size(), 5u);
    EXPECT_EQ(Filled(), std::vector<bool>(5, false));
    EXPECT_FALSE(Control()->given);
}

// Below three stars the prompt only closes; at three and above it also opens the store page.
TEST_F(RateUsControlTest, AStarFillsUpToItselfReportsAndClosesHalfASecondLater) {
    // Stars are numbered from 0, so star 2 is the third one and the first that leads to the store
    // page.
    const struct {
        int star;
        std::vector<bool> filled;
        bool storePage;
    } cases[] = {
        {0, {true, false, false, false, false}, false}, {1, {true, true, false, false, false}, false},
        {2, {true, true, true, false, false}, true},    {3, {true, true, true, true, false}, true},
        {4, {true, true, true, true, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        // All cases share one engine and one recorder, so links and events from the previous star
        // must go before the next is checked.
        Application::ClearOpenedUrls();
        services.Recorder().Clear();
        ShowAlone();
        // Created after the prompt is already up, so the report depends on the funnel existing at
        // the tap, not when the prompt was built.
        OrvelEvent* reporter = GameObject::Create("OrvelEvent")->AddComponent<OrvelEvent>();
        Tap(c.star);
        EXPECT_EQ(Filled(), c.filled);
        EXPECT_EQ(Control()->send, c.storePage);
        // The reported score counts from 1: tapping star 0 reports 1 and star 4 reports 5.
        EXPECT_EQ(ScoreEvents(),
                  std::vector<std::string>{"RateUs_Android_Score_" + std::to_string(c.star + 1)});
        // After 24 frames, or 0.4 s, the prompt must still be up and no link opened; 12 more
        // frames pass the half second.
        Wait(0.4f);
        EXPECT_NE(Prompt(), nullptr);
        EXPECT_TRUE(Application::openedUrls().empty());
        Wait(0.2f);
        EXPECT_EQ(Prompt(), nullptr);
        EXPECT_EQ(Application::openedUrls(),
                  c.storePage ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
        // The frame that follows lets the destruction take effect, so the next case starts without
        // an old funnel.
        Object::Destroy(reporter->gameObject());
        Frames(1);
    }
}

TEST_F(RateUsControlTest, ASecondTapBeforeClosingChangesNothing) {
    ShowThroughFunnel();
    Tap(1);
    Wait(0.2f);
    // Tap expects the click itself to succeed, so the button stays clickable and the lock lies in
    // what the control does with a second tap.
    Tap(4);
    EXPECT_EQ(Filled(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(Control()->send);
    Wait(0.5f);
    EXPECT_EQ(Prompt(), nullptr);
    // A single entry, from star 1, shows that the second tap neither added a report nor replaced
    // the first.
    EXPECT_EQ(ScoreEvents(), std::vector<std::string>{"RateUs_Android_Score_2"});
    EXPECT_TRUE(Application::openedUrls().empty());
}

TEST_F(RateUsControlTest, WithoutTheFunnelATapIsNotReportedButStillClosesAndOpensTheStore) {
    ShowAlone();
    // Makes sure that no funnel is present; otherwise the empty report list below would prove
    // nothing.
    ASSERT_EQ(OrvelEvent::Instance, nullptr);
    Tap(3);
    Wait(0.6f);
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_TRUE(ScoreEvents().empty());
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{kStorePage});
}

TEST_F(RateUsControlTest, LaterClosesAtOnceWithoutAReportOrALink) {
    ShowThroughFunnel();
    std::string why;
    EXPECT_TRUE(GameObject::Find("androidRate/card/laterBtn")->GetComponent<Button>()->TryClick(why)) << why;
    // A single frame is enough here, unlike the half second after a star.
    Frames(1);
    EXPECT_EQ(Prompt(), nullptr);
    // Waits well past the half second, so a delayed report or link would have turned up by now.
    Wait(1.0f);
    EXPECT_TRUE(ScoreEvents().empty());
    EXPECT_TRUE(Application::openedUrls().empty());
}

// The star list is the scene's: a star past its end fills the stars there are and logs one line.
TEST_F(RateUsControlTest, AStarPastTheStarListFillsWhatExistsAndLogsOnce) {
    ShowAlone();
    RateUsControl* control = Control();
    // Shortens the list only; the fifth star object stays in the scene, so its picture can still
    // be checked.
    control->buttons.pop_back();
    LogCapture log;
    // Called directly with index 4 while the list holds entries 0 to 3. Those four are filled and
    // the fifth star keeps its empty picture.
    control->StarButton(4);
    EXPECT_EQ(log.Count("RateUsControl: star 4"), 1u);
    EXPECT_EQ(Filled(), (std::vector<bool>{true, true, true, true, false}));
    // The index past the end must not stop the prompt from closing after its usual delay.
    Wait(0.6f);
    EXPECT_EQ(Prompt(), nullptr);
}

}  // namespace
