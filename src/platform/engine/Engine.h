// Engine.h -- the engine of one run: it owns the objects, the scenes, time, input, the physics world,
// timed sequences, the tweens, the device store and the main-thread answer queue, and runs the frame.
//
// One frame (Frame), in this fixed order; each phase is one line of Engine::Frame:
//   1. platform answers   the main-thread queue is drained
//   2. input              the host's raw input is sampled; the pointer router (if one is installed) sends
//                         pointer events to colliders, then the current event system to UI controls
//   3. fixed steps        as many fixed steps as the frame owes: FixedUpdate, the physics step and its
//                         trigger events, then sequences waiting for the fixed step
//   4. starts             pending Start calls
//   5. updates            Update
//   6. sequences          timed sequences waiting for a frame or for seconds
//   7. tweens             advanced by the frame time
//   8. end of frame       deferred destroys, a pending scene load, one store commit
// A frame is at most Options::maxFrameTime long whatever the host measured: a stall (a dragged window, a
// breakpoint, a hidden page) is dropped, not replayed on the frames after it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TweenEngine.h"

class Component;
class DeviceStore;
class GameObject;
class Object;
class PhysicsWorld;
class PointerRouter;
class Transform;

class Engine {
public:
    struct Options {
        std::string storePath = ":memory:";
        float fixedStep = 0.02f;
        // The longest frame, in seconds: a longer time handed to Frame counts as this, for game time, the
        // fixed steps, sequences and tweens alike (at most five fixed steps a frame).
        float maxFrameTime = 0.1f;
    };

    // The engine of the running game; set by the constructor, cleared by the destructor.
    static Engine* current;

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame of `deltaTime` seconds, clamped to [0, maxFrameTime] (headless runs pass 1/60; windowed
    // hosts pass the real time since their last frame).
    void Frame(float deltaTime);
    // Loads a scene now, outside the frame (start-up); the same steps as a deferred load.
    void LoadSceneNow(int buildIndex);
    void LoadSceneNow(const std::string& name);
    // Delivers OnApplicationFocus to every live component; losing focus commits the store durably.
    void SetFocus(bool hasFocus);
    // Ends the run: OnApplicationQuit, every object destroyed, the store committed.
    void Shutdown();

    const Options& options() const { return options_; }
    SceneManager& scenes() { return scenes_; }
    DeviceStore& store() { return *store_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    InputState& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    TweenEngine& tweens() { return tweens_; }
    // Colliders, rigid bodies and queries; stepped once per fixed step, after FixedUpdate.
    PhysicsWorld& physics() { return *physics_; }

    // Marks `object` and its children as surviving scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Frame state, read through Time.
    float deltaTime() const { return inFixedStep_ ? options_.fixedStep : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float fixedStep() const { return options_.fixedStep; }
    uint64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Objects in creation order (live and pending destruction).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t liveObjectCount() const;

    // The one pointer router of the input phase, or null (none routes presses to colliders). A router
    // installs itself as it is made and leaves as it goes.
    void SetPointerRouter(PointerRouter* router) { pointerRouter_ = router; }
    PointerRouter* pointerRouter() const { return pointerRouter_; }

    // Called by GameObject and Component.
    GameObject* CreateObject(std::string name, Transform* parent);
    void OnComponentAttached(Component* component);
    void OnActiveChanged(GameObject* object, bool nowActive);
    void OnComponentEnabledChanged(Component* component);
    void QueueDestroy(Object* target);
    bool building() const { return building_; }

private:
    void RoutePointerToColliders();
    void RoutePointerToUI();
    void RunFixedSteps();
    void RunFixedStep();
    void RunStarts();
    void RunUpdates();
    void EndOfFrame();
    void ProcessDestroys();
    void TearDown(GameObject* object);
    void TearDown(Component* component);
    void Unlist(const Component* component);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void LoadPendingScene();
    void BuildScene(const std::string& name);
    void Compact();

    Options options_;
    SceneManager scenes_;
    std::unique_ptr<DeviceStore> store_;
    MainThreadQueue mainThread_;
    InputState input_;
    RoutineScheduler routines_;
    TweenEngine tweens_;
    std::unique_ptr<PhysicsWorld> physics_;  // declared before the objects: colliders leave it as they go

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null once torn down
    // The components whose class has its own Update, and its own FixedUpdate: the same order and nulling
    // as components_, so that the passes over them make the same calls as a pass over every component.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Object*> destroyQueue_;
    PointerRouter* pointerRouter_ = nullptr;

    int sceneId_ = 0;
    bool building_ = false;
    bool inFixedStep_ = false;
    bool needsCompact_ = false;
    // A component became live without having started since the starts phase last looked.
    bool startsPending_ = false;
    bool shutDown_ = false;

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
};
