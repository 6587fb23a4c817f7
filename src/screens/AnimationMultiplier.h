// AnimationMultiplier.h -- lets an animation clip raise an event with an int argument wired in the scene.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/UIEvent.h"

class AnimationMultiplier : public Component {
public:
    UIEvent<int> OnUpdate;

    void _UpdateMultiplier(int m) { OnUpdate.Invoke(m); }
};
