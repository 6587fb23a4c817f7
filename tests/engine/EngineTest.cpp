// Lifecycle order, scene loads, persistent objects, deferred destruction and weak references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Published.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace {

// Runs a real Engine through scene loads and frames, and checks which component callbacks fire and
// in what order. The test components append their calls to this shared log, and a test compares it
// with an expected list, so an extra, missing or misplaced call fails. The fixture empties the log
// and registers two scenes; a test loads one, often clears the log again to drop the load's own
// calls, acts, and advances frames. Destroys and LoadScene take effect only when a frame runs, so
// checks come before and after it.
std::vector<std::string> g_calls;

// Records every lifecycle call as "<tag>.<Step>".
class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) g_calls.push_back(tag_ + ".Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    void OnApplicationFocus(bool focus) override { g_calls.push_back(tag_ + (focus ? ".Focus" : ".Blur")); }

    int updates = 0;
    int fixedUpdates = 0;
    // Off by default so that per-frame calls don't fill the exact log comparisons; the updates
    // counter runs either way.
    bool logUpdates = false;

private:
    std::string tag_;
};

// Logs its Start, FixedUpdate and Update as "<tag>.<Step>"; `Ticker` and the classes below it are updated,
// `Idle` keeps Component's empty Update and FixedUpdate.
class Ticker : public Component {
public:
    explicit Ticker(std::string tag) : tag(std::move(tag)) {}
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".Fixed"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    std::string tag;
};
// Overrides nothing itself, so it is updated only if the engine also notices overrides inherited
// from a class between it and Component.
class InheritedTicker : public Ticker {
public:
    using Ticker::Ticker;
};
class Idle : public Component {
public:
    void Start() override { g_calls.push_back("idle.Start"); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        // The builder's AddComponent calls wake nothing at once: the load wakes the finished tree
        // afterwards. That is why hidden can be switched off after its Probe is added and still
        // get no Awake.
        engine.scenes().Register(0, "First", [] {
            GameObject::Create("a")->AddComponent<Probe>("a");
            GameObject* b = GameObject::Create("b");
            b->AddComponent<Probe>("b");
            GameObject* hidden = GameObject::Create("hidden", &b->transform());
            hidden->AddComponent<Probe>("hidden");
            hidden->SetActive(false);
        });
        engine.scenes().Register(1, "Second", [] { GameObject::Create("c")->AddComponent<Probe>("c"); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    Engine engine;
};

TEST_F(EngineTest, SceneLoadRunsAwakeThenOnEnableThenStartInCreationOrder) {
    engine.LoadSceneNow(0);
    // Each step finishes for both objects before the next begins, and Start belongs to the load
    // itself, since no frame has run here. The inactive hidden is missing from all three steps.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "a.Start",
                                                 "b.Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(EngineTest, DeferredSceneLoadDestroysOldSceneAtEndOfFrameAndKeepsPersistentObjects) {
    engine.LoadSceneNow(0);
    // Created during play, so its Awake and OnEnable run inside AddComponent and are dropped by
    // the clear below; only its Start is left for the frame.
    GameObject* keeper = GameObject::Create("keeper");
    Probe* kept = keeper->AddComponent<Probe>("keeper");
    Engine::DontDestroyOnLoad(keeper);
    Ref<Probe> oldA = GameObject::Find("a")->GetComponent<Probe>();
    g_calls.clear();

    SceneManager::LoadScene("Second");
    EXPECT_TRUE(oldA) << "the old scene lives until the end of the frame";
    // The frame first runs its normal passes, here keeper.Start, then tears down the old scene,
    // then builds the new one up to its Start.
    Frames(1);

    EXPECT_FALSE(oldA);
    EXPECT_TRUE(Ref<Probe>(kept));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    // The inactive child was never awoken, so it gets no OnDestroy; the persistent object only starts, as any
    // object made during play.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"keeper.Start", "a.OnDisable", "a.OnDestroy", "b.OnDisable",
                                                 "b.OnDestroy", "c.Awake", "c.OnEnable", "c.Start"}));
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
}

TEST_F(EngineTest, ComponentAddedDuringPlayAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    engine.LoadSceneNow(1);
    g_calls.clear();
    Probe* late = GameObject::Create("late")->AddComponent<Probe>("late");
    // Set after AddComponent has already run Awake and OnEnable, yet in time for the first Update,
    // which waits for a frame.
    late->logUpdates = true;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(EngineTest, DeactivationStopsUpdatesAndActivationAwakesOnce) {
    engine.LoadSceneNow(0);
    GameObject* hidden = GameObject::FindIncludingInactive("b/hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr) << "Find skips inactive objects";
    Probe* probe = hidden->GetComponent<Probe>();
    Frames(2);
    EXPECT_EQ(probe->updates, 0);

    g_calls.clear();
    hidden->SetActive(true);
    // hidden updates in both frames, including the one that starts it, hence the 2 below.
    // Switching it off and on afterwards repeats only OnDisable and OnEnable; Awake and Start are
    // not run again.
    Frames(2);
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable", "hidden.Start",
                                                 "hidden.OnDisable", "hidden.OnEnable"}));
    EXPECT_EQ(probe->updates, 2);

    // A parent going inactive takes its children with it.
    GameObject::Find("b")->SetActive(false);
    EXPECT_FALSE(hidden->activeInHierarchy());
    EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(EngineTest, DestroyIsDeferredAndRefsReadNullAfterwards) {
    engine.LoadSceneNow(0);
    GameObject* b = GameObject::Find("b");
    Ref<GameObject> refB = b;
    Ref<Probe> probeB = b->GetComponent<Probe>();
    Ref<GameObject> child = GameObject::FindIncludingInactive("b/hidden");
    g_calls.clear();

    Object::Destroy(b);
    Object::Destroy(b);  // twice is harmless
    EXPECT_TRUE(refB);
    EXPECT_TRUE(probeB);
    Frames(1);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(probeB);
    EXPECT_FALSE(child) << "children go with their parent";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
    // The scene made three objects; b and its child are gone and a remains. a still has its Probe,
    // so components are not part of this count.
    EXPECT_EQ(engine.liveObjectCount(), 1u);
}

