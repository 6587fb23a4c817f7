// Collider.h -- the base of every collider component: a set of boxes in its object's space, the trigger
// flag, the layer of its object and the rigid body it belongs to. While live (enabled, object active in the
// hierarchy) it is registered in the engine's physics world, which reads its boxes and its transform's pose
// before every query and every step; disabled colliders and inactive objects are never found.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/PhysicsEdits.h"

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    // One box of a collider in its object's local space; the object's scale applies on top.
    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // A box placed in world space: centre, unit axes as matrix columns, half extents along them.
    struct WorldBox {
        glm::vec3 center{0.0f};
        glm::mat3 axes{1.0f};
        glm::vec3 halfExtents{0.5f};
    };

    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // A trigger has no contact response; it reports OnTriggerEnter/OnTriggerExit instead.
    void SetTrigger(bool value);
    // The layer of its object (queries filter on it).
    int layer() const;
    // The nearest Rigidbody on this object or above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space axis-aligned box around every box of this collider, at the transform's current pose.
    Bounds bounds() const;

    // The local boxes that make the shape: one for a box collider, several for a compound.
    virtual void AppendBoxes(std::vector<Box>& out) const = 0;
    // Bumped whenever the boxes change, so that the physics world rebuilds the shape only then.
    uint64_t shapeVersion() const { return shapeVersion_; }

    // `box` placed by an object pose with the object's lossy scale. A box turned inside a non-uniformly
    // scaled object keeps its own axes and scales its size per axis (the usual approximation: no shear).
    static WorldBox ToWorld(const Box& box, const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& scale);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void MarkShapeChanged() {
        ++shapeVersion_;
        PhysicsEdits::Note();
    }

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    uint64_t shapeVersion_ = 1;
    PhysicsWorld* world_ = nullptr;  // the world it is registered in, while live
};
