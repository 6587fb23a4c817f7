// PhysicsWorld.cpp -- registration, the step and trigger events. Pose sync is in PhysicsWorldSync.cpp,
// queries in PhysicsWorldQueries.cpp.
#include "platform/engine/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/ComponentEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsWorldImpl.h"
#include "platform/engine/Rigidbody.h"

using namespace physics_detail;

namespace physics_detail {

// Two triggers without a rigid body both have a null body, which counts as the same body, so they
// never report each other.
bool TriggerPair(const ColliderEntry& a, const ColliderEntry& b) {
    // Different bodies implies at least one body; colliders of one body never report each other.
    return (a.trigger || b.trigger) && a.body != b.body;
}

bool Interacts(const Entry& a, const Entry& b) {
    if (a.kind == EntryKind::Collider && b.kind == EntryKind::Collider)
        return TriggerPair(static_cast<const ColliderEntry&>(a), static_cast<const ColliderEntry&>(b));
    if (a.kind == EntryKind::Body && b.kind == EntryKind::Body)
        return static_cast<const BodyEntry&>(a).hasSolid && static_cast<const BodyEntry&>(b).hasSolid;
    // Exactly one of the two is a body by now, so picking each by kind gives the same answer for
    // either argument order.
    const auto& body = static_cast<const BodyEntry&>(a.kind == EntryKind::Body ? a : b);
    const auto& collider = static_cast<const ColliderEntry&>(a.kind == EntryKind::Collider ? a : b);
    return body.hasSolid && !collider.trigger && collider.attachment != Attachment::Dynamic;
}

// Bullet asks this before it stores an overlapping pair; a refused pair never reaches the
// narrowphase, and neither does one whose object has no entry.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Entry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Entry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && Interacts(*a, *b);
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) updateSingleAabb(m_nonStaticRigidBodies[i]);
}

}  // namespace physics_detail

namespace {

// Two colliders that did not move since the last step keep last step's contacts: the cluster at rest
// costs no narrowphase work.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // No null check is needed: the pair filter has already refused pairs in which either side
    // lacks an entry.
    const Entry* a = EntryOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const Entry* b = EntryOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    // A pair seen for the first time has no algorithm yet, so it goes through the full test even
    // when neither side moved.
    if (pair.m_algorithm && a->kind == EntryKind::Collider && b->kind == EntryKind::Collider && !a->moved &&
        !b->moved)
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The objects an event about `collider` reaches: its own, and its rigid body's when that is another one.
void SendTrigger(Collider* collider, Collider* other, bool enter) {
    GameObject* own = collider->gameObject();
    Rigidbody* body = collider->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    Ref<Collider> otherRef(other);
    // With the collider on a child and the body on its parent, both objects are told; with both on
    // one object, it is told once.
    for (GameObject* target : {own, bodyObject == own ? nullptr : bodyObject})
        SendToComponents(target, [&](Component& c) {
            // An earlier component's handler may have destroyed the other collider, and the raw
            // pointer passed below is valid only while this Ref still reads it.
            if (!otherRef) return;
            if (enter)
                c.OnTriggerEnter(other);
            else
                c.OnTriggerExit(other);
        });
}

}  // namespace

PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Pairs are found once per step, not at every move: queries between steps need no pairs.
    broadphase.m_deferedcollide = true;
    dispatcher.setNearCallback(&NearCallback);
    world.setGravity(btVector3(gravity.x, gravity.y, gravity.z));
}

PhysicsWorld::Impl::~Impl() {
    // The entry lists are declared after the Bullet world and so are destroyed before it. Whatever
    // the world still points at has to come out here, while both exist.
    for (auto& b : bodies) DestroyBody(*b);
    for (auto& e : colliders) RemoveFromWorld(*e);
}

// ---- registration ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components can outlive the world, so their back pointers are cleared while the entries that
    // lead to them still exist.
    for (auto& e : impl_->colliders) e->collider->world_ = nullptr;
    for (auto& b : impl_->bodies) b->rigidbody->world_ = nullptr;
}

void PhysicsWorld::Add(Collider* collider) {
    // Noted before the early return, so a repeated Add counts as an edit too; that costs at most
    // one needless sync.
    PhysicsEdits::Note();
    assert(collider && "null collider");
    if (collider->world_ == this) return;
    assert(!collider->world_ && "a collider lives in one world");
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = collider;
    entry->transform = &collider->transform();
    // Serials only grow and are never given out again, so removing a collider does not disturb the
    // order of the others.
    entry->serial = impl_->nextSerial++;
    // Bullet keeps this raw pointer. The entry lives on the heap, so its address holds when the
    // list grows and the unique_ptr moves.
    entry->object.setUserPointer(entry.get());
    impl_->colliders.push_back(std::move(entry));
    collider->world_ = this;
}

