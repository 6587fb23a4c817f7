// ComponentEvents.h -- delivery of an engine event (trigger contact, pointer) to the live components of an
// object, safe against callbacks that add, disable or destroy components while it runs.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"

template <class F>
void SendToComponents(GameObject* object, F&& call) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    targets.reserve(object->components().size());
    for (const auto& c : object->components()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) call(*c);
}
