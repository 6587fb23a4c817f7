/*
 * Forwards static calls to the physics world of the current engine, which is looked up again on
 * each call, so nothing is cached here. Without an engine the queries come back empty and the sync
 * does nothing. The overload that fills a hit is built on the one that returns an optional.
 */
#include "platform/engine/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"

namespace {
PhysicsWorld* world() {
    return Engine::current ? &Engine::current->physics() : nullptr;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, int layerMask) {
    PhysicsWorld* w = world();
    return w ? w->Raycast(origin, direction, maxDistance, layerMask) : std::nullopt;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    std::optional<RaycastHit> found = Raycast(origin, direction, maxDistance, layerMask);
    if (!found) return false;
    hit = *found;
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int maxResults,
                                              int layerMask) {
    PhysicsWorld* w = world();
    return w ? w->OverlapSphere(center, radius, maxResults, layerMask) : std::vector<Collider*>{};
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = world()) w->SyncTransforms();
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = world();
    // Matches the gravity a new world starts with, so a reader gets the usual value before an
    // engine runs.
    return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // A value set without an engine is dropped, not kept for the next one.
    if (PhysicsWorld* w = world()) w->SetGravity(gravity);
}
