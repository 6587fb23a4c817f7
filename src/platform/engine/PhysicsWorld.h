// PhysicsWorld.h -- the engine's physics: a Bullet dynamics world holding every live collider and rigid
// body. Before every query and every step it brings collider and body poses up to date with their
// transforms (tweens, parenting, lossy scale); a step integrates dynamic bodies, writes their poses back to
// their transforms and fires trigger events. Queries are exact on boxes: Bullet's broadphase culls, the
// boxes are tested exactly. The same inputs in the same order give the same results.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/RaycastHit.h"

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Reads every collider's and body's pose from its transform (cheap when nothing moved).
    void SyncTransforms();
    // One fixed step of `dt` seconds: sync, integrate, write dynamic poses back, then trigger events.
    void Step(float dt);

    // The nearest collider entered by the ray within `maxDistance` on a layer in `layerMask`, triggers
    // included. A collider's boxes form one solid: a ray that starts inside it, or crosses from one of its
    // boxes into the next, does not hit it there. A zero direction finds nothing.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      int layerMask);
    // The colliders on `layerMask` layers that touch the sphere, triggers included, in registration order,
    // at most `maxResults` of them.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int maxResults,
                                         int layerMask);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);
    size_t colliderCount() const;
    size_t bodyCount() const;

    // Called by colliders and rigid bodies as they become live and stop being live.
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
