// CameraMovement.cpp -- the level camera's play gate: open at start and again at every release of the
// pointer, except while a magnet is being placed.
#include "level/CameraMovement.h"

#include "platform/engine/Input.h"

void CameraMovement::Awake() {
    instance = this;
}

void CameraMovement::Start() {
    canMove = true;
}

void CameraMovement::Update() {
    // boosters: also require !BoosterManager::instance->isActiveMagnet here once the booster manager exists.
    if (Input::GetMouseButtonUp(0)) canMove = true;
}
