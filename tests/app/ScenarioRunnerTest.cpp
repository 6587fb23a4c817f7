// The scenario runner's contract: where and why a script fails, and what its words do to the engine.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "common/TempDir.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"

namespace {

// Runs short scripts given as text against a real engine and checks two results: the exit code, 0
// for success and 1 for failure, and the text written to `out`. Each test gets a fresh fixture, so
// the store, scenes and frame count start anew, but several Run calls within one test share that
// state and build on one another. The last test of the runner's core words is followed by a check
// of the command line parser, which needs no engine.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    ScenarioRunnerTest() {
        // Registering only names the scene; its objects are created when a script loads it. Until
        // then `expect scene Level` fails, which the table of malformed lines relies on. The
        // button starts inactive under an active panel, so the two can be told apart by
        // visibility.
        engine.scenes().Register(3, "Level", [] {
            GameObject* panel = GameObject::Create("panel");
            GameObject::Create("closeBtn", &panel->transform())->SetActive(false);
        });
    }
    // The name passed here is what failure messages put before the line number, as in "t.scn:4:".
    int Run(const std::string& text) { return runner.RunText(text, "t.scn"); }

    Engine engine;
    std::ostringstream out;
    // Built from `engine` and `out`, so it must stay declared after them: members are initialised
    // in the order they are declared.
    ScenarioRunner runner{engine, out};
};

