// PointerRouter.h -- pointer events on colliders, routed in the engine's input phase by the one router the
// engine has installed (the game session's; tests make their own). A press goes to the
// object of the first collider under the pointer along the main camera's ray (unless `uiBlocks` says a UI
// element is there); that object then owns the gesture: OnMouseDrag each later frame while held,
// OnMouseExit when the pointer leaves it, OnMouseUp at the release wherever it happens.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class Engine;

class PointerRouter {
public:
    // Installs itself as `engine`'s pointer router (a router already installed is replaced, with a warning);
    // the destructor removes it.
    explicit PointerRouter(Engine& engine);
    ~PointerRouter();
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // True when a UI element lies under the screen point: a press there reaches no collider.
    std::function<bool(glm::vec2)> uiBlocks;
    // Layers the pointer ray can hit.
    int layerMask = -1;

    // The object the current press began on; null between gestures or once it is destroyed.
    GameObject* pressedObject() const { return pressed_.get(); }

    // One input phase: reads the sampled pointer and sends the events (the engine calls it).
    void Route();

private:
    // The object that receives pointer events for what lies under `screen`, or null.
    GameObject* ObjectUnder(glm::vec2 screen) const;

    Engine& engine_;
    Ref<GameObject> pressed_;
    bool over_ = false;  // the pointer is over the pressed object
};
