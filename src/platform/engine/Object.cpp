/*
 * Keeps one process-wide table of slots that turns handles into live objects. Construction takes a
 * freed slot, or appends one, and stores the handle in the object. Invalidate gives the slot back,
 * and the destructor calls it again for objects that were not torn down before. Destroy touches no
 * slot: it only queues the target with the running engine.
 */
#include "platform/engine/Object.h"

#include <cassert>

#include "platform/engine/Engine.h"

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

ObjectHandle ObjectRegistry::Register(Object* object) {
    Table& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void ObjectRegistry::Release(ObjectHandle handle) {
    Table& t = table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return;
    Slot& slot = t.slots[handle.index];
    // A second release, such as the destructor's after an earlier Invalidate, stops here because
    // the generation has moved on.
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    // Handle {3, 1} stops matching once slot 3 reaches generation 2, even before a new object
    // takes the slot.
    ++slot.generation;
    t.free.push_back(handle.index);
    --t.live;
}

Object* ObjectRegistry::Resolve(ObjectHandle handle) {
    const Table& t = table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t ObjectRegistry::LiveCount() {
    return table().live;
}

Object::Object() : handle_(ObjectRegistry::Register(this)) {}

Object::~Object() {
    Invalidate();
}

bool Object::IsAlive() const {
    return ObjectRegistry::Resolve(handle_) == this;
}

void Object::Invalidate() {
    ObjectRegistry::Release(handle_);
}

void Object::Destroy(Object* target) {
    if (target && Engine::current) Engine::current->QueueDestroy(target);
}
