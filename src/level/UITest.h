// UITest.h -- tells whether the pointer is over a user-interface element on the "UI" layer.
#pragma once

#include "platform/engine/Component.h"

class UITest : public Component {
public:
    static inline UITest* Instance = nullptr;

    bool IsPointerOverUIElement() const;

    int UILayer = 0;  // the number of the layer named "UI", looked up at start

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
