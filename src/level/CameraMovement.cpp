// CameraMovement.cpp -- the level camera's play gate: open at start and again at every release of the
// pointer, except while a magnet is being placed.
#include "level/CameraMovement.h"

#include "boosters/BoosterManager.h"
#include "platform/engine/Input.h"

void CameraMovement::Awake() {
    instance = this;
}

void CameraMovement::Start() {
    canMove = true;
}

void CameraMovement::Update() {
    const bool placingMagnet = BoosterManager::Instance && BoosterManager::Instance->isActiveMagnet;
    if (Input::GetMouseButtonUp(0) && !placingMagnet) canMove = true;
}
