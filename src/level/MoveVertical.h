// MoveVertical.h -- a looping up-and-down bob for display objects, restarted each time the object is shown.
#pragma once

#include "platform/engine/Component.h"

class MoveVertical : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One half of the bob, a quarter second up to the top or down to rest; the next half follows it.
    void Bob(bool up);

    float restY_ = 0.0f;  // the local Y where the object first showed
    bool hasRest_ = false;
};
