// The guarantees of one frame that the game relies on: the phases run in their fixed order, a long stall is
// dropped rather than replayed on the frames after it, and every write a frame makes to the store, in any
// phase, is committed by the end of that frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "common/UIFixture.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"

namespace {

std::vector<std::string> g_phases;

// Each probe notes the phase it ran in; a phase noted twice in a row counts once.
void Note(const std::string& phase) {
    if (g_phases.empty() || g_phases.back() != phase) g_phases.push_back(phase);
}

// Sits on a collider under the pointer: the fixed step, the update, and the pointer router's press.
class PhaseProbe : public Component {
public:
    void FixedUpdate() override { Note("fixed steps: FixedUpdate"); }
    void Update() override {
        Note("updates");
        if (!finish) return;
        Object::Destroy(finish);
        SceneManager::LoadScene("Next");
        finish = nullptr;
    }
    void OnMouseDown() override { Note("input: collider"); }
    Routine AfterFixedStep() {
        co_await NextFixedStep();
        Note("fixed steps: sequence");
    }
    Routine AfterFrame() {
        co_await NextFrame();
        Note("sequences");
    }
    GameObject* finish = nullptr;  // destroyed, with a scene load asked for, in the next Update
};

class StartProbe : public Component {
public:
    void Start() override { Note("starts"); }
};

class TriggerProbe : public Component {
public:
    void OnTriggerEnter(Collider*) override { Note("fixed steps: physics"); }
};

class DestroyProbe : public Component {
public:
    void OnDestroy() override { Note("end of frame: destroys"); }
};

class PressProbe : public Selectable {
public:
    void OnPointerPress(glm::vec2 point) override {
        Selectable::OnPointerPress(point);
        Note("input: UI");
    }
};

class FramePhasesTest : public UIFixture {};

TEST_F(FramePhasesTest, EveryPhaseRunsOnceInItsFixedOrder) {
    g_phases.clear();
    engine.scenes().Register(1, "Next", [] { Note("end of frame: scene load"); });
    PointerRouter router(engine);
    GameObject::Create("Main Camera")->AddComponent<Camera>()->transform().SetPosition({0, 0, -10});
    GameObject* piece = GameObject::Create("piece");
    piece->AddComponent<BoxCollider>();
    auto* probe = piece->AddComponent<PhaseProbe>();
    MakeImage("control", root(), 0, 0, Screen::kReferenceWidth, Screen::kReferenceHeight)
        ->gameObject()
        ->AddComponent<PressProbe>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* mover = GameObject::Create("mover");
    mover->transform().SetPosition({0, 50, 0});
    mover->AddComponent<BoxCollider>()->SetTrigger(true);
    mover->AddComponent<Rigidbody>()->SetKinematic(true);
    mover->AddComponent<TriggerProbe>();
    GameObject* target = GameObject::Create("target");
    target->transform().SetPosition({0, 60, 0});
    target->AddComponent<BoxCollider>();
    engine.input().SetPointer({Screen::kReferenceWidth / 2.0f, Screen::kReferenceHeight / 2.0f}, false);
    engine.Frame(1.0f / 60.0f);  // starts everything; owes no fixed step yet
    g_phases.clear();

    // The next frame owes one fixed step, and every phase has work waiting for it.
    engine.mainThread().Post([] { Note("platform answers"); });
    engine.input().SetPointerHeld(true);
    mover->transform().SetPosition({0, 60, 0});
    piece->AddComponent<StartProbe>();
    probe->StartCoroutine(probe->AfterFixedStep());
    probe->StartCoroutine(probe->AfterFrame());
    Tweens::To<float>(
        probe, [] { return 0.0f; }, [](const float&) { Note("tweens"); }, 1.0f, 1.0f);
    probe->finish = GameObject::Create("finished");
    probe->finish->AddComponent<DestroyProbe>();
    engine.Frame(1.0f / 60.0f);

    EXPECT_EQ(g_phases, (std::vector<std::string>{
                            "platform answers",
                            "input: collider",
                            "input: UI",
                            "fixed steps: FixedUpdate",
                            "fixed steps: physics",
                            "fixed steps: sequence",
                            "starts",
                            "updates",
                            "sequences",
                            "tweens",
                            "end of frame: destroys",
                            "end of frame: scene load",
                        }));
}

// ---- frame time ------------------------------------------------------------------------------------

class StepCounter : public Component {
public:
    void FixedUpdate() override { ++fixedSteps; }
    int fixedSteps = 0;
};

class FrameTimeTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    Engine engine;
    StepCounter* counter = GameObject::Create("counter")->AddComponent<StepCounter>();
};

