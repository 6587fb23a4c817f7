/*
 * Turns the sampled pointer state into component callbacks, one step per Route call. A press picks
 * its target by raycast; later frames cast again only to notice the pointer leaving that target.
 * pressed_ and over_ carry the gesture between calls, and pressed_ is tested again after callbacks
 * because they may destroy the object.
 */
#include "platform/engine/PointerRouter.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentEvents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rigidbody.h"

PointerRouter::PointerRouter(Engine& engine) : engine_(engine) {
    if (engine_.pointerRouter()) Log::Warning("PointerRouter: a second router replaces the one installed");
    engine_.SetPointerRouter(this);
}

PointerRouter::~PointerRouter() {
    // A router that has since been replaced must not uninstall its successor.
    if (engine_.pointerRouter() == this) engine_.SetPointerRouter(nullptr);
}

GameObject* PointerRouter::ObjectUnder(glm::vec2 screen) const {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay(screen);
    std::optional<RaycastHit> hit =
        Physics::Raycast(ray.origin, ray.direction, camera->farClipPlane - camera->nearClipPlane, layerMask);
    if (!hit) return nullptr;
    // A collider of a body speaks for the body's object, so a piece built from child colliders is one target.
    Rigidbody* body = hit->rigidbody();
    return body ? body->gameObject() : hit->gameObject();
}

void PointerRouter::Route() {
    const InputState& input = engine_.input();
    const glm::vec2 at = input.pointer();
    bool pressFrame = false;
    if (input.pressedThisFrame()) {
        pressFrame = true;
        pressed_ = nullptr;
        GameObject* target = (uiBlocks && uiBlocks(at)) ? nullptr : ObjectUnder(at);
        // Set before OnMouseDown goes out, so callbacks already see the new target. A press on UI
        // or empty space leaves it null, and the rest of that gesture is ignored.
        pressed_ = target;
        over_ = target != nullptr;
        SendToComponents(target, [](Component& c) { c.OnMouseDown(); });
    }
    if (!pressed_) return;

    // Still there after the press callbacks: follow the pointer.
    if (!pressFrame && input.held() && !input.releasedThisFrame())
        SendToComponents(pressed_.get(), [](Component& c) { c.OnMouseDrag(); });
    if (pressed_ && !pressFrame) {
        const bool over = ObjectUnder(at) == pressed_.get();
        // Sent only on the change from over to not over; coming back re-arms it, so leaving twice
        // sends two exits.
        if (over_ && !over) SendToComponents(pressed_.get(), [](Component& c) { c.OnMouseExit(); });
        over_ = over;
    }
    if (pressed_ && input.releasedThisFrame()) {
        GameObject* target = pressed_.get();
        // Cleared first, so OnMouseUp callbacks find the gesture already over. A press and release
        // within one frame also gets here, giving down and up with no drag.
        pressed_ = nullptr;
        over_ = false;
        SendToComponents(target, [](Component& c) { c.OnMouseUp(); });
    }
}
