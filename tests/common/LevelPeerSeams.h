// LevelPeerSeams.h -- link seams for the classes the level-play components call whose sources are built on
// other branches (the level screen, the turning, the camera gate, the hints, the analytics funnel). Every
// call into them is guarded by their published instance, which stays null in the programs that include this,
// so a seam that runs is a fault: LEVEL_SEAM_REACHED(what) reports it the including program's way. The
// definitions are weak: once the real sources are linked into the game library they take over.
// The lifecycle seams are there for the sanitizer build: its type checks on `instance->field` need each
// class's type information, which the compiler emits where the class's first virtual function is defined.
// Include in exactly one source file of a program, after defining LEVEL_SEAM_REACHED.
#pragma once

#include <string>

#include "economy/OrvelEvent.h"
#include "level/CameraMovement.h"
#include "level/ObjectRotate.h"
#include "level/Tutorial.h"
#include "screens/UIManager.h"

#ifndef LEVEL_SEAM_REACHED
#error "define LEVEL_SEAM_REACHED(what) before including LevelPeerSeams.h"
#endif

#define LEVEL_SEAM __attribute__((weak))

LEVEL_SEAM void UIManager::UpdateMoney(float) {
    LEVEL_SEAM_REACHED("UIManager::UpdateMoney without a level screen");
}
LEVEL_SEAM void UIManager::UpdateGainText(float) {
    LEVEL_SEAM_REACHED("UIManager::UpdateGainText without a level screen");
}
LEVEL_SEAM Routine UIManager::TogglePanel(bool, int) {
    LEVEL_SEAM_REACHED("UIManager::TogglePanel without a level screen");
    return {};
}
LEVEL_SEAM Routine UIManager::SetSpecialPack2() {
    LEVEL_SEAM_REACHED("UIManager::SetSpecialPack2 without a level screen");
    return {};
}
LEVEL_SEAM bool ObjectRotate::SwipeOn() const {
    LEVEL_SEAM_REACHED("ObjectRotate::SwipeOn without a rotation manager");
    return false;
}
LEVEL_SEAM void Tutorial::SetTutorialPref(int, GameObject*) {
    LEVEL_SEAM_REACHED("Tutorial::SetTutorialPref without a tutorial");
}
LEVEL_SEAM void OrvelEvent::TransactionEvent(int, const std::string&) {
    LEVEL_SEAM_REACHED("OrvelEvent::TransactionEvent without an event funnel");
}

// Lifecycle: the engine never meets one of these classes in the programs that include this.
#define LEVEL_SEAM_LIFECYCLE(Class, Step) \
    LEVEL_SEAM void Class::Step() { LEVEL_SEAM_REACHED(#Class "::" #Step " of a component that is not here"); }
LEVEL_SEAM_LIFECYCLE(UIManager, Awake)
LEVEL_SEAM_LIFECYCLE(UIManager, Start)
LEVEL_SEAM_LIFECYCLE(UIManager, Update)
LEVEL_SEAM_LIFECYCLE(UIManager, OnDestroy)
LEVEL_SEAM_LIFECYCLE(ObjectRotate, Awake)
LEVEL_SEAM_LIFECYCLE(ObjectRotate, Start)
LEVEL_SEAM_LIFECYCLE(ObjectRotate, Update)
LEVEL_SEAM_LIFECYCLE(ObjectRotate, OnDestroy)
LEVEL_SEAM_LIFECYCLE(CameraMovement, Awake)
LEVEL_SEAM_LIFECYCLE(CameraMovement, Start)
LEVEL_SEAM_LIFECYCLE(CameraMovement, Update)
LEVEL_SEAM_LIFECYCLE(CameraMovement, OnDestroy)
LEVEL_SEAM_LIFECYCLE(Tutorial, Awake)
LEVEL_SEAM_LIFECYCLE(Tutorial, Start)
LEVEL_SEAM_LIFECYCLE(Tutorial, OnDestroy)
LEVEL_SEAM_LIFECYCLE(OrvelEvent, Awake)
LEVEL_SEAM_LIFECYCLE(OrvelEvent, OnDestroy)

#undef LEVEL_SEAM_LIFECYCLE
#undef LEVEL_SEAM
