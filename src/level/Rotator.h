// Rotator.h -- a free-standing drag-to-turn behaviour for display objects: turns while the pointer is held.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class GameObject;

class Rotator : public Component {
public:
    static inline Published<Rotator> Instance;

    GameObject* target = nullptr;
    float speed = 15.0f;  // 100 from start
    glm::quat parentQuaActive{1, 0, 0, 0};

    void Awake() override;
    void Start() override;
    void Update() override;
};
