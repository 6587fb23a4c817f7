// PhysicsWorldSync.cpp -- keeps Bullet's objects in step with the scene: collider poses and shapes from
// transforms, attachments to rigid bodies, dynamic bodies created, rebuilt, teleported, driven and read back.
#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsWorldImpl.h"
#include "platform/engine/Rigidbody.h"

using namespace physics_detail;

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
btMatrix3x3 ToBt(const glm::mat3& m) {
    return btMatrix3x3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// Bullet boxes keep their margin inside the half extents; a very thin box gets a thinner margin.
std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& halfExtents) {
    const glm::vec3 h = glm::max(halfExtents, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    box->setMargin(std::min(box->getMargin(), 0.25f * std::min({h.x, h.y, h.z})));
    return box;
}

// The world turn of `t` as a matrix: the world matrix's columns unscaled, which is cheaper than chaining
// the parents' quaternions; a zero scale or a sheared chain (non-uniform scale above a turn) takes the chain.
glm::mat3 WorldTurn(const Transform& t, const glm::mat4& m, const glm::vec3& scale) {
    constexpr float kTolerance = 1e-4f;
    if (std::fabs(scale.x) > 1e-6f && std::fabs(scale.y) > 1e-6f && std::fabs(scale.z) > 1e-6f) {
        const glm::mat3 r(glm::vec3(m[0]) / scale.x, glm::vec3(m[1]) / scale.y, glm::vec3(m[2]) / scale.z);
        const bool orthonormal = std::fabs(glm::dot(r[0], r[1])) < kTolerance &&
                                 std::fabs(glm::dot(r[1], r[2])) < kTolerance &&
                                 std::fabs(glm::dot(r[0], r[2])) < kTolerance &&
                                 std::fabs(glm::dot(r[0], r[0]) - 1.0f) < kTolerance &&
                                 std::fabs(glm::dot(r[1], r[1]) - 1.0f) < kTolerance &&
                                 std::fabs(glm::dot(r[2], r[2]) - 1.0f) < kTolerance;
        if (orthonormal) return r;
    }
    return glm::mat3_cast(t.rotation());
}

uint64_t Ancestry(const Transform& t) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* p = t.parent(); p; p = p->parent())
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * 1099511628211ull;
    return h;
}

glm::vec3 Factor(uint32_t constraints, uint32_t freezeX, uint32_t freezeY, uint32_t freezeZ) {
    return glm::vec3(constraints & freezeX ? 0.0f : 1.0f, constraints & freezeY ? 0.0f : 1.0f,
                     constraints & freezeZ ? 0.0f : 1.0f);
}

// Bullet scales velocity by (1 - d)^dt; a drag of k per second scales it by 1 / (1 + k dt) per step.
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

}  // namespace

void PhysicsWorld::Impl::Sync() {
    // A sync reads only transforms and physics edits; with neither changed since the last, it would do
    // nothing. The stamps are taken first, so that a change made during the sync brings the next one.
    const uint64_t moves = Transform::LatestVersion(), edits = PhysicsEdits::Count();
    if (moves == syncedMoves && edits == syncedEdits) return;
    if (edits == syncedEdits) {
        // No edit: kinds, trigger flags, shapes and attachments stand, so only a moved collider has work.
        for (auto& e : colliders)
            if (e->transform->worldVersion() != e->poseVersion) SyncCollider(*e);
    } else {
        SyncBodyKinds();
        for (auto& e : colliders) SyncCollider(*e);
    }
    for (auto& b : bodies) SyncBody(*b);
    syncedMoves = moves;
    syncedEdits = edits;
}

// ---- colliders -------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncBodyKinds() {
    for (auto& b : bodies) {
        const bool kinematic = b->rigidbody->isKinematic();
        if (b->known && kinematic == b->kinematic) continue;
        b->known = true;
        b->kinematic = kinematic;
        b->shapeDirty = true;
        if (kinematic) DestroyBody(*b);
        ++epoch;
    }
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    const Transform& t = *e.transform;
    const uint64_t version = t.worldVersion();
    const bool poseChanged = version != e.poseVersion;

    bool roleChanged = false;
    if (poseChanged || e.epoch != epoch) {
        const uint64_t ancestry = Ancestry(t);
        if (ancestry != e.ancestry || e.epoch != epoch) {
            e.ancestry = ancestry;
            e.epoch = epoch;
            roleChanged = ResolveAttachment(e);
        }
    }
    if (c.isTrigger() != e.trigger) {
        e.trigger = c.isTrigger();
        roleChanged = true;
        MarkBodyDirty(e.body);
    }
    if (!poseChanged && !roleChanged && c.shapeVersion() == e.shapeVersion) return;

    const glm::mat4& placement = t.localToWorldMatrix();
    const glm::vec3 position(placement[3]);
    const glm::vec3 scale = t.lossyScale();
    const bool rebuild = c.shapeVersion() != e.shapeVersion || scale != e.scale;
    // A shape or role change goes through removal: Bullet's cached pair algorithms belong to the old one.
    if (rebuild || roleChanged) RemoveFromWorld(e);
    if (rebuild) {
        e.shapeVersion = c.shapeVersion();
        e.scale = scale;
        RebuildShape(e);
        MarkBodyDirty(e.body);
    }
    e.poseVersion = version;
    Place(e, position, WorldTurn(t, placement, scale));
    e.moved = true;
    if (!e.inWorld)
        AddToWorld(e);
    else
        world.updateSingleAabb(&e.object);
}

