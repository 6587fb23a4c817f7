// Timed sequences: waits in game time, nesting, and ending with their host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

// Runs coroutines on a host component and reads back, from the strings they append to steps, what
// ran and in which order. The fixture's engine moves them on: Frames advances it by sixtieths of a
// second, and some tests call Frame with a step of their own. A sequence runs at once up to its
// first wait, then resumes inside later frames until it finishes, is stopped, or loses its host.
class Host : public Component {
public:
    std::vector<std::string> steps;

    Routine WaitSeconds(float s) {
        steps.push_back("begin");
        co_await WaitForSeconds(s);
        // The frame number is stored on resuming, so a test can tell the exact frame even if it
        // runs on past it.
        steps.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        co_await NextFrame();
        steps.push_back("inner");
    }
    Routine Outer() {
        co_await Inner();
        steps.push_back("outer");
        co_await NextFixedStep();
        steps.push_back("fixed");
    }
    // Has no end of its own, so whatever ends it in a test must come from outside.
    Routine Forever() {
        while (true) {
            co_await NextFrame();
            steps.push_back("tick");
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    // Members are built in declaration order, so the engine has to stand above the host, whose
    // initializer creates a game object.
    Engine engine;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFrameWhoseGameTimeReachesIt) {
    host->StartCoroutine(host->WaitSeconds(0.5f));
    EXPECT_EQ(host->steps, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
    // 29 frames make 0.483 s, just short of the wait. The 30th reaches 0.5 s, and one more shows
    // that nothing runs twice.
    Frames(29);
    EXPECT_EQ(host->steps.size(), 1u);
    Frames(2);
    EXPECT_EQ(host->steps.back(), "after 30");
    EXPECT_EQ(engine.routines().Running(), 0u);
}

TEST_F(RoutineTest, GameTimeStopsWhenTimeScaleIsZero) {
    host->StartCoroutine(host->WaitSeconds(0.1f));
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(host->steps.size(), 1u);
    Time::SetTimeScale(1.0f);
    // 0.1 s is six frames, and the seventh leaves room for rounding. The 60 frames at scale zero
    // count for nothing.
    Frames(7);
    EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineRunsAsAStepOfItsCaller) {
    host->StartCoroutine(host->Outer());
    // Outer enters Inner immediately, but Inner waits for a frame before its first entry.
    EXPECT_TRUE(host->steps.empty());
    engine.Frame(0.01f);  // no fixed step owed yet
    EXPECT_EQ(host->steps, (std::vector<std::string>{"inner", "outer"}));
    // The two frames add up to 0.02 s, by which time a fixed step has come due.
    engine.Frame(0.01f);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"inner", "outer", "fixed"}));
}

TEST_F(RoutineTest, EndsWhenHostIsDeactivatedOrDestroyedButNotWhenMerelyDisabled) {
    host->StartCoroutine(host->Forever());
    Frames(2);
    host->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(host->steps.size(), 3u);

    host->gameObject()->SetActive(false);
    // Deactivation ends the sequence at once, with no frame needed in between.
    EXPECT_EQ(engine.routines().RunningOn(host), 0u);
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(host->steps.size(), 3u) << "a deactivated host's sequence does not come back";

    host->StartCoroutine(host->Forever());
    Object::Destroy(host->gameObject());
    Frames(1);
    EXPECT_EQ(engine.routines().Running(), 0u);
}

TEST_F(RoutineTest, InactiveHostCannotStartASequence) {
    host->gameObject()->SetActive(false);
    // An id of 0 means that no sequence was started.
    EXPECT_EQ(host->StartCoroutine(host->Forever()), 0u);
    EXPECT_EQ(engine.routines().Running(), 0u);
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatSequence) {
    const RoutineId first = host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->WaitSeconds(0.05f));
    host->StopCoroutine(first);
    Frames(4);
    // 0.05 s is three frames. There is no tick, because the first sequence was stopped before any
    // frame ran.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin", "after 3"}));
}

}  // namespace
