// Tweens: eases, completion, kill semantics, loops, pause, delay, target lifetime, the creators, and
// tweens made or killed from completion actions.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"

namespace {

// A component with a value to tween and a colour, standing in for the UI's images and texts.
class Holder : public Component {
public:
    // Fade works on a component through color() and SetColor(), so this type carries the alpha
    // that it changes next to three channels that must stay as they are.
    struct Rgba {
        float r = 1, g = 1, b = 1, a = 1;
    };
    const Rgba& color() const { return color_; }
    void SetColor(const Rgba& c) { color_ = c; }
    // Keeps the x that Update saw, which a test can compare with the x after the whole frame to
    // tell which of Update and the tweens ran first.
    void Update() override { positionSeenInUpdate = transform().position().x; }

    float value = 0.0f;
    glm::vec3 velocity{0.0f};
    // Starts at a place where the tests never put the object, so an Update that did not run cannot
    // pass for one that saw 0.
    float positionSeenInUpdate = -1.0f;

private:
    Rgba color_;
};

// Members are built in the order they stand and destroyed in reverse: the engine is there before
// the object is created, and it goes after the owner and everything else declared below it.
class TweenTest : public ::testing::Test {
protected:
    // The time scale is set by a static call, not on the fixture's engine, and one test ends with
    // it at 0. Without this reset, tests that run later could find their tweens standing still.
    void TearDown() override { Time::SetTimeScale(1.0f); }
    // Frames of a duration that floats hold exactly, so that progress lands on exact values.
    void Frames(int n, float dt = 0.25f) {
        // Four frames of 0.25 add up to exactly 1 s. A step such as 0.1 would leave a rounding
        // error, and a tween could end a frame early or late.
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // This is the world x. Tests that tween the local x can use it too as long as the object has
    // no parent.
    float X() const { return t.position().x; }

    // The tween clock is under test, with frames far longer than a game frame may be: no frame is clamped.
    Engine engine{Engine::Options{.maxFrameTime = 100.0f}};
    GameObject* object = GameObject::Create("object");
    Transform& t = object->transform();
    TweenEngine& tweens = engine.tweens();
    Object owner;  // the object the tests' completion actions are kept for
};

// ---- eases -------------------------------------------------------------------------------------------

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (int i = 0; i < kEaseCount; ++i) {
        // The cast relies on the eases being numbered from 0 to kEaseCount - 1 without gaps.
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        // The ends are compared exactly, not nearly, since other tests expect a finished tween to
        // hold its end value to the last bit.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // Just inside the ends the curve is continuous with them (no jump left by a wrong formula).
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f);
        // The tolerance leaves room for curves that are steep at an end: a circular one, 1e-6 away
        // from it, is already about 0.0014 off.
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, FamiliesAreMirrorImagesAndInOutPassesTheMiddle) {
    // Ease values from InSine on run In, Out, InOut per family.
    for (int i = static_cast<int>(Ease::InSine); i < kEaseCount; i += 3) {
        const Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1),
                   inOut = static_cast<Ease>(i + 2);
        SCOPED_TRACE(EaseName(in));
        EXPECT_NEAR(EaseValue(inOut, 0.5f), 0.5f, 1e-5f);
        for (float x : {0.1f, 0.3f, 0.6f, 0.9f}) {
            // Out is In turned by half a turn about the middle. For the quadratic pair at 0.3: In
            // at 0.7 is 0.49, so Out is 0.51.
            EXPECT_NEAR(EaseValue(out, x), 1.0f - EaseValue(in, 1.0f - x), 1e-5f) << x;
            // InOut is its own mirror image: the quadratic one gives 0.18 at 0.3 and 0.82 at 0.7.
            EXPECT_NEAR(EaseValue(inOut, x), 1.0f - EaseValue(inOut, 1.0f - x), 1e-5f) << x;
        }
    }
}

