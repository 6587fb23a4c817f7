// MoveVertical.h -- a looping up-and-down bob for display objects, restarted each time the object is shown.
#pragma once

#include "platform/engine/Component.h"

class MoveVertical : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};
