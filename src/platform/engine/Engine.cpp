/*
 * Runs the game's frame and the life of its objects, from creation and scene building to teardown.
 * Objects are owned in one list, while components sit in plain pointer lists, each remembering its
 * slot. Destruction is queued, and teardown only nulls slots, so the indexed passes stay valid
 * until Compact closes the gaps and renumbers. Activate and Deactivate carry a component through
 * Awake, OnEnable and OnDisable; while a scene is being built they are held back, and BuildScene
 * then makes those calls in whole passes. Store writes are committed last, after teardown code has
 * had its chance to write.
 */
#include "platform/engine/Engine.h"

#include <fmt/format.h>
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/DeviceStore.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/PointerRouter.h"

Engine* Engine::current = nullptr;

Engine::Engine() : Engine(Options{}) {}

// options_ is declared before store_, so storePath is read from options already moved into place.
Engine::Engine(Options options)
    : options_(std::move(options)),
      store_(std::make_unique<DeviceStore>(options_.storePath)),
      physics_(std::make_unique<PhysicsWorld>()) {
    assert(!current && "only one engine runs at a time");
    current = this;
}

// Shutdown runs while current still points here, so OnDestroy code can reach the engine. After an
// explicit Shutdown it does nothing.
Engine::~Engine() {
    Shutdown();
    if (current == this) current = nullptr;
}

// ---- the frame -------------------------------------------------------------------------------------

void Engine::Frame(float deltaTime) {
    if (shutDown_) return;
    // A NaN or negative time counts as none; a stall counts as the longest frame.
    unscaledDeltaTime_ = deltaTime > 0.0f ? std::min(deltaTime, options_.maxFrameTime) : 0.0f;
    // The clamp comes before the scale: with the default limit, a 0.25 s stall at scale 0.5 gives
    // 0.1 unscaled and 0.05 scaled.
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    ++frameCount_;

    mainThread_.Drain();          // 1. platform answers
    input_.Sample();              // 2. input
    RoutePointerToColliders();    //    presses on pieces and other colliders
    RoutePointerToUI();           //    presses on buttons, sliders and toggles
    RunFixedSteps();              // 3. fixed steps: FixedUpdate, physics, fixed-step waits
    RunStarts();                  // 4. starts
    RunUpdates();                 // 5. updates
    routines_.RunFrameWaits();    // 6. sequences
    tweens_.Advance(deltaTime_);  // 7. tweens
    EndOfFrame();                 // 8. end of frame
}

void Engine::RoutePointerToColliders() {
    if (pointerRouter_) pointerRouter_->Route();
}

void Engine::RoutePointerToUI() {
    if (EventSystem* ui = EventSystem::current()) ui->ProcessPointer();
}

// The frame time is clamped, so the steps owed never exceed maxFrameTime / fixedStep: a long stall leaves
// no backlog for later frames to replay.
void Engine::RunFixedSteps() {
    fixedAccumulator_ += deltaTime_;
    // With a step of 0.02, 0.05 owed gives 2 steps and carries 0.01 to the next frame. The small
    // term stops rounding from losing a step when the quotient lands just under a whole number.
    const int steps = static_cast<int>(std::floor(fixedAccumulator_ / options_.fixedStep + 1e-6));
    for (int i = 0; i < steps; ++i) {
        fixedAccumulator_ -= options_.fixedStep;
        RunFixedStep();
    }
    // That small term can grant a step slightly early and leave a tiny negative remainder, dropped
    // here.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::RunFixedStep() {
    // While this is set, deltaTime() returns the fixed step, for FixedUpdate, trigger events and
    // fixed-step waits alike.
    inFixedStep_ = true;
    // The count is taken once and entries are read by index, because FixedUpdate may attach
    // components and grow the list; those wait for the next step.
    const size_t count = fixedUpdaters_.size();
    for (size_t k = 0; k < count; ++k) {
        Component* c = fixedUpdaters_[k];
        if (c && c->live_ && c->started_) c->FixedUpdate();
    }
    physics_->Step(options_.fixedStep);  // moves the bodies, sends the trigger events
    routines_.RunFixedWaits();
    inFixedStep_ = false;
}

