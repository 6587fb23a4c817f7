// UITest.h -- tells whether the pointer is over a user-interface element on the "UI" layer.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class UITest : public Component {
public:
    static inline Published<UITest> Instance;

    bool IsPointerOverUIElement() const;

    int UILayer = 0;  // the number of the layer named "UI", looked up at start

    void Awake() override;
    void Start() override;
};
