// LevelPeerSeams.h -- link seams for the classes the level-play components call whose sources are built on
// other branches (the level screen, the cluster turning, the first-level hints, the analytics funnel). Every
// call into them is guarded by their published instance, which stays null in the programs that include this,
// so a seam that runs is a fault: LEVEL_SEAM_REACHED(what) reports it the including program's way. The
// definitions are weak: once the real sources are linked into the game library they take over.
// Include in exactly one source file of a program, after defining LEVEL_SEAM_REACHED.
#pragma once

#include <string>

#include "economy/OrvelEvent.h"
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

#undef LEVEL_SEAM
