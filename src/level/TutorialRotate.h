// TutorialRotate.h -- the rotation hint: hidden for good at the first press of the pointer.
#pragma once

#include "platform/engine/Component.h"

class TutorialRotate : public Component {
public:
    void Start() override;
    void Update() override;
};