void PhysicsWorld::Remove(Collider* collider) {
    PhysicsEdits::Note();
    if (!collider || collider->world_ != this) return;
    auto& list = impl_->colliders;
    auto it =
        std::find_if(list.begin(), list.end(), [collider](const auto& e) { return e->collider == collider; });
    if (it != list.end()) {
        // Copied first, because the entry is gone after the erase while its contacts are still to
        // be found by serial. The body is marked dirty before that too, since its shape may
        // include this collider.
        const uint64_t serial = (*it)->serial;
        impl_->MarkBodyDirty((*it)->body);
        impl_->RemoveFromWorld(**it);
        list.erase(it);
        // A collider that goes leaves its contacts without exit events.
        std::erase_if(impl_->touching,
                      [serial](const Touch& t) { return t.low == serial || t.high == serial; });
    }
    collider->world_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody* body) {
    PhysicsEdits::Note();
    assert(body && "null rigid body");
    if (body->world_ == this) return;
    assert(!body->world_ && "a rigid body lives in one world");
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = body;
    impl_->bodyIndex[body] = entry.get();
    impl_->bodies.push_back(std::move(entry));
    body->world_ = this;
    // Attachments resolved at epoch 1 are out of date once this reads 2, so colliders registered
    // before their body can still find it.
    ++impl_->epoch;
}

void PhysicsWorld::Remove(Rigidbody* body) {
    PhysicsEdits::Note();
    if (!body || body->world_ != this) return;
    auto& list = impl_->bodies;
    auto it = std::find_if(list.begin(), list.end(), [body](const auto& b) { return b->rigidbody == body; });
    if (it != list.end()) {
        impl_->DestroyBody(**it);
        list.erase(it);
    }
    impl_->bodyIndex.erase(body);
    // Colliders attached to it must not keep the pointer: resolve every attachment again now.
    for (auto& e : impl_->colliders)
        if (e->body == body) e->body = nullptr;
    ++impl_->epoch;
    body->world_ = nullptr;
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl_->gravity = gravity;
    // Bullet holds its own copy of gravity, and the getter reads ours, so the two must change
    // together.
    impl_->world.setGravity(btVector3(gravity.x, gravity.y, gravity.z));
}

// ---- the step --------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (!(dt > 0.0f)) return;
    impl_->Sync();
    impl_->PushBodies(dt);
    // With zero substeps allowed, Bullet advances once by exactly dt and carries no remainder
    // over: 0.02 gives one step of 0.02 seconds.
    impl_->world.stepSimulation(dt, 0, dt);
    // The near callback reads these flags during the step, so they are cleared only after it.
    // Cleared earlier, moved colliders would keep stale contacts.
    for (auto& e : impl_->colliders) e->moved = false;
    for (auto& b : impl_->bodies) b->moved = false;
    impl_->WriteBack();
    impl_->FireTriggerEvents();
}

void PhysicsWorld::Impl::FireTriggerEvents() {
    std::vector<Touch> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Entry* a = EntryOf(m->getBody0());
        const Entry* b = EntryOf(m->getBody1());
        if (a->kind != EntryKind::Collider || b->kind != EntryKind::Collider) continue;
        const auto& ca = static_cast<const ColliderEntry&>(*a);
        const auto& cb = static_cast<const ColliderEntry&>(*b);
        if (!TriggerPair(ca, cb)) continue;
        bool touches = false;
        // Bullet also keeps contact points for shapes that are merely close: a distance of 0.01 is
        // a gap and does not count, while 0 or -0.01 does.
        for (int p = 0; p < m->getNumContacts() && !touches; ++p)
            touches = m->getContactPoint(p).getDistance() <= 0;
        if (!touches) continue;
        // Bullet may list a pair either way round. Serials 7 and 3 are stored as low 3, high 7, so
        // the pair compares equal from one step to the next.
        const bool aLow = ca.serial < cb.serial;
        now.push_back({aLow ? ca.serial : cb.serial, aLow ? cb.serial : ca.serial,
                       aLow ? ca.collider : cb.collider, aLow ? cb.collider : ca.collider});
    }
    // The set differences below need both lists sorted. Several manifolds can name the same pair,
    // so duplicates go too, or one contact would be announced twice.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    // If the last step touched 1-2 and 1-3 and this one touches 1-3 and 2-4, then 1-2 exits, 2-4
    // enters and 1-3 stays silent.
    std::vector<Touch> exits, enters;
    std::set_difference(touching.begin(), touching.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(), std::back_inserter(enters));
    // Stored before any callback runs: a handler that removes a collider edits this list, while
    // the loops below walk their own local copies.
    touching = std::move(now);

    // Callbacks may switch colliders off or destroy them: each side is checked before it is told.
    for (const Touch& t : exits) {
        if (t.lowCollider && t.highCollider) SendTrigger(t.lowCollider.get(), t.highCollider.get(), false);
        if (t.lowCollider && t.highCollider) SendTrigger(t.highCollider.get(), t.lowCollider.get(), false);
    }
    for (const Touch& t : enters) {
        if (t.lowCollider && t.highCollider) SendTrigger(t.lowCollider.get(), t.highCollider.get(), true);
        if (t.lowCollider && t.highCollider) SendTrigger(t.highCollider.get(), t.lowCollider.get(), true);
    }
}
