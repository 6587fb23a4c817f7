/*
 * Ties a collider's registration in the physics world to its life and places its local boxes in
 * world space. OnEnable adds it to the running engine's world; OnDisable and the destructor take
 * it out through world_. Subclasses supply the shape through AppendBoxes, and bounds() passes each
 * box through ToWorld.
 */
#include "platform/engine/Collider.h"

#include <cassert>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Rigidbody.h"

Collider::~Collider() {
    if (world_) world_->Remove(this);
}

void Collider::SetTrigger(bool value) {
    isTrigger_ = value;
    PhysicsEdits::Note();
}

int Collider::layer() const {
    return gameObject() ? gameObject()->layer : 0;
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Collider::WorldBox Collider::ToWorld(const Box& box, const glm::vec3& position, const glm::quat& rotation,
                                     const glm::vec3& scale) {
    WorldBox out;
    // Scale applies in object space, before the rotation: centre (1, 0, 0) with scale (2, 1, 1)
    // lands 2 units along the object's turned x axis.
    out.center = position + rotation * (scale * box.center);
    out.axes = glm::mat3_cast(rotation * box.rotation);
    // abs keeps the extents non-negative under a mirroring scale: size 3 at scale -2 gives 3.
    out.halfExtents = glm::abs(scale * box.size) * 0.5f;
    return out;
}

Bounds Collider::bounds() const {
    std::vector<Box> boxes;
    AppendBoxes(boxes);
    const Transform& t = transform();
    const glm::vec3 position = t.position();
    Bounds result{position, glm::vec3(0.0f)};
    bool first = true;
    for (const Box& box : boxes) {
        const WorldBox w = ToWorld(box, position, t.rotation(), t.lossyScale());
        // Extent of an oriented box along each world axis: the absolute axes weighted by the half sizes.
        const glm::vec3 reach = glm::abs(w.axes[0]) * w.halfExtents.x +
                                glm::abs(w.axes[1]) * w.halfExtents.y + glm::abs(w.axes[2]) * w.halfExtents.z;
        // The first box replaces the starting value, so the object's position counts only when
        // there are no boxes; the result is then a zero-size box there.
        if (first) {
            result = {w.center, reach};
            first = false;
        } else {
            result.Encapsulate(w.center - reach);
            result.Encapsulate(w.center + reach);
        }
    }
    return result;
}

void Collider::OnEnable() {
    assert(Engine::current && "colliders live inside a running engine");
    Engine::current->physics().Add(this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(this);
}
