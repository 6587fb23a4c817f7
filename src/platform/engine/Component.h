// Component.h -- behaviour attached to a GameObject, called by the engine at fixed moments.
// Lifecycle: Awake once when its object is first active, OnEnable/OnDisable as it becomes live or not,
// Start once before its first Update, Update per frame, FixedUpdate per physics step, OnDestroy when the
// engine tears it down at the end of a frame. Timed sequences it hosts end with it.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class GameObject;
class Transform;
class Collider;
class SceneRefVisitor;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs `routine` at once up to its first wait, hosted here.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}
    // Physics: a trigger collider began (Enter) or stopped (Exit) touching `other`; both objects are told.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    // Pointer on this object's collider: press, each later frame while held (Drag), release of a press that
    // began here wherever it ends (Up), and the pointer leaving the object while held (Exit).
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseExit() {}

    // The scene objects this component's fields refer to, declared once (see SceneRefs.h): builders wire
    // them by name and a test checks them in every scene. Components without scene references keep this.
    virtual void VisitReferences(SceneRefVisitor& /*v*/) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and not yet OnDisable
    bool started_ = false;
    bool destroyQueued_ = false;
    // Whether the component's class (or a class between it and Component) has its own Update or
    // FixedUpdate; the engine's per-frame and per-step passes visit only those. Set by AddComponent.
    bool hasUpdate_ = true;
    bool hasFixedUpdate_ = true;
    // Where the engine lists it (every component, the updaters, the fixed updaters): a tear-down clears
    // its own entries without searching the lists.
    size_t slot_ = 0, updateSlot_ = 0, fixedSlot_ = 0;
};

// Wraps `fn` so that it does nothing once `owner` is destroyed: the form callbacks kept by longer-lived
// objects take (ad rewards, purchase actions, service answers). Button listeners, notice handlers and tween
// completions take their owner where they are kept (AddListener(owner, fn), Add(subscriber, fn),
// OnComplete(owner, fn)).
template <class Owner, class F>
auto BindWeak(Owner* owner, F fn) {
    Ref<Owner> ref(owner);
    return [ref, fn = std::move(fn)](auto&&... args) {
        if (ref) fn(std::forward<decltype(args)>(args)...);
    };
}
