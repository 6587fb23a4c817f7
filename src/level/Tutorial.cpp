// Tutorial.cpp -- which first-levels hand to show when the level starts, and the saved flag that retires the
// first-level piece tutorial for good.
#include "level/Tutorial.h"

#include <string>

#include "data/SavedKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneRefs.h"

namespace {
constexpr int kFirstLevelSceneIndex = 2;  // "LevelIndex" minus this is the level's place in the sequence
constexpr int kTutorialDoneValue = 3;
constexpr int kPieceTutorialLevel = 1;
constexpr int kTapHintLevel = 4;

void Show(GameObject* hand, const char* field) {
    if (!hand) {
        Log::Warning(std::string("Tutorial: no ") + field + " hint object set; nothing to show");
        return;
    }
    hand->SetActive(true);
}
}  // namespace

void Tutorial::SetTutorialPref(int tutorialNumber, GameObject* hand) {
    IntKey("Tutorial" + std::to_string(tutorialNumber), 0).Set(kTutorialDoneValue);
    if (hand) hand->SetActive(false);
}

void Tutorial::Awake() {
    Instance = this;
}

void Tutorial::Start() {
    currentLevel = SavedKeys::LevelIndex.Get() - kFirstLevelSceneIndex;
    if (!SavedKeys::Tutorial1.Has() && currentLevel == kPieceTutorialLevel)
        Show(handDragAndDrop, "handDragAndDrop");
    if (!SavedKeys::Tutorial2.Has() && currentLevel == kTapHintLevel) Show(handTap, "handTap");
}

void Tutorial::VisitReferences(SceneRefVisitor& v) {
    v.Ref("handDragAndDrop", handDragAndDrop);
    v.Ref("handTap", handTap);
}
