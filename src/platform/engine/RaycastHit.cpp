/*
 * Resolves a hit's object, transform and body anew on each call from the weak collider reference;
 * transform() relies on gameObject() for the null check.
 */
#include "platform/engine/RaycastHit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    GameObject* go = gameObject();
    return go ? &go->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}