void Engine::RunStarts() {
    // Only a component that became live since the last look can be waiting for its Start.
    if (!startsPending_) return;
    // Cleared before the pass, so a component that becomes live inside a Start sets it again and
    // is not forgotten.
    startsPending_ = false;
    const size_t count = components_.size();
    for (size_t k = 0; k < count; ++k) {
        Component* c = components_[k];
        if (c && c->live_ && !c->started_) {
            // Set before the call, so nothing that happens inside Start can make it run twice.
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates() {
    // Components added during this loop get Start before their first Update, on the next frame.
    const size_t count = updaters_.size();
    for (size_t k = 0; k < count; ++k) {
        Component* c = updaters_[k];
        if (c && c->live_ && c->started_) c->Update();
    }
}

void Engine::EndOfFrame() {
    // Destroys go before the scene load, and compaction waits for both since it moves entries.
    // Committing last puts writes from OnDestroy and the new scene's Start into this frame's
    // batch.
    ProcessDestroys();
    LoadPendingScene();
    if (needsCompact_) Compact();
    store_->Commit();
}

// ---- objects and lifecycle -------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    // A child takes its parent's scene, so one created under a persistent object is persistent
    // too. Without a parent it belongs to the current scene.
    raw->sceneId_ = parent ? parent->gameObject()->sceneId() : sceneId_;
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

size_t Engine::liveObjectCount() const {
    return std::count_if(objects_.begin(), objects_.end(),
                         [](const auto& o) { return o && !o->destroyQueued_; });
}

void Engine::OnComponentAttached(Component* c) {
    // The slot is the component's index in the list, which lets Unlist clear it without a search.
    // The update lists keep slots of their own.
    c->slot_ = components_.size();
    components_.push_back(c);
    if (c->hasUpdate_) {
        c->updateSlot_ = updaters_.size();
        updaters_.push_back(c);
    }
    if (c->hasFixedUpdate_) {
        c->fixedSlot_ = fixedUpdaters_.size();
        fixedUpdaters_.push_back(c);
    }
    if (!building_ && c->gameObject()->activeInHierarchy()) Activate(c);
}

// Awake runs once, even for a disabled component, as long as its object is active. OnEnable
// follows only if the component is enabled, and Start is left to the starts phase.
void Engine::Activate(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have disabled it, deactivated its object or destroyed it.
    if (c->enabled_ && !c->live_ && !c->destroyQueued_ && c->gameObject()->activeInHierarchy()) {
        c->live_ = true;
        if (!c->started_) startsPending_ = true;
        c->OnEnable();
    }
}

void Engine::Deactivate(Component* c) {
    if (c->live_) {
        // Cleared before OnDisable, so a nested Deactivate from that handler does not call it
        // again.
        c->live_ = false;
        c->OnDisable();
    }
}

void Engine::OnActiveChanged(GameObject* object, bool nowActive) {
    if (building_) return;
    for (auto& c : object->components_) {
        if (c->destroyQueued_) continue;
        if (nowActive) {
            Activate(c.get());
        } else {
            Deactivate(c.get());
            // Deactivating the object stops its components' sequences; merely disabling a
            // component, in OnComponentEnabledChanged, does not.
            routines_.StopAll(c.get());
        }
    }
}

void Engine::OnComponentEnabledChanged(Component* c) {
    if (building_ || !c->gameObject()->activeInHierarchy()) return;
    if (c->enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Marks from the root down, because BuildScene judges only parentless objects: a persistent
    // child under an ordinary root would go with that root.
    object->transform().root()->gameObject()->SetSceneRecursive(GameObject::kPersistentScene);
}

// Marks the target and queues it once, so a repeated destroy is ignored, as is null. The object
// itself stays in memory until ProcessDestroys.
void Engine::QueueDestroy(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    } else {
        return;
    }
    destroyQueue_.push_back(target);
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more objects; they go in the same end of frame.
    while (!destroyQueue_.empty()) {
        std::vector<Object*> batch;
        // Swapping leaves the member queue empty for handlers to push to while this batch is
        // walked; the outer loop then takes what they added.
        batch.swap(destroyQueue_);
        for (Object* o : batch) {
            if (auto* go = dynamic_cast<GameObject*>(o))
                TearDown(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                TearDown(c);
        }
    }
}

// OnDisable and OnDestroy run while the component is still owned and listed. OnDestroy is skipped
// if Awake never ran. Unlist must precede the erase, as it reads the component's slots.
void Engine::TearDown(Component* c) {
    if (!c->IsAlive()) return;
    Deactivate(c);
    routines_.StopAll(c);
    if (c->awoken_) c->OnDestroy();
    Unlist(c);
    GameObject* owner = c->gameObject();
    auto& list = owner->components_;
    auto own = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (own != list.end()) list.erase(own);  // frees the component; its Refs read null
    needsCompact_ = true;
}

void Engine::TearDown(GameObject* root) {
    if (!root->IsAlive()) return;
    // The subtree, parents before children.
    std::vector<GameObject*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().children()) subtree.push_back(child->gameObject());
    // The whole subtree is marked, disabled and its sequences stopped before the first OnDestroy,
    // so those handlers find every component of the subtree still allocated but none of them live.
    for (GameObject* go : subtree) {
        go->destroyQueued_ = true;
        for (auto& c : go->components_) {
            c->destroyQueued_ = true;
            Deactivate(c.get());
            routines_.StopAll(c.get());
        }
    }
    for (GameObject* go : subtree)
        for (auto& c : go->components_)
            if (c->awoken_) c->OnDestroy();
    // Detached only after the OnDestroy calls, which therefore still see the root in its place in
    // the hierarchy.
    root->transform().SetParent(nullptr, true);
    for (GameObject* go : subtree)
        for (auto& c : go->components_) Unlist(c.get());
    // Children before parents, so that a transform never outlives its parent's bookkeeping.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        go->components_.clear();
        // Frees the object but leaves a null in its slot, so the other objects' slots stay right
        // until Compact.
        if (go->slot_ < objects_.size() && objects_[go->slot_].get() == go) objects_[go->slot_].reset();
    }
    needsCompact_ = true;
}

// Clears the entries of `c` in the component lists (a component attached with no engine running has none).
void Engine::Unlist(const Component* c) {
    // The slot is checked to hold this very component before it is cleared, so a slot that was
    // never assigned cannot wipe another's entry.
    if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
    if (c->updateSlot_ < updaters_.size() && updaters_[c->updateSlot_] == c)
        updaters_[c->updateSlot_] = nullptr;
    if (c->fixedSlot_ < fixedUpdaters_.size() && fixedUpdaters_[c->fixedSlot_] == c)
        fixedUpdaters_[c->fixedSlot_] = nullptr;
}

// Closes the gaps, keeping creation order, and renumbers: [A, null, C] becomes [A, C] and C's slot
// goes from 2 to 1. It must not run inside a pass that walks these lists by index.
void Engine::Compact() {
    std::erase(components_, nullptr);
    std::erase(updaters_, nullptr);
    std::erase(fixedUpdaters_, nullptr);
    std::erase_if(objects_, [](const auto& o) { return !o; });
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateSlot_ = i;
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i) fixedUpdaters_[i]->fixedSlot_ = i;
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    needsCompact_ = false;
}

// ---- scenes ----------------------------------------------------------------------------------------

void Engine::LoadPendingScene() {
    if (!scenes_.pending_) return;
    // The name is copied and the request cleared before building, so a load requested by the new
    // scene's own code survives until the next end of frame.
    std::string name = *scenes_.pending_;
    scenes_.pending_.reset();
    BuildScene(name);
}

void Engine::LoadSceneNow(int buildIndex) {
    auto name = scenes_.NameOf(buildIndex);
    if (!name) {
        Log::Error(fmt::format("Scene with build index {} is not registered", buildIndex));
        return;
    }
    BuildScene(*name);
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!scenes_.Lookup(name)) {
        Log::Error(fmt::format("Scene '{}' is not registered", name));
        return;
    }
    BuildScene(name);
}

