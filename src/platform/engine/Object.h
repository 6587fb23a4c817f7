// Object.h -- identity of everything the engine owns (objects and components) and the weak Ref<T>.
// Every engine object registers in a process-wide slot table when constructed; a Ref<T> holds a slot index
// and a generation, so it reads null as soon as its target is destroyed, and a reused slot can never
// revive an old reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ObjectHandle {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }
    // False from the moment the engine destroys the object (its Refs read null).
    bool IsAlive() const;

    // Deferred destruction: the target is destroyed at the end of the current frame.
    static void Destroy(Object* target);

protected:
    // Called once when the engine tears the object down; Refs already read null.
    void Invalidate();

private:
    ObjectHandle handle_;
};

// The slot table behind Ref<T>.
class ObjectRegistry {
public:
    static ObjectHandle Register(Object* object);
    static void Release(ObjectHandle handle);
    static Object* Resolve(ObjectHandle handle);
    static size_t LiveCount();
};

// A weak reference: reads null once its target is destroyed. T derives from Object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : ObjectHandle{}) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() { handle_ = {}; }

private:
    ObjectHandle handle_;
};
