// ChallengeButton.cpp -- starting a challenge: the one-shot flags the challenge scene reads, then its scene.
#include "progression/ChallengeButton.h"

#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "economy/AdManager.h"
#include "economy/OrvelEvent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "progression/ChallengeManager.h"
#include "progression/HeartSystem.h"

void ChallengeButton::Play() {
    SaveDifficulty();
    SaveFlagsAndLoad();
}

void ChallengeButton::PlayAgain() {
    SaveDifficulty();
    SaveFlagsAndLoad();
}

void ChallengeButton::RewardPlayAgain() {
    if (AdManager* ads = AdManager::instance)
        ads->Event(BindWeak(this, [this] { PlayAgain(); }), "ChallengeLevelPlayAgain", buttonNumber,
                   AdRewardCategory::Booster, AdRewardSource::SpecialLevel);
    if (OrvelEvent::Instance) OrvelEvent::Instance->EventLevel("ChallengeLevelPlayAgain", buttonNumber);
}

// Without a heart keeper a replay for a heart does nothing.
void ChallengeButton::PlayAgainWithHeart() {
    HeartSystem* hearts = HeartSystem::instance;
    if (!hearts) return;
    if (hearts->healthCount <= 0) {
        if (ChallengeManager::instance && ChallengeManager::instance->heartPanel)
            ChallengeManager::instance->heartPanel->SetActive(true);
        return;
    }
    SaveDifficulty();
    hearts->SetHeartCount();
    SaveFlagsAndLoad();
}

void ChallengeButton::SaveDifficulty() {
    if (ChallengeManager::HardListSelected()) SavedKeys::ChallengeHard.Set(1);
}

void ChallengeButton::SaveFlagsAndLoad() {
    SavedKeys::Challenge.Set(1);
    SavedKeys::ChallengeButton.Set(buttonNumber);
    LoadChallengeScene(buttonNumber);
}

std::string ChallengeButton::SceneName(int levelID) {
    return fmt::format("{}{}", kScenePrefix, levelID);
}

void ChallengeButton::LoadChallengeScene(int levelID) {
    SceneManager::LoadScene(SceneName(levelID));
}