void Engine::BuildScene(const std::string& name) {
    const SceneManager::Entry* entry = scenes_.Lookup(name);
    if (!entry) return;
    // The old scene goes first; persistent objects stay.
    for (auto& o : objects_)
        if (o && o->sceneId_ != GameObject::kPersistentScene && !o->transform().parent())
            QueueDestroy(o.get());
    // Runs at once rather than at the end of the frame, so the old scene's OnDestroy calls finish
    // before the new builder starts.
    ProcessDestroys();
    Compact();

    ++sceneId_;
    scenes_.active_ = {entry->name, entry->buildIndex};
    // Whatever the builder attaches lands from this index on, which is how the new components are
    // picked out afterwards.
    const size_t firstNew = components_.size();
    // Holds back Awake and OnEnable while the builder works, so no Awake sees a half-built scene.
    building_ = true;
    entry->builder();
    building_ = false;

    // Awake for every component of the new scene's active objects, then OnEnable, then Start, all in
    // creation order and before the first frame.
    std::vector<Component*> created(components_.begin() + firstNew, components_.end());
    // Walks a copy, since Awake may attach components and grow the list; those are activated on
    // attachment. The awoken_ test skips one that an earlier Awake already activated. Components
    // on inactive objects get their Awake when the object is activated.
    for (Component* c : created)
        if (c->IsAlive() && !c->awoken_ && !c->destroyQueued_ && c->gameObject()->activeInHierarchy()) {
            c->awoken_ = true;
            c->Awake();
        }
    for (Component* c : created)
        if (c->IsAlive() && c->awoken_ && c->enabled_ && !c->live_ && !c->destroyQueued_ &&
            c->gameObject()->activeInHierarchy()) {
            c->live_ = true;
            c->OnEnable();
        }
    // Started here rather than in the starts phase. Components attached during these passes are
    // not in the copy and get Start in the next frame's starts phase.
    for (Component* c : created)
        if (c->IsAlive() && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
}

// ---- focus and shutdown ----------------------------------------------------------------------------

void Engine::SetFocus(bool hasFocus) {
    const size_t count = components_.size();
    for (size_t k = 0; k < count; ++k) {
        Component* c = components_[k];
        // Needs only a past Awake, so disabled components hear of focus changes too.
        if (c && c->awoken_ && !c->destroyQueued_) c->OnApplicationFocus(hasFocus);
    }
    if (!hasFocus) {
        // Must come before the commit, as it applies to the next one.
        store_->RequestFullSync();
        store_->Commit();
    }
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set first, so a Shutdown or Frame call from a quit or destroy handler returns at once.
    shutDown_ = true;
    // The size is read again each turn, so a component attached by a quit handler is visited as
    // well.
    for (size_t k = 0; k < components_.size(); ++k)
        if (Component* c = components_[k]; c && c->awoken_ && !c->destroyQueued_) c->OnApplicationQuit();
    // Queues every root, persistent ones included; children go with their roots.
    for (auto& o : objects_)
        if (o && !o->transform().parent()) QueueDestroy(o.get());
    ProcessDestroys();
    Compact();
    // Comes after the teardown, to drop sequences, tweens and queued answers that remain,
    // including those that destroy handlers added.
    routines_.StopAllEverywhere();
    tweens_.KillAll();
    mainThread_.Clear();
    // Last, so writes made in OnApplicationQuit and OnDestroy are saved.
    store_->Commit();
}
