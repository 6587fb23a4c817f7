// PeerSeams.cpp -- link seams for the level-play and analytics classes whose sources are built on other
// branches. The level screen reaches them only through their published instances, which stay null in these
// tests, so a seam that runs is a fault: it fails the test. The lifecycle seams give the linker each class's
// type information, which the sanitizer build's member-access checks need. The definitions are weak, so once
// the real sources are linked into the game library they take over and these drop out.
#include <gtest/gtest.h>

#include "economy/OrvelEvent.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "level/TimeController.h"

#include "level/MoveControl.h"

#define HOOKLE_SEAM __attribute__((weak))
#define HOOKLE_LIFECYCLE_SEAM(Class, Step)                                    \
    HOOKLE_SEAM void Class::Step() {                                          \
        ADD_FAILURE() << #Class " was created in a test that cannot link it"; \
    }

HOOKLE_LIFECYCLE_SEAM(GameManager, Awake)
HOOKLE_LIFECYCLE_SEAM(GameManager, Start)
HOOKLE_LIFECYCLE_SEAM(GameManager, Update)
HOOKLE_LIFECYCLE_SEAM(GameManager, OnDestroy)
HOOKLE_LIFECYCLE_SEAM(LevelManager, Awake)
HOOKLE_LIFECYCLE_SEAM(LevelManager, Start)
HOOKLE_LIFECYCLE_SEAM(LevelManager, OnDestroy)
HOOKLE_LIFECYCLE_SEAM(TimeController, Awake)
HOOKLE_LIFECYCLE_SEAM(TimeController, OnDestroy)
HOOKLE_LIFECYCLE_SEAM(MoveControl, Awake)
HOOKLE_LIFECYCLE_SEAM(MoveControl, Start)
HOOKLE_LIFECYCLE_SEAM(MoveControl, OnDestroy)
HOOKLE_LIFECYCLE_SEAM(OrvelEvent, Awake)
HOOKLE_LIFECYCLE_SEAM(OrvelEvent, OnDestroy)

HOOKLE_SEAM void GameManager::SetGain(int) {
    ADD_FAILURE() << "GameManager::SetGain reached without a game manager";
}
HOOKLE_SEAM void GameManager::CheckEndGame() {
    ADD_FAILURE() << "GameManager::CheckEndGame reached without a game manager";
}
HOOKLE_SEAM void LevelManager::DeletePref() {
    ADD_FAILURE() << "LevelManager::DeletePref reached without a level manager";
}
HOOKLE_SEAM void TimeController::TimeSet() {
    ADD_FAILURE() << "TimeController::TimeSet reached without a time controller";
}
HOOKLE_SEAM void OrvelEvent::Event(const std::string&) {
    ADD_FAILURE() << "OrvelEvent::Event reached without an event funnel";
}
HOOKLE_SEAM void OrvelEvent::EventLevel(const std::string&, int) {
    ADD_FAILURE() << "OrvelEvent::EventLevel reached without an event funnel";
}
HOOKLE_SEAM void OrvelEvent::RateUs(int) {
    ADD_FAILURE() << "OrvelEvent::RateUs reached without an event funnel";
}