TEST(EaseTest, KnownValuesOfTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float pi = 3.14159265f;
    // The expected values are worked out from the formulas. InExpo at 0.5 is 2^(5 - 10) = 1/32;
    // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2; InBack at 0.5 comes to about -0.088; OutElastic
    // at 0.1 is 1 + 0.5 * sin(30 degrees) = 1.25.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 0.5f, std::sin(pi / 4)},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},  // below zero: the wind-up
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},                       // the first bounce touches the end
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::OutElastic, 0.1f, 1.0f + 0.5f * std::sin(0.25f * 2.0f * pi / 3.0f)},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween& tween = Tweens::Move(t, {4, 0, 0}, 1.0f);
    EXPECT_EQ(tween.ease(), Ease::OutQuad);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 3.0f);  // 4 * (1 - 0.5^2)
}

// ---- completion and kills ----------------------------------------------------------------------------

TEST_F(TweenTest, CompletionRunsOnceOnTheFrameThatEndsTheTween) {
    int completions = 0;
    // The setters return the tween, so the chain's result can be held in a Ref. The Ref does not
    // keep the tween going: it tests false once the tween has ended.
    Ref<Tween> tween = &Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(&owner, [&] {
        ++completions;
        EXPECT_EQ(X(), 4.0f) << "the end value is written before the action runs";
    });
    // Three of the four frames: 0.75 of the way to 4, with the action still to come.
    Frames(3);
    EXPECT_FLOAT_EQ(X(), 3.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens.IsTweening(&t));
    Frames(1);
    EXPECT_EQ(X(), 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween);
    EXPECT_FALSE(tweens.IsTweening(&t));
    // A whole further duration passes, to show that the ended tween neither runs its action again
    // nor stays in the count.
    Frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetEndsItsTweensWhereTheyAreWithoutCompletion) {
    Transform& other = GameObject::Create("other")->transform();
    int completions = 0;
    Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(&owner, [&] { ++completions; });
    Tweens::Scale(t, 3.0f, 1.0f).OnComplete(&owner, [&] { ++completions; });
    // Starts alongside the other two but on another transform, so a kill that ignored the target
    // would stop it short of 8.
    Tweens::Move(other, {8, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(1);

    // Kill returns how many tweens it ended, here the move and the scale. The second call at the
    // end finds none and returns 0.
    EXPECT_EQ(tweens.Kill(&t), 2);
    EXPECT_FALSE(tweens.IsTweening(&t));
    EXPECT_TRUE(tweens.IsTweening(&other));
    Frames(4);
    EXPECT_EQ(completions, 0);
    // One linear frame of 0.25 s took x to 1, and the kill neither finishes the move nor takes it
    // back.
    EXPECT_FLOAT_EQ(X(), 1.0f) << "left where the kill found it";
    EXPECT_EQ(other.position().x, 8.0f) << "tweens of other targets go on";
    EXPECT_EQ(tweens.Kill(&t), 0);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndRunsTheActionOnce) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // The end depends on the direction of the last cycle. Two yoyo cycles finish back at 0, three
    // finish at 4. An endless tween has no last cycle, so completing it goes to the end value, 4.
    const Case cases[] = {{1, LoopType::Restart, 4.0f},
                          {2, LoopType::Yoyo, 0.0f},
                          {3, LoopType::Yoyo, 4.0f},
                          {-1, LoopType::Yoyo, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        // A tween takes its start from the target, so each case needs the object back at 0; the
        // case before may have left it at 4.
        t.SetPosition({0, 0, 0});
        int completions = 0;
        Tweens::Move(t, {4, 0, 0}, 1.0f).SetLoops(c.loops, c.type).OnComplete(&owner, [&] { ++completions; });
        Frames(1);
        EXPECT_EQ(tweens.Kill(&t, true), 1);
        EXPECT_EQ(X(), c.end);
        EXPECT_EQ(completions, 1);
        // Further frames would show an action that ran in the kill and then again from the tween
        // phase.
        Frames(2);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, KillAllEndsEveryTweenAndCompletesOnlyWhenAsked) {
    Transform& other = GameObject::Create("other")->transform();
    int completions = 0;
    Tweens::Move(t, {4, 0, 0}, 1.0f).OnComplete(&owner, [&] { ++completions; });
    Tweens::Move(other, {4, 0, 0}, 1.0f).SetLoops(-1).OnComplete(&owner, [&] { ++completions; });
    // A delay may have no target. Kill by target could not name this one, but KillAll still counts
    // it.
    Tweens::Delay(nullptr, 1.0f).OnComplete(&owner, [&] { ++completions; });
    EXPECT_EQ(tweens.KillAll(), 3);
    Frames(5);
    EXPECT_EQ(completions, 0);
    // No frame ran between creation and kill, so the move never wrote anything.
    EXPECT_EQ(X(), 0.0f);

    Tweens::Move(t, {4, 0, 0}, 1.0f).OnComplete(&owner, [&] { ++completions; });
    Tweens::Delay(nullptr, 1.0f).OnComplete(&owner, [&] { ++completions; });
    // Here too no frame has run, yet completing the move takes it straight to its end value.
    EXPECT_EQ(tweens.KillAll(true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(X(), 4.0f);
}

// ---- loops -------------------------------------------------------------------------------------------

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndOnTheRightSide) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        Ease ease;
        float dt;
        std::vector<float> xs;  // x after each frame of a 0 -> 1 tween of 1 s per cycle
        bool completes;
    };
    // A frame that lands on a cycle boundary belongs to the next cycle. At 1 s a restart therefore
    // reads 0, the new start, while a yoyo reads 1, where it turns. After the last cycle there is
    // no next one, so the restart case finishes on 1. The eased case stops after six of its eight
    // frames, which is why it does not complete.
    const Case cases[] = {
        {"restart twice",
         2,
         LoopType::Restart,
         Ease::Linear,
         0.25f,
         {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1},
         true},
        {"yoyo twice",
         2,
         LoopType::Yoyo,
         Ease::Linear,
         0.25f,
         {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0},
         true},
        {"yoyo thrice", 3, LoopType::Yoyo, Ease::Linear, 0.5f, {0.5f, 1, 0.5f, 0, 0.5f, 1}, true},
        // Backward cycles mirror the ease: OutQuad at backward progress 0.25 reads the curve at 0.75.
        {"yoyo eased",
         2,
         LoopType::Yoyo,
         Ease::OutQuad,
         0.25f,
         {0.4375f, 0.75f, 0.9375f, 1, 0.9375f, 0.75f},
         false},
        {"yoyo endless",
         -1,
         LoopType::Yoyo,
         Ease::Linear,
         0.5f,
         {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 0.5f},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The eased and the endless case leave their tweens running. They must be gone before x is
        // reset, or they would go on writing it during the next case.
        tweens.KillAll();
        t.SetPosition({0, 0, 0});
        int completions = 0;
        Ref<Tween> tween = &Tweens::MoveLocalX(t, 1.0f, 1.0f)
                                .SetEase(c.ease)
                                .SetLoops(c.loops, c.type)
                                .OnComplete(&owner, [&] { ++completions; });
        for (size_t i = 0; i < c.xs.size(); ++i) {
            Frames(1, c.dt);
            EXPECT_FLOAT_EQ(X(), c.xs[i]) << "frame " << i;
        }
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        // The Ref empties exactly in the cases that complete; in the other two the tween is still
        // alive after the listed frames.
        EXPECT_EQ(static_cast<bool>(tween), !c.completes);
    }
}

TEST_F(TweenTest, AFrameLongerThanSeveralCyclesLandsInTheRightCycle) {
    int completions = 0;
    Tweens::MoveLocalX(t, 1.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(5, LoopType::Yoyo)
        .OnComplete(&owner, [&] { ++completions; });
    Frames(1, 0.625f);  // two and a half cycles: half way through the third, a forward one
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_TRUE(tweens.IsTweening(&t));
    // 1.125 s in all is 4.5 cycles of 0.25 s, so the fifth is half done.
    Frames(1, 0.5f);  // into the fifth, which goes forward: 0.125 s in
    EXPECT_FLOAT_EQ(X(), 0.5f);
    // This goes far beyond the end. Five is odd, so the yoyo rests at 1, and completion is
    // reported once, not once for each cycle passed.
    Frames(1, 10.0f);
    EXPECT_EQ(X(), 1.0f);
    EXPECT_EQ(completions, 1);
}

// ---- pause, delay, zero length -----------------------------------------------------------------------

TEST_F(TweenTest, PausedTweenHoldsItsPlaceAndResumesFromIt) {
    Ref<Tween> tween = &Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    tween->Pause();
    // Two seconds go by, twice the tween's length, so a pause that merely stopped the writes while
    // the clock ran on would show after Play.
    Frames(8);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_TRUE(tweens.IsTweening(&t));
    // A paused tween still exists for its target, and the flag leaves it out.
    EXPECT_FALSE(tweens.IsTweening(&t, /*onlyPlaying=*/true));
    tween->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    // With the frame before the pause and the one after it, this makes four played frames, the
    // full second.
    Frames(2);
    EXPECT_EQ(X(), 4.0f);
    EXPECT_FALSE(tween);
}

TEST_F(TweenTest, TweenPausedAtCreationReadsItsStartWhenFirstPlayed) {
    // The clock pulse: made, paused at once, resumed later from whatever scale the label has then.
    Ref<Tween> pulse = &Tweens::Scale(t, 1.1f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // The pause comes before any frame has run, so the tween has not yet read its start.
    pulse->Pause();
    Frames(4);
    t.SetLocalScale(glm::vec3(0.9f));
    pulse->Play();
    Frames(1);
    // Half way from 0.9 to 1.1 is 1.0. Had the start been read at creation, when the scale was 1,
    // this would be 1.05.
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localScale().y, 1.1f);
    Frames(2);
    EXPECT_FLOAT_EQ(t.localScale().z, 0.9f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueAndCarriesTheRestOfTheFrame) {
    int completions = 0;
    Tweens::Move(t, {5, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(&owner, [&] {
        ++completions;
    });
    Frames(1);
    EXPECT_EQ(X(), 0.0f);
    t.SetPosition({1, 0, 0});  // moved during the delay: the tween starts from here
    Frames(1, 0.5f);           // 0.25 s of delay left, 0.25 s into the cycle
    // From 1 to 5 a quarter of the way is 2. A start read at creation would give 1.25, and
    // dropping the 0.25 s left over from the delay would give 1.
    EXPECT_FLOAT_EQ(X(), 2.0f);
    Frames(3);
    EXPECT_EQ(X(), 5.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayTweenOnlyWaitsAndPausingStopsItsClock) {
    int completions = 0;
    // The object is this tween's target but nothing on it is written: x is still 0 when the wait
    // ends.
    Ref<Tween> wait = &Tweens::Delay(object, 0.5f).OnComplete(&owner, [&] { ++completions; });
    Frames(1);
    wait->Pause();
    // Four frames are twice the whole delay, so a clock that ignored the pause would complete
    // here. After Play one more frame makes up the 0.5 s.
    Frames(4);
    EXPECT_EQ(completions, 0);
    wait->Play();
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(TweenTest, ZeroLengthTweenWritesItsEndAndCompletesOnItsFirstFrame) {
    int completions = 0;
    Tweens::MoveLocalY(t, 3.0f, 0.0f).OnComplete(&owner, [&] { ++completions; });
    EXPECT_EQ(t.localPosition().y, 0.0f) << "nothing happens at creation";
    // A tween of no length still waits for the tween phase: it writes and completes there, not in
    // the call that made it.
    Frames(1);
    EXPECT_EQ(t.localPosition().y, 3.0f);
    EXPECT_EQ(completions, 1);
}

// ---- the target's life -------------------------------------------------------------------------------

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    Holder* holder = object->AddComponent<Holder>();
    int completions = 0, writes = 0;
    Ref<Tween> move = &Tweens::Move(t, {4, 0, 0}, 1.0f).OnComplete(&owner, [&] { ++completions; });
    // The first argument is the target whose life ends the tween. The getter and setter hold a
    // bare pointer to the same component, so neither may be called after it is gone.
    Ref<Tween> value = &Tweens::To<float>(
                            holder, [holder] { return holder->value; },
                            [holder, &writes](const float& v) {
                                ++writes;
                                holder->value = v;
                            },
                            1.0f, 1.0f)
                            .OnComplete(&owner, [&] { ++completions; });
    Frames(1);
    // Taken just before the Destroy, so the check at the end counts the writes from that call on.
    const int writesBefore = writes;
    Object::Destroy(object);
    Frames(1);  // still written in this frame; destroyed at its end
    Frames(1);  // the tween phase finds the target gone
    EXPECT_FALSE(move);
    EXPECT_FALSE(value);
    // Well past the 1 s duration, so a tween that had survived its target would have completed by
    // now.
    Frames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(writes, writesBefore + 1) << "one write in the frame of the Destroy, none after";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenOfAnInactiveTargetKeepsRunning) {
    int completions = 0;
    Tweens::Move(t, {4, 0, 0}, 1.0f).OnComplete(&owner, [&] { ++completions; });
    // Being inactive is not being destroyed: the tween keeps its clock, its writes and its
    // completion.
    object->SetActive(false);
    Frames(4);
    EXPECT_EQ(X(), 4.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillWithCompletionOfADestroyedTargetRunsNothing) {
    int completions = 0;
    Tweens::Move(t, {4, 0, 0}, 1.0f).OnComplete(&owner, [&] { ++completions; });
    Object::Destroy(object);
    Frames(1, 0.0f);  // the target goes at the end of the frame, before the tween phase could notice
    // Both the move and its action are still registered here, so KillAll itself must find the
    // target gone and skip the completion, although completion was asked for.
    tweens.KillAll(true);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// ---- the completion owner's life ---------------------------------------------------------------------

// The tween outlives the component its action belongs to: the target lives on, the owner does not. Ending
// the tween by completion, by a kill with completion, or after the owner's scene was unloaded calls nothing,
// while the tween still moves its target to the end.
TEST_F(TweenTest, CompletionWhoseOwnerIsDestroyedCallsNothing) {
    enum class Ending { Completes, KilledWithCompletion };
    for (Ending ending : {Ending::Completes, Ending::KilledWithCompletion}) {
        SCOPED_TRACE(ending == Ending::Completes ? "completes" : "killed with completion");
        t.SetPosition({0, 0, 0});
        Holder* keeper = GameObject::Create("keeper")->AddComponent<Holder>();
        int completions = 0;
        // The target is t and the action belongs to keeper, so the two lives can end apart: losing
        // the owner silences the action, but it does not end the tween.
        Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(keeper, [&completions, keeper] {
            ++completions;
            keeper->value = 1.0f;  // what a dangling action would write into freed memory
        });
        Frames(1);
        Object::Destroy(keeper->gameObject());
        Frames(1);  // the owner goes at the end of this frame; the target stays
        if (ending == Ending::KilledWithCompletion) {
            // At 0.5 s the tween is only half way. The kill still counts it and completes its
            // motion, and only the action is left out.
            EXPECT_EQ(tweens.Kill(&t, true), 1);
        }
        // In the case without the kill, these frames take the tween past its 1 s; after the kill
        // they give a late action the chance to show.
        Frames(4);
        EXPECT_EQ(X(), 4.0f) << "the tween itself still ends on its end value";
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, CompletionOfATweenOnAPersistentObjectDoesNothingOnceItsOwnersSceneIsGone) {
    int completions = 0;
    // The scene's builder puts the tween's target on an object that outlives the scene and the
    // action's owner on one that does not.
    engine.scenes().Register(0, "Level", [&completions] {
        GameObject* banner = GameObject::Create("banner");
        Engine::DontDestroyOnLoad(banner);
        Holder* screen = GameObject::Create("screen")->AddComponent<Holder>();
        Tweens::MoveLocalY(banner->transform(), 3.0f, 1.0f).OnComplete(screen, [&completions, screen] {
            ++completions;
            screen->value = 1.0f;
        });
    });
    engine.scenes().Register(1, "Map", [] { GameObject::Create("map"); });
    engine.LoadSceneNow(0);
    // The tween is a quarter done when the scene changes, so the rest of its motion takes place
    // under the second scene.
    Frames(1);
    engine.LoadSceneNow(1);
    // No frame has run since the load: LoadSceneNow has already removed the old scene's objects
    // when it returns.
    ASSERT_EQ(GameObject::Find("screen"), nullptr);
    GameObject* banner = GameObject::Find("banner");
    ASSERT_NE(banner, nullptr) << "the persistent target survives the scene change";
    Frames(4);
    EXPECT_EQ(banner->transform().localPosition().y, 3.0f);
    EXPECT_EQ(completions, 0);
}

// ---- the creators ------------------------------------------------------------------------------------

TEST_F(TweenTest, MoveIsInWorldSpaceAndMoveLocalInTheParentsSpace) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale(glm::vec3(2.0f));
    // With false the local placement is kept, so the object moves along with its new parent to x =
    // 10.
    t.SetParent(&parent->transform(), false);
    Tweens::Move(t, {14, 0, 0}, 1.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(t.position().x, 14.0f);
    // The parent stands at 10 and doubles lengths, so world 14 is local (14 - 10) / 2 = 2.
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f);
    Tweens::MoveLocal(t, {3, 1, 0}, 1.0f);
    Frames(4);
    // In the other direction, local 3 becomes world 10 + 2 * 3 = 16.
    EXPECT_FLOAT_EQ(t.position().x, 16.0f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 1.0f);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOtherWriters) {
    Tweens::MoveLocalY(t, 2.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocalZ(t, -4.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    // Another writer sets x between two frames of the tweens. If either tween stored a whole
    // vector rather than its own axis, the 7 would be lost in the next frame.
    t.SetLocalPosition({7.0f, t.localPosition().y, t.localPosition().z});
    Frames(3);
    EXPECT_EQ(t.localPosition(), glm::vec3(7.0f, 2.0f, -4.0f));
}

TEST_F(TweenTest, RotateByTurnsBeyondAFullTurnFromTheStartRotation) {
    // The waiting arrow: 3500 degrees about the forward axis in world axes, under a turned parent.
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    t.SetParent(&parent->transform(), false);
    const glm::quat start = t.rotation();
    // 3500 degrees is nine full turns and 260 more. An end rotation alone could not carry those
    // turns, so the angle itself has to be tweened.
    Tweens::RotateBy(t, {0, 0, 1}, 3500.0f, 25.0f).SetEase(Ease::Linear);
    Frames(1, 2.5f);  // a tenth: 350 degrees
    // The turn is multiplied on the left of the start rotation, which makes its axis a world axis,
    // not one of the turned parent or the object.
    const glm::quat expected = glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 0, 1)) * start;
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), expected)), 1.0f, 1e-5f);
    Frames(9, 2.5f);
    const glm::quat end = glm::angleAxis(glm::radians(3500.0f), glm::vec3(0, 0, 1)) * start;
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), end)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, RotateToEulerAnglesUsesTheTransformsConvention) {
    // The three angles differ, so a swapped axis shows, and each is below 90 degrees, so they read
    // back as the same triple and not as another one for the same rotation.
    const glm::vec3 target(30.0f, 60.0f, 45.0f);
    Tweens::Rotate(t, target, 1.0f);
    Frames(4);
    const glm::vec3 e = t.eulerAngles();
    EXPECT_NEAR(e.x, target.x, 1e-3f);
    EXPECT_NEAR(e.y, target.y, 1e-3f);
    EXPECT_NEAR(e.z, target.z, 1e-3f);
}

TEST_F(TweenTest, RotateTakesTheShorterWayRound) {
    t.SetRotation(glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0)));
    // From 170 to -170 is 20 degrees through 180, or 340 the other way.
    Tweens::RotateLocal(t, glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 1, 0)), 1.0f)
        .SetEase(Ease::Linear);
    Frames(2);  // half way on the short arc is 180 degrees, not 0
    const glm::quat half = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), half)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, PunchScaleSwingsAroundTheStartAndReturnsToIt) {
    struct Case {
        float elasticity;
        bool passesStart;  // a swing goes beyond the start on the far side of the punch
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        // x starts at 2 to show that the punch is added to the scale: the lowest x must lie
        // between 1.88 and 1.92. A punch multiplied by the scale would reach 0.24 below the start.
        const glm::vec3 start(2.0f, 1.0f, 1.0f);
        t.SetLocalScale(start);
        // The shop tab: -0.12 on every axis over 0.25 s, 2 swings.
        Tweens::PunchScale(t, glm::vec3(-0.12f), 0.25f, 2, c.elasticity);
        float lowest = start.x, highest = start.x;
        for (int i = 0; i < 16; ++i) {
            // Sixteen frames of 1/64 s are exactly the 0.25 s, so the last one ends the tween.
            Frames(1, 1.0f / 64.0f);
            lowest = std::min(lowest, t.localScale().x);
            highest = std::max(highest, t.localScale().x);
        }
        EXPECT_LT(lowest, start.x - 0.08f) << "the punch reaches most of its size";
        EXPECT_GE(lowest, start.x - 0.12f);
        EXPECT_EQ(highest > start.x + 0.01f, c.passesStart);
        // Exact equality: the end puts the start scale itself back, so repeated punches do not let
        // it drift.
        EXPECT_EQ(t.localScale(), start);
        EXPECT_FALSE(tweens.IsTweening(&t));
    }
}