TEST_F(ScenarioRunnerTest, FirstFailedExpectationStopsWithLineNumberExpectationAndFinding) {
    // The failing line is the fourth because the blank line and the comment count too. The fifth
    // line would store 9, so finding 4 afterwards shows that the script stopped.
    EXPECT_EQ(Run("store set LEVEL int 4\n\n# comment\nexpect store LEVEL 5\nstore set LEVEL int 9\n"), 1);
    EXPECT_NE(out.str().find("t.scn:4: expect store LEVEL 5"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("found 4"), std::string::npos) << out.str();
    EXPECT_EQ(engine.store().GetInt("LEVEL"), 4) << "nothing after the failure runs";
}

TEST_F(ScenarioRunnerTest, MalformedLinesFailWithAReason) {
    // Each reason is a part of the expected message, not the whole of it. The limits sit close to
    // the edge where that matters: 2147483648 is one more than a 32-bit int holds, and 216000
    // frames are 3600 seconds at 60 frames a second.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"jump 3", "unknown word 'jump'"},
        {"store set X int 1.5", "cannot store '1.5' as int"},
        {"store set X", "usage: store set"},
        {"expect text \"open", "unclosed quote"},
        {"scene load Nowhere", "no scene 'Nowhere'"},
        {"wait -1", "usage: wait"},
        // Values no script needs, refused instead of wrapping, hanging or running nothing.
        {"store set X int 1e300", "cannot store '1e300' as int"},
        {"store set X int 2147483648", "cannot store '2147483648' as int"},
        {"store set X float 1e300", "cannot store '1e300' as float"},
        {"wait 1e12", "usage: wait SECONDS (0 to 3600)"},
        {"clock advance 1e300", "usage: clock advance"},
        {"frames 2000000000", "usage: frames N (0 to 216000)"},
        {"drag 1 1 1e9", "usage: drag"},
        {"drag 1e12 1 10", "usage: drag"},
        {"expect visible ghost true", "no object named 'ghost'"},
        {"expect scene Level", "expected scene Level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // One stream serves all the cases. Without emptying it, the second `drag` line would pass
        // on the "usage: drag" left by the first.
        out.str("");
        EXPECT_EQ(Run(c.line), 1);
        EXPECT_NE(out.str().find(c.reason), std::string::npos) << out.str();
    }
}

TEST_F(ScenarioRunnerTest, AScriptThatIsAFolderOrMissingFails) {
    TempDir dir;
    EXPECT_EQ(runner.RunFile(dir.Path().string()), 1);
    EXPECT_NE(out.str().find("not a file"), std::string::npos) << out.str();
    EXPECT_EQ(runner.RunFile(dir.File("none.scn")), 1);
    EXPECT_NE(out.str().find("no such file"), std::string::npos) << out.str();
}

TEST_F(ScenarioRunnerTest, NumbersCompareAsNumbersAndTextAsText) {
    // The type held in the store decides the comparison: float 2 equals 2.0 and int 7 equals 7.00.
    EXPECT_EQ(Run("store set A float 2\nexpect store A 2.0\nstore set B int 7\nexpect store B 7.00\n"
                  "store set C text 7\nexpect store C 7\n"),
              0)
        << out.str();
    // C is still in the store from the run above. As text, "7" and "7.0" differ although the
    // numbers are equal.
    EXPECT_EQ(Run("expect store C 7.0"), 1) << "text is compared as written";
}

TEST_F(ScenarioRunnerTest, SceneWordsAndVisibilityFollowTheEngine) {
    EXPECT_EQ(Run("scene load 3\nexpect scene 3\nexpect scene Level\nexpect visible panel true\n"
                  "expect visible panel/closeBtn false\n"),
              0)
        << out.str();
    out.str("");
    // The scene loaded by the previous run is still active. The tree indents children and lists
    // inactive objects as well, marked as such.
    EXPECT_EQ(Run("print tree"), 0);
    EXPECT_NE(out.str().find("  closeBtn (inactive)"), std::string::npos) << out.str();
}

TEST_F(ScenarioRunnerTest, WaitRunsWholeFramesOfGameTime) {
    EXPECT_EQ(Run("wait 0.5\nframes 3"), 0);
    // Half a second at 60 frames a second is 30 frames, and the three explicit ones make 33.
    EXPECT_EQ(engine.frameCount(), 33u);
}

// `clock set` freezes the wall clock at the time given, for scripts whose saved dates must repeat exactly;
// `echo` writes its words at once, so that a program watching a run knows how far it got.
TEST_F(ScenarioRunnerTest, ClockSetFreezesTheWallClockAndEchoSaysHowFarTheScriptGot) {
    // Thirty frames pass after the clock is set, yet the time read below has not moved.
    EXPECT_EQ(Run("clock set 2026-03-04T05:06:07Z\nframes 30\necho reached line 3"), 0);
    EXPECT_EQ(Clock::FormatIso(Clock::UtcNow()), "2026-03-04T05:06:07Z");
    // A frozen clock still moves when told to: 60 seconds take 05:06:07 to 05:07:07.
    EXPECT_EQ(Run("clock advance 60"), 0);
    EXPECT_EQ(Clock::FormatIso(Clock::UtcNow()), "2026-03-04T05:07:07Z");
    // An exact match, so the clock and frame words must print nothing of their own.
    EXPECT_EQ(out.str(), "reached line 3\n");
    // No time at all, a date without a time of day, and a thirteenth month.
    for (const char* bad : {"clock set", "clock set 2026-03-04", "clock set 2026-13-04T05:06:07Z"}) {
        out.str("");
        EXPECT_EQ(Run(bad), 1) << bad;
        EXPECT_NE(out.str().find("usage: clock set"), std::string::npos) << out.str();
    }
    // The clock is shared by the whole process, so a frozen time would carry over into later
    // tests. The checks above are EXPECTs, which do not leave the test early, so a failed one
    // still gets here.
    Clock::Reset();
}

TEST(CommandLineTest, OptionsAndErrors) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--script", "a.scn", "--store", ":memory:", "--frames", "5"},
                                 error);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->script, "a.scn");
    EXPECT_EQ(cl->storePath, ":memory:");
    EXPECT_EQ(cl->frames, 5);
    // An option without its value, a frame count of zero, an unknown option, and a script named
    // without `--headless`.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--script"}, {"--headless", "--frames", "0"}, {"--bogus"}, {"--script", "a.scn"}}) {
        EXPECT_FALSE(CommandLine::Parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

namespace {

// `click` reaches only what a finger could reach, and both UI words say what they found instead.
// A player's input gives one click a frame: two click words in a row are two frames apart.
TEST_F(ScenarioRunnerTest, ClicksInARowFallInFramesOfTheirOwn) {
    // The listener captures this local by reference, so clicks may only happen while the test body
    // runs.
    std::vector<uint64_t> frames;
    engine.scenes().Register(5, "Buttons", [&frames] {
        RectTransform* canvas = RectTransform::Create("canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        Button* button =
            RectTransform::Create("okBtn", &canvas->transform())->gameObject()->AddComponent<Button>();
        button->onClick.AddListener(button, [&frames] { frames.push_back(Time::frameCount()); });
    });
    // If the first click lands in frame n, the next is expected in n + 1 and the third in n + 2:
    // the explicit `frames 1` serves as the gap and adds no further one.
    ASSERT_EQ(Run("scene load Buttons\nclick okBtn\nclick okBtn\nframes 1\nclick okBtn\n"), 0) << out.str();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1) << "a frame between clicks is enough";
}

TEST_F(ScenarioRunnerTest, UIWordsRefuseWhatAPlayerCouldNotUseAndSayWhy) {
    engine.scenes().Register(4, "Screen", [] {
        RectTransform* canvas = RectTransform::Create("canvas");
        canvas->gameObject()->AddComponent<Canvas>();
        // Returns the component rather than its object, so that a caller can either hide the
        // object or lock the button; the two are refused for different reasons.
        auto button = [canvas](const char* name) {
            return RectTransform::Create(name, &canvas->transform())->gameObject()->AddComponent<Button>();
        };
        button("hiddenBtn")->gameObject()->SetActive(false);
        button("lockedBtn")->SetInteractable(false);
        RectTransform::Create("label", &canvas->transform())
            ->gameObject()
            ->AddComponent<Text>()
            ->SetText("Level 3");
    });
    // The quotes keep "Level 3" together as one argument. The cases below need this scene loaded,
    // so a failure here ends the test.
    ASSERT_EQ(Run("scene load Screen\nexpect text label \"Level 3\"\n"), 0) << out.str();
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"click hiddenBtn", "button 'hiddenBtn' cannot be clicked: hidden"},
        {"click lockedBtn", "button 'lockedBtn' cannot be clicked: not interactable"},
        {"click label", "'label' has no button"},
        {"click nobody", "no object named 'nobody'"},
        {"expect text label \"Level 4\"", "expected text of label \"Level 4\", found \"Level 3\""},
        {"expect text canvas \"x\"", "'canvas' has no text label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Clears the previous case's message, so that each reason is looked for only in its own
        // output.
        out.str("");
        EXPECT_EQ(Run(c.line), 1);
        EXPECT_NE(out.str().find(c.reason), std::string::npos) << out.str();
    }
}

}  // namespace
