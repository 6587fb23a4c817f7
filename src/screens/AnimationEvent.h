// AnimationEvent.h -- lets an animation clip raise an event wired in the scene (its argument is ignored).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/UIEvent.h"

class AnimationEvent : public Component {
public:
    UIEvent<> animEvent;

    void _OnUpdateValue(int /*x*/) { animEvent.Invoke(); }
};
