// PhysicsWorldImpl.h -- the Bullet side of PhysicsWorld, shared by its source files only: one entry per
// live collider (a collision object that follows its transform) and per rigid body (a Bullet rigid body
// while dynamic), the pair rules that decide which of them meet, and the trigger contacts of the last step.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/BoxCollisionConfiguration.h"
#include "platform/engine/Collider.h"
#include "platform/engine/PhysicsWorld.h"

namespace physics_detail {

enum class EntryKind : uint8_t { Collider, Body };
enum class Attachment : uint8_t { None, Kinematic, Dynamic };

// What a Bullet object's user pointer points at.
struct Entry {
    explicit Entry(EntryKind k) : kind(k) {}
    EntryKind kind;
    bool moved = true;  // pose or shape changed since the last step's contact pass
};

struct ColliderEntry : Entry {
    ColliderEntry() : Entry(EntryKind::Collider) {}
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, fixed for its life
    uint64_t serial = 0;                   // registration order: ties and result order
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;  // a box, or a compound of boxes
    std::vector<std::unique_ptr<btBoxShape>> children;
    std::vector<Collider::Box> localBoxes;
    std::vector<glm::mat3> localAxes;            // each box's own turn, as a matrix
    std::vector<Collider::WorldBox> worldBoxes;  // for exact queries; see WorldBoxes
    bool boxesStale = true;
    glm::vec3 position{0.0f};  // the object's world placement at the last sync
    glm::mat3 turn{1.0f};
    glm::vec3 scale{1.0f};
    uint64_t poseVersion = 0;
    uint64_t shapeVersion = 0;
    uint64_t ancestry = 0;  // hash of the parent chain: a reparenting may change the attached body
    uint64_t epoch = 0;     // the body epoch the attachment was resolved at
    bool trigger = false;
    bool inWorld = false;
    Attachment attachment = Attachment::None;
    Rigidbody* body = nullptr;  // the attached live rigid body, if any
};

struct BodyEntry : Entry {
    BodyEntry() : Entry(EntryKind::Body) {}
    Rigidbody* rigidbody = nullptr;
    bool known = false;  // kinematic flag read at least once
    bool kinematic = true;
    bool shapeDirty = true;
    bool hasSolid = false;              // the dynamic body has a solid collider shape
    std::unique_ptr<btRigidBody> body;  // only while dynamic
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btBoxShape>> children;
    btEmptyShape empty;
    uint64_t writtenVersion = 0;  // the transform version after our last write (or read)
    float mass = 0.0f;
    glm::vec3 centerOfMass{0.0f};
    btVector3 origin;  // before the step, for frozen axes
    btQuaternion orientation;
};

// Two colliders touching in the last step, serials ordered.
struct Touch {
    uint64_t low = 0, high = 0;
    Ref<Collider> lowCollider, highCollider;
    bool operator<(const Touch& o) const { return low != o.low ? low < o.low : high < o.high; }
    bool operator==(const Touch& o) const { return low == o.low && high == o.high; }
};

// The collider's boxes in world space, placed on first use after a move: a query reaches only the few
// colliders its bounds cross, so the others never pay for it.
const std::vector<Collider::WorldBox>& WorldBoxes(ColliderEntry& e);

inline Entry* EntryOf(const btCollisionObject* object) {
    return static_cast<Entry*>(object->getUserPointer());
}

// The pair rules: trigger contacts need a trigger, a rigid body and two different bodies; dynamic bodies
// meet solid colliders that are not part of a dynamic body, and each other.
bool TriggerPair(const ColliderEntry& a, const ColliderEntry& b);
bool Interacts(const Entry& a, const Entry& b);

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's world re-reads the bounds of every collision object at each step. A collider's bounds follow
// only its pose and shape, and the sync hands them to the broadphase whenever either changes, so here only
// the bodies that the step itself moves are read again. Colliders left alone pass, after a few steps, into
// the broadphase's tree of resting objects, which a step does not search against itself: a cluster at rest
// costs the broadphase almost nothing, and the pairs found for moving colliders are the same.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    void Sync();
    void SyncBodyKinds();
    void SyncCollider(physics_detail::ColliderEntry& e);
    void SyncBody(physics_detail::BodyEntry& b);
    bool ResolveAttachment(physics_detail::ColliderEntry& e);
    void RebuildShape(physics_detail::ColliderEntry& e);
    void Place(physics_detail::ColliderEntry& e, const glm::vec3& position, const glm::mat3& turn);
    void AddToWorld(physics_detail::ColliderEntry& e);
    void RemoveFromWorld(physics_detail::ColliderEntry& e);
    void RebuildBody(physics_detail::BodyEntry& b);
    void DestroyBody(physics_detail::BodyEntry& b);
    void MarkBodyDirty(const Rigidbody* rigidbody);
    physics_detail::BodyEntry* FindBody(const Rigidbody* rigidbody);
    btTransform BodyPoseFromTransform(const physics_detail::BodyEntry& b) const;

    void PushBodies(float dt);
    void WriteBack();
    void FireTriggerEvents();

    // Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (about 4 MB, cleared
    // while the world is made, which the browser build felt at its start); the largest level's pieces make
    // far fewer pairs, and past a pool Bullet takes its objects from the heap.
    static constexpr int kPoolSize = 1024;
    BoxCollisionConfiguration config{kPoolSize, kPoolSize};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    physics_detail::PairFilter filter;

    std::vector<std::unique_ptr<physics_detail::ColliderEntry>> colliders;  // registration order
    std::vector<std::unique_ptr<physics_detail::BodyEntry>> bodies;
    // Each registered body's entry, so that a collider finds its body in constant time at every sync.
    std::unordered_map<const Rigidbody*, physics_detail::BodyEntry*> bodyIndex;
    std::vector<physics_detail::Touch> touching;  // sorted
    std::vector<Collider::Box> scratchBoxes;
    uint64_t nextSerial = 1;
    uint64_t epoch = 1;  // bumped when bodies come, go or change kind: attachments are resolved again
    // Transform::LatestVersion and PhysicsEdits::Count at the start of the last sync.
    uint64_t syncedMoves = 0, syncedEdits = 0;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};
