// RaycastHit.h -- what a ray cast found: the collider (a weak reference, so a kept hit record never dangles),
// the world point and surface normal, and the distance from the ray's origin.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Collider.h"
#include "platform/engine/Object.h"

class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    // The hit collider's object and transform; null once the collider is gone (or for an empty record).
    GameObject* gameObject() const;
    Transform* transform() const;
    // The hit collider's attached rigid body, if any.
    Rigidbody* rigidbody() const;
};