TEST_F(EngineTest, DestroyingOneComponentKeepsItsObject) {
    engine.LoadSceneNow(1);
    GameObject* c = GameObject::Find("c");
    Object::Destroy(c->GetComponent<Probe>());
    Frames(1);
    EXPECT_EQ(c->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(GameObject::Find("c"), c);
}

TEST_F(EngineTest, WeaklyBoundCallbackDoesNothingOnceItsOwnerIsGone) {
    engine.LoadSceneNow(1);
    Probe* owner = GameObject::Find("c")->GetComponent<Probe>();
    int calls = 0;
    // The lambda knows nothing of owner, so it is the binding that must stop the second call. Had
    // that call run, the total would be 2 + 5 = 7.
    auto callback = BindWeak(owner, [&calls](int amount) { calls += amount; });
    callback(2);
    Object::Destroy(owner->gameObject());
    Frames(1);
    callback(5);
    EXPECT_EQ(calls, 2);
}

// A manager that publishes itself and has no teardown code of its own.
class PublishedManager : public Component {
public:
    // Static, so it outlives the engine and scene of a single test. Nothing here resets it:
    // Published itself has to read empty once the manager is destroyed.
    static inline Published<PublishedManager> instance;
    void Awake() override { instance = this; }
};

TEST_F(EngineTest, PublishedInstanceReadsEmptyOnceItsSceneIsUnloaded) {
    engine.scenes().Register(2, "Managed",
                             [] { GameObject::Create("manager")->AddComponent<PublishedManager>(); });
    engine.LoadSceneNow(2);
    PublishedManager* manager = PublishedManager::instance;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name, "manager");
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_FALSE(PublishedManager::instance);
    EXPECT_EQ(PublishedManager::instance.get(), nullptr);
}

TEST_F(EngineTest, FixedStepsFollowTheTimeTheFramesOwe) {
    engine.LoadSceneNow(1);
    Probe* probe = GameObject::Find("c")->GetComponent<Probe>();
    Frames(60);  // one second of 1/60 s frames owes 50 steps of 0.02 s
    EXPECT_EQ(probe->fixedUpdates, 50);
    EXPECT_EQ(probe->updates, 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    // The cap turns 10 s into 0.1 s, which owes 0.1 / 0.02 = 5 steps, so 50 becomes 55; uncapped,
    // the frame would owe 500.
    engine.Frame(10.0f);  // a long stall counts as the longest frame (0.1 s), not replayed
    EXPECT_EQ(probe->fixedUpdates, 55);
}

// Frames of exactly one fixed step each: the fixed updates run before the starts, then the updates.
TEST_F(EngineTest, UpdatesReachEveryClassThatHasThemInCreationOrderThroughDestroysAndAdditions) {
    engine.LoadSceneNow(1);
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Ticker>("a");
    GameObject::Create("idle")->AddComponent<Idle>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<InheritedTicker>("b");  // its Update and FixedUpdate come from Ticker
    // The scene already has an object c with a Probe, but that one only counts its updates, so the
    // c entries below come from this Ticker.
    GameObject::Create("c")->AddComponent<Ticker>("c");
    g_calls.clear();
    // This frame's fixed step comes before the starts, and a component that hasn't started gets no
    // FixedUpdate, so no Fixed entry appears until the next frame.
    engine.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "idle.Start", "b.Start", "c.Start", "a.Update",
                                                 "b.Update", "c.Update"}));
    g_calls.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update",
                                                 "c.Update"}));

    // A destroyed object and a destroyed component leave the passes; one added in play joins at the end.
    Object::Destroy(b);
    Object::Destroy(a->GetComponent<Ticker>());
    engine.Frame(0.02f);
    // Joins the still living object a but runs after c: the order follows when the component was
    // added, not when its object was created.
    a->AddComponent<Ticker>("a2");
    g_calls.clear();
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Fixed", "a2.Start", "c.Update", "a2.Update", "c.Fixed",
                                                 "a2.Fixed", "c.Update", "a2.Update"}));
}

TEST_F(EngineTest, AComponentEnabledFramesAfterItWasAddedStartsBeforeItsFirstUpdate) {
    engine.LoadSceneNow(1);
    Ticker* late = GameObject::Create("late")->AddComponent<Ticker>("late");
    late->SetEnabled(false);
    // Disabled frames don't use up the start; it stays pending until the component is enabled.
    Frames(3);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Start"), 0) << "not started while disabled";
    g_calls.clear();
    late->SetEnabled(true);
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.Fixed", "late.Update"}));
}

TEST_F(EngineTest, FocusReachesEveryAwokenComponent) {
    engine.LoadSceneNow(1);
    g_calls.clear();
    engine.SetFocus(false);
    engine.SetFocus(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Blur", "c.Focus"}));
}

TEST_F(EngineTest, UnknownSceneKeepsTheCurrentOne) {
    engine.LoadSceneNow(1);
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(42);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_NE(GameObject::Find("c"), nullptr);
}

TEST_F(EngineTest, ReloadingTheActiveSceneRebuildsItFresh) {
    engine.LoadSceneNow(1);
    GameObject* before = GameObject::Find("c");
    // The weak reference proves that the old object is gone; comparing addresses would not, as the
    // new c may be allocated where the old one was.
    Ref<GameObject> old = before;
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("c"), nullptr);
}

}  // namespace
