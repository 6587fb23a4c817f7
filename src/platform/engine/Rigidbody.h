// Rigidbody.h -- makes its object (and the colliders on it and below it) a body. A kinematic body follows
// its transform (tweens, parenting) and only takes part in trigger contacts; a dynamic body is integrated by
// the physics world, which writes its pose back to the transform after every step. Velocities are world
// space (angular in radians per second) and live here, so they can be read and set at any time.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/PhysicsEdits.h"

class PhysicsWorld;

// Axes a dynamic body may not move along or turn about, in world axes; combine with |.
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool value) {
        isKinematic_ = value;
        PhysicsEdits::Note();
    }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value) { useGravity_ = value; }
    float mass() const { return mass_; }
    // A mass that is not positive and finite is refused with one warning.
    void SetMass(float mass);
    // Linear and angular drag per second: each step scales the velocity by 1 / (1 + drag * step).
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }
    void SetDrag(float drag) { drag_ = drag > 0 ? drag : 0.0f; }
    void SetAngularDrag(float drag) { angularDrag_ = drag > 0 ? drag : 0.0f; }

    const glm::vec3& velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v) { velocity_ = v; }
    const glm::vec3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }

    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints) { constraints_ = constraints; }

    // The centre of mass in the object's local space (the origin unless set).
    const glm::vec3& centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const glm::vec3& local) {
        centerOfMass_ = local;
        PhysicsEdits::Note();
    }
    glm::vec3 worldCenterOfMass() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    uint32_t constraints_ = kConstraintsNone;
    glm::vec3 centerOfMass_{0.0f};
    PhysicsWorld* world_ = nullptr;  // the world it is registered in, while live
};