TEST_F(TweenTest, ValueTweensReadTheirStartThroughTheGetterAfterTheDelay) {
    // The magnet: after 0.5 s a force goes from its current value to 600 over 1.5 s; a velocity goes from
    // what it is at the start to a set vector.
    Holder* holder = object->AddComponent<Holder>();
    holder->value = 100.0f;
    Tweens::To<float>(
        holder, [holder] { return holder->value; }, [holder](const float& v) { holder->value = v; }, 600.0f,
        1.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    Tweens::To<glm::vec3>(
        holder, [holder] { return holder->velocity; }, [holder](const glm::vec3& v) { holder->velocity = v; },
        glm::vec3(0, 25, 0), 2.0f)
        .SetEase(Ease::Linear);
    Frames(1);
    // Changed while the delay runs. The force must start from 300, not from the 100 it had when
    // the tween was made.
    holder->value = 300.0f;
    // The delay ends exactly with this frame and leaves nothing over, so the value is still at its
    // start.
    Frames(1);
    EXPECT_EQ(holder->value, 300.0f);
    Frames(3);  // 0.75 s of 1.5
    // Half way from 300 to 600 is 450. The velocity had no delay: five frames are 1.25 s of its 2
    // s, which is the 0.625 below.
    EXPECT_FLOAT_EQ(holder->value, 450.0f);
    EXPECT_FLOAT_EQ(holder->velocity.y, 25.0f * 0.625f);
    // At 2 s both tweens end, the force after 0.5 s of delay and 1.5 s of change.
    Frames(3);
    EXPECT_EQ(holder->value, 600.0f);
    EXPECT_EQ(holder->velocity, glm::vec3(0, 25, 0));
}

TEST_F(TweenTest, FadeChangesOnlyTheAlphaAndCanPulseForever) {
    Holder* graphic = object->AddComponent<Holder>();
    // The colour channels all differ, so a fade that wrote or mixed up any of them would show in
    // the checks below.
    graphic->SetColor({1.0f, 0.5f, 0.25f, 0.0f});
    // The red alert: transparent to opaque in 0.5 s and back, forever.
    Tweens::Fade(*graphic, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Two frames make one 0.5 s cycle, so the six values cover up, down and up again.
    const float alphas[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (float a : alphas) {
        Frames(1);
        EXPECT_FLOAT_EQ(graphic->color().a, a);
    }
    EXPECT_EQ(graphic->color().r, 1.0f);
    EXPECT_EQ(graphic->color().g, 0.5f);
    EXPECT_EQ(graphic->color().b, 0.25f);
    EXPECT_TRUE(tweens.IsTweening(graphic));
    EXPECT_FALSE(tweens.IsTweening(&t)) << "a fade's target is the graphic, not its transform";
}

// ---- callbacks that make and kill tweens -------------------------------------------------------------

TEST_F(TweenTest, CompletionActionCanStartTheNextTweenOfTheSameTarget) {
    // The blocked piece: out, then back to the start from the completion.
    int back = 0;
    // Starts as true so that the check below also fails if the action never runs.
    bool tweeningInsideAction = true;
    Tweens::MoveLocalY(t, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(&owner, [&] {
        tweeningInsideAction = tweens.IsTweening(&t);
        Tweens::MoveLocal(t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(&owner, [&] { ++back; });
    });
    // The second frame ends the move and runs its action, which starts the way back at y = 1.
    Frames(2);
    EXPECT_FALSE(tweeningInsideAction) << "the ending tween no longer counts in its own action";
    EXPECT_EQ(t.localPosition().y, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(&t));
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.5f) << "the new tween first moves on the next frame";
    Frames(1);
    EXPECT_EQ(t.localPosition().y, 0.0f);
    EXPECT_EQ(back, 1);
}

TEST_F(TweenTest, CompletionActionCanKillTweensBeforeAndAfterItInTheList) {
    Transform& a = GameObject::Create("a")->transform();
    Transform& c = GameObject::Create("c")->transform();
    int completions = 0;
    // The three tweens are made in the order a, t, c, and the frame visits them in that order:
    // when t's action runs, a has had its turn and c has not.
    Tweens::Move(a, {1, 0, 0}, 2.0f).OnComplete(&owner, [&] { ++completions; });
    Tweens::Move(t, {1, 0, 0}, 0.25f).OnComplete(&owner, [&] {
        tweens.Kill(&a);
        tweens.Kill(&c);
        tweens.Kill(&t, true);  // its own target: it has already ended, nothing more runs
    });
    Tweens::Move(c, {1, 0, 0}, 2.0f).OnComplete(&owner, [&] { ++completions; });
    Frames(1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Both places are kept after the kill; a's is compared again later to show that it no longer
    // moves.
    const float aX = a.position().x, cX = c.position().x;
    EXPECT_GT(aX, 0.0f) << "a moved before the kill";
    EXPECT_EQ(cX, 0.0f) << "c was killed before its turn in the frame";
    Frames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(a.position().x, aX);
}

TEST_F(TweenTest, KillAllWithCompletionFromAnActionCompletesEachOtherTweenOnce) {
    int first = 0, second = 0, third = 0, made = 0;
    Tweens::Delay(nullptr, 0.25f).OnComplete(&owner, [&] {
        ++first;
        // The tween whose action this is has already ended, so it is not completed again, and
        // first stays at 1.
        tweens.KillAll(true);
    });
    Tweens::Delay(nullptr, 5.0f).OnComplete(&owner, [&] {
        ++second;
        // Made while KillAll runs: not killed by it.
        Tweens::Delay(nullptr, 0.25f).OnComplete(&owner, [&] { ++made; });
    });
    Tweens::Delay(nullptr, 5.0f).OnComplete(&owner, [&] { ++third; });
    Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 1);
    // The delay made inside second's action survived KillAll but has had no time yet; the next
    // frame gives it its 0.25 s.
    EXPECT_EQ(made, 0);
    Frames(1);
    EXPECT_EQ(made, 1);
}

TEST_F(TweenTest, ChainOfZeroLengthTweensMovesOneLinkPerFrame) {
    // A nudge of length 0: out and back at once, each step a frame, never a loop within one frame.
    int steps = 0;
    // A named std::function lets the action pass itself on to the next link. The first two runs
    // start another tween; the third finds steps at 3 and ends the chain.
    std::function<void()> next = [&] {
        if (++steps < 3) Tweens::MoveLocalX(t, static_cast<float>(steps), 0.0f).OnComplete(&owner, next);
    };
    Tweens::MoveLocalX(t, 0.0f, 0.0f).OnComplete(&owner, next);
    Frames(1);
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
    // The link made when steps was 1 moves to x = 1 in the following frame, and the one made at 2
    // moves to x = 2 in the frame after.
    EXPECT_EQ(X(), 1.0f);
    Frames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(X(), 2.0f);
}

// ---- the frame ---------------------------------------------------------------------------------------

TEST_F(TweenTest, TweensAdvanceAfterUpdateByScaledGameTime) {
    Holder* holder = object->AddComponent<Holder>();
    Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(holder->positionSeenInUpdate, 0.0f) << "Update runs before the tweens of its frame";
    EXPECT_FLOAT_EQ(X(), 1.0f);
    Time::SetTimeScale(0.5f);
    Frames(2);
    // At half scale a frame of 0.25 s counts as 0.125 s, so x goes 1, 1.5, 2. Update in the second
    // of the two frames sees the 1.5 that the first one left.
    EXPECT_FLOAT_EQ(holder->positionSeenInUpdate, 1.5f);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    // At scale 0 frames still run but bring no time, so the tween keeps its place without ending.
    Time::SetTimeScale(0.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST_F(TweenTest, ShutdownEndsEveryTweenWithoutCompletion) {
    int completions = 0;
    Ref<Tween> wait = &Tweens::Delay(nullptr, 1.0f).OnComplete(&owner, [&] { ++completions; });
    engine.Shutdown();
    // Shutdown empties the Ref at once, with no frame needed, and treats the waiting tween as
    // killed rather than completed.
    EXPECT_FALSE(wait);
    EXPECT_EQ(completions, 0);
}

}  // namespace