bool PhysicsWorld::Impl::ResolveAttachment(ColliderEntry& e) {
    Rigidbody* rigidbody = e.collider->attachedRigidbody();
    const BodyEntry* b = rigidbody ? FindBody(rigidbody) : nullptr;
    Rigidbody* body = b ? rigidbody : nullptr;
    const Attachment attachment =
        !b ? Attachment::None : (b->kinematic ? Attachment::Kinematic : Attachment::Dynamic);
    if (body == e.body && attachment == e.attachment) return false;
    MarkBodyDirty(e.body);
    MarkBodyDirty(body);
    e.body = body;
    e.attachment = attachment;
    return true;
}

void PhysicsWorld::Impl::RebuildShape(ColliderEntry& e) {
    e.localBoxes.clear();
    e.collider->AppendBoxes(e.localBoxes);
    e.children.clear();
    e.shape.reset();
    // What does not change with the pose is worked out once here: box turns and scaled half extents.
    e.localAxes.clear();
    e.worldBoxes.assign(e.localBoxes.size(), {});
    for (size_t i = 0; i < e.localBoxes.size(); ++i) {
        e.localAxes.push_back(glm::mat3_cast(e.localBoxes[i].rotation));
        e.worldBoxes[i].halfExtents = glm::abs(e.scale * e.localBoxes[i].size) * 0.5f;
    }
    if (e.localBoxes.empty()) return;
    if (e.localBoxes.size() == 1) {
        e.shape = MakeBox(glm::abs(e.scale * e.localBoxes[0].size) * 0.5f);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.localBoxes.size()));
    for (const Collider::Box& box : e.localBoxes) {
        e.children.push_back(MakeBox(glm::abs(e.scale * box.size) * 0.5f));
        compound->addChildShape(btTransform(ToBt(box.rotation), ToBt(e.scale * box.center)),
                                e.children.back().get());
    }
    e.shape = std::move(compound);
}

void PhysicsWorld::Impl::Place(ColliderEntry& e, const glm::vec3& position, const glm::mat3& turn) {
    e.position = position;
    e.turn = turn;
    e.boxesStale = true;
    if (e.localBoxes.size() == 1)  // a single box carries its own offset and turn in the object's pose
        e.object.setWorldTransform(btTransform(ToBt(turn * e.localAxes[0]),
                                               ToBt(position + turn * (e.scale * e.localBoxes[0].center))));
    else
        e.object.setWorldTransform(btTransform(ToBt(turn), ToBt(position)));
}

namespace physics_detail {

// The same placement as Collider::ToWorld, with the object's turn already a matrix.
const std::vector<Collider::WorldBox>& WorldBoxes(ColliderEntry& e) {
    if (e.boxesStale) {
        for (size_t i = 0; i < e.localBoxes.size(); ++i) {
            e.worldBoxes[i].center = e.position + e.turn * (e.scale * e.localBoxes[i].center);
            e.worldBoxes[i].axes = e.turn * e.localAxes[i];
        }
        e.boxesStale = false;
    }
    return e.worldBoxes;
}

}  // namespace physics_detail

void PhysicsWorld::Impl::AddToWorld(ColliderEntry& e) {
    if (e.inWorld || !e.shape) return;
    int flags = e.attachment == Attachment::None ? btCollisionObject::CF_STATIC_OBJECT
                                                 : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Triggers, and the collider copies of dynamic bodies (whose own Bullet body collides), never push.
    if (e.trigger || e.attachment == Attachment::Dynamic) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object.setCollisionFlags(flags);
    e.object.setCollisionShape(e.shape.get());
    e.object.forceActivationState(DISABLE_DEACTIVATION);
    // The pair filter decides who meets whom; group and mask let everything through to it.
    world.addCollisionObject(&e.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    e.inWorld = true;
    e.moved = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderEntry& e) {
    if (!e.inWorld) return;
    world.removeCollisionObject(&e.object);
    e.inWorld = false;
}

// ---- bodies ----------------------------------------------------------------------------------------

BodyEntry* PhysicsWorld::Impl::FindBody(const Rigidbody* rigidbody) {
    if (!rigidbody) return nullptr;
    const auto found = bodyIndex.find(rigidbody);
    return found == bodyIndex.end() ? nullptr : found->second;
}

void PhysicsWorld::Impl::MarkBodyDirty(const Rigidbody* rigidbody) {
    if (BodyEntry* b = FindBody(rigidbody)) b->shapeDirty = true;
}

btTransform PhysicsWorld::Impl::BodyPoseFromTransform(const BodyEntry& b) const {
    const Transform& t = b.rigidbody->transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(b.rigidbody->centerOfMass())));
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
    if (b.kinematic) return;
    Rigidbody& rb = *b.rigidbody;
    if (b.shapeDirty || !b.body || rb.mass() != b.mass || rb.centerOfMass() != b.centerOfMass) {
        RebuildBody(b);
        return;
    }
    const Transform& t = rb.transform();
    if (t.worldVersion() == b.writtenVersion) return;
    // Moved by someone else (a tween, a reparenting): the body jumps to the transform.
    b.body->setWorldTransform(BodyPoseFromTransform(b));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    world.updateSingleAabb(b.body.get());
    b.writtenVersion = t.worldVersion();
    b.moved = true;
}

