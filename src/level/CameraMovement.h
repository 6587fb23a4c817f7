// CameraMovement.h -- the level camera's gate on play: turning the cluster and tapping pieces are allowed
// while `canMove` is set; it is set at start and at every release while no magnet is being placed.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class CameraMovement : public Component {
public:
    static inline Published<CameraMovement> instance;

    bool canMove = false;

    void Awake() override;
    void Start() override;
    void Update() override;
};
