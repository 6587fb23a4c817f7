/*
 * Registers a body with the current engine's physics world on enable and takes it out on disable
 * or destruction. Edits to the mass are announced through PhysicsEdits once accepted.
 */
#include "platform/engine/Rigidbody.h"

#include <fmt/format.h>
#include <cassert>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsWorld.h"

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too;
    // isfinite catches infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning(fmt::format("Rigidbody on '{}': ignoring mass {}; it stays {}",
                                 gameObject() ? gameObject()->name : "", mass, mass_));
        return;
    }
    mass_ = mass;
    PhysicsEdits::Note();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    return transform().TransformPoint(centerOfMass_);
}

void Rigidbody::OnEnable() {
    assert(Engine::current && "rigid bodies live inside a running engine");
    Engine::current->physics().Add(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(this);
}