TEST_F(FrameTimeTest, ALongStallIsDroppedNotReplayedOnTheFramesAfterIt) {
    const float longest = Engine::Options{}.maxFrameTime;
    const int stepsInLongest = static_cast<int>(std::lround(longest / engine.fixedStep()));
    const struct {
        const char* name;
        float stall;
        float counted;  // the frame time the engine goes by
    } cases[] = {
        {"a frame of exactly the longest time", longest, longest},
        {"half a second", 0.5f, longest},
        {"a dragged window", 10.0f, longest},
        {"a page hidden for a day", 86400.0f, longest},
        {"an endless frame", std::numeric_limits<float>::infinity(), longest},
        {"no time at all", 0.0f, 0.0f},
        {"time going back", -3.0f, 0.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    Frames(60);  // one second: fifty steps, nothing left over
    ASSERT_EQ(counter->fixedSteps, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int stepsBefore = counter->fixedSteps;
        const double timeBefore = Time::time();
        engine.Frame(c.stall);
        EXPECT_NEAR(Time::deltaTime(), c.counted, 1e-6);
        EXPECT_NEAR(Time::time() - timeBefore, c.counted, 1e-6);
        EXPECT_EQ(counter->fixedSteps - stepsBefore, c.counted > 0 ? stepsInLongest : 0);
        // The next second of frames runs its own fifty steps, none owed from the stall.
        Frames(60);
        EXPECT_EQ(counter->fixedSteps - stepsBefore, (c.counted > 0 ? stepsInLongest : 0) + 50);
        EXPECT_NEAR(Time::time() - timeBefore, c.counted + 1.0, 1e-4);
    }
}

TEST_F(FrameTimeTest, WaitsAndTweensSeeTheStallAsTheLongestFrame) {
    struct Waiter : Component {
        Routine Wait() {
            co_await WaitForSeconds(0.5f);
            done = true;
        }
        bool done = false;
    };
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->Wait());
    Transform& moved = waiter->transform();
    Tweens::Move(moved, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    engine.Frame(30.0f);
    EXPECT_FALSE(waiter->done) << "a half-second wait outlived by a stall still waits";
    EXPECT_NEAR(moved.position().x, Engine::Options{}.maxFrameTime, 1e-5);
}

// ---- store commits ---------------------------------------------------------------------------------

// Writes the frame's number from the phases a test arms it for: Update, a timed sequence, OnDestroy.
class StoreWriter : public Component {
public:
    void Update() override {
        if (frame) Prefs::SetInt("update", frame);
    }
    void OnDestroy() override { Prefs::SetInt("destroy", frame); }
    Routine Sequence(int f) {
        co_await NextFrame();
        Prefs::SetInt("sequence", f);
    }
    int frame = 0;
};

// Written as the scene loaded at the end of a frame wakes.
class SceneWriter : public Component {
public:
    void Awake() override { Prefs::SetInt("scene", static_cast<int>(Time::frameCount())); }
};

TEST(FrameCommitTest, EveryWriteOfAFrameIsCommittedAtItsEnd) {
    TempDir dir;
    const std::string path = dir.File("store.db");
    Engine engine(Engine::Options{.storePath = path});
    engine.scenes().Register(0, "Writing", [] { GameObject::Create("loaded")->AddComponent<SceneWriter>(); });
    auto* writer = GameObject::Create("writer")->AddComponent<StoreWriter>();
    Engine::DontDestroyOnLoad(writer->gameObject());
    engine.Frame(1.0f / 60.0f);

    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // One write waiting in each phase of the next frame.
        engine.mainThread().Post([frame] { Prefs::SetInt("answer", frame); });
        writer->frame = frame;
        writer->StartCoroutine(writer->Sequence(frame));
        Tweens::To<float>(
            writer, [] { return 0.0f; }, [frame](const float&) { Prefs::SetInt("tween", frame); }, 1.0f,
            1.0f);
        auto* leaving = GameObject::Create("leaving")->AddComponent<StoreWriter>();
        leaving->frame = frame;
        Object::Destroy(leaving->gameObject());
        SceneManager::LoadScene("Writing");
        engine.Frame(1.0f / 60.0f);

        EXPECT_FALSE(engine.store().HasPendingChanges());
        const DeviceStore saved(path);  // what a process killed now would find
        EXPECT_EQ(saved.GetInt("answer"), frame) << "platform answer";
        EXPECT_EQ(saved.GetInt("update"), frame) << "Update";
        EXPECT_EQ(saved.GetInt("sequence"), frame) << "timed sequence";
        EXPECT_EQ(saved.GetInt("tween"), frame) << "tween";
        EXPECT_EQ(saved.GetInt("destroy"), frame) << "OnDestroy at the end of the frame";
        EXPECT_EQ(saved.GetInt("scene"), static_cast<int>(Time::frameCount())) << "scene loaded at the end";
    }
}

}  // namespace
