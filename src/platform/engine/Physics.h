// Physics.h -- what components call: ray casts and sphere overlaps against the running engine's physics
// world, and its gravity. Layer masks take Layers::GetMask values; the default is every layer.
#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/RaycastHit.h"

class Collider;

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The first collider along the ray within `maxDistance`, triggers included; disabled colliders and
    // inactive objects never. Empty without a running engine.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = kInfinity, int layerMask = kAllLayers);
    // The same, filling `hit` (left untouched on a miss) and returning whether something was hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kAllLayers);
    // Colliders touching the sphere, at most `maxResults`, in a fixed order for the same scene.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int maxResults,
                                                int layerMask = kAllLayers);
    // Brings collider poses up to date with transforms now (queries and steps do it themselves).
    static void SyncTransforms();

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
};
