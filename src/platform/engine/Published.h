// Published.h -- the live instance of a component class that others reach through a static field
// (`GameManager::instance`, `LevelManager::Instance`, ...).
//
// The field is a weak reference: the component sets it in Awake, and it reads empty as soon as the
// engine tears that component down (its scene unloaded, its object destroyed). Nobody clears it by hand.
// It converts to the component pointer, so callers keep the usual forms: `if (UIManager::instance)`,
// `UIManager::instance->winPanel`, `UIManager* ui = UIManager::instance;`.
#pragma once

#include "platform/engine/Object.h"

template <class T>
class Published {
public:
    Published() = default;

    Published& operator=(T* component) {
        ref_ = Ref<T>(component);
        return *this;
    }
    Published& operator=(std::nullptr_t) {
        ref_.reset();
        return *this;
    }

    T* get() const { return ref_.get(); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    Ref<T> ref_;
};
