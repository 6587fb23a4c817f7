// Load.cpp -- picking the first scene of a run.
#include "screens/Load.h"

#include "data/SavedKeys.h"
#include "platform/engine/SceneManager.h"

void Load::Start() {
    SavedKeys::noadsDaily_showed.Set(0);  // the daily no-ads offer may show again in this run
    if (SavedKeys::LevelIndex.Has()) {
        SceneManager::LoadScene(kMapIndex);
        return;
    }
    SavedKeys::LevelIndex.Set(kFirstLevelIndex);
    SceneManager::LoadScene(kFirstLevelIndex);
}