void PhysicsWorld::Impl::DestroyBody(BodyEntry& b) {
    if (b.body) world.removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.children.clear();
    b.hasSolid = false;
}

void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
    DestroyBody(b);
    Rigidbody& rb = *b.rigidbody;
    const btTransform pose = BodyPoseFromTransform(b);
    const glm::quat bodyRotation = ToGlm(pose.getRotation());
    const glm::vec3 bodyOrigin = ToGlm(pose.getOrigin());
    const glm::quat toBody = glm::inverse(bodyRotation);

    // The solid colliders of the body, as children placed in the body's frame (its centre of mass).
    b.compound = std::make_unique<btCompoundShape>(true);
    const glm::mat3 toBodyTurn = glm::mat3_cast(toBody);
    for (const auto& e : colliders) {
        if (e->body != &rb || e->trigger || !e->inWorld) continue;
        for (const Collider::WorldBox& w : WorldBoxes(*e)) {
            b.children.push_back(MakeBox(w.halfExtents));
            b.compound->addChildShape(
                btTransform(ToBt(toBodyTurn * w.axes), ToBt(toBody * (w.center - bodyOrigin))),
                b.children.back().get());
        }
    }
    b.hasSolid = b.compound->getNumChildShapes() > 0;
    b.mass = rb.mass();
    b.centerOfMass = rb.centerOfMass();
    btVector3 inertia(b.mass / 6.0f, b.mass / 6.0f, b.mass / 6.0f);  // a unit cube without colliders
    if (b.hasSolid) b.compound->calculateLocalInertia(b.mass, inertia);

    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr,
                                                  b.hasSolid
                                                      ? static_cast<btCollisionShape*>(b.compound.get())
                                                      : static_cast<btCollisionShape*>(&b.empty),
                                                  inertia);
    info.m_startWorldTransform = pose;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.shapeDirty = false;
    b.writtenVersion = rb.transform().worldVersion();
    b.moved = true;
}

void PhysicsWorld::Impl::PushBodies(float dt) {
    for (auto& b : bodies) {
        if (!b->body) continue;
        const Rigidbody& rb = *b->rigidbody;
        const uint32_t k = rb.constraints();
        const glm::vec3 linear = Factor(k, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
        const glm::vec3 angular = Factor(k, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
        btRigidBody& body = *b->body;
        body.setLinearFactor(ToBt(linear));
        body.setAngularFactor(ToBt(angular));
        // Bullet integrates a set velocity whatever the factors say: frozen axes are cleared here.
        body.setLinearVelocity(ToBt(rb.velocity() * linear));
        body.setAngularVelocity(ToBt(rb.angularVelocity() * angular));
        body.setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        body.setDamping(DampingFor(rb.drag(), dt), DampingFor(rb.angularDrag(), dt));
        b->origin = body.getWorldTransform().getOrigin();
        b->orientation = body.getWorldTransform().getRotation();
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies) {
        if (!b->body) continue;
        Rigidbody& rb = *b->rigidbody;
        btRigidBody& body = *b->body;
        const uint32_t k = rb.constraints();
        btTransform pose = body.getWorldTransform();
        // Frozen axes hold exactly where they were, whatever the solver's rounding.
        btVector3 origin = pose.getOrigin();
        for (int axis = 0; axis < 3; ++axis)
            if (k & (kFreezePositionX << axis)) origin[axis] = b->origin[axis];
        pose.setOrigin(origin);
        if ((k & kFreezeRotation) == kFreezeRotation) pose.setRotation(b->orientation);
        body.setWorldTransform(pose);

        const glm::vec3 linear = Factor(k, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
        const glm::vec3 angular = Factor(k, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
        rb.SetVelocity(ToGlm(body.getLinearVelocity()) * linear);
        rb.SetAngularVelocity(ToGlm(body.getAngularVelocity()) * angular);

        Transform& t = rb.transform();
        const glm::quat rotation = ToGlm(pose.getRotation());
        t.SetRotation(rotation);
        t.SetPosition(ToGlm(pose.getOrigin()) - rotation * (t.lossyScale() * rb.centerOfMass()));
        b->writtenVersion = t.worldVersion();
    }
}
