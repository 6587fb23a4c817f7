// ChallengeButton.cpp -- starting a challenge: the one-shot flags the challenge scene reads, then its scene.
#include "progression/ChallengeButton.h"

#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "economy/AdManager.h"
#include "economy/OrvelEvent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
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

// A button is made from one template many times over: its labels are found under the button itself, in its
// four state views.
void ChallengeButton::VisitReferences(SceneRefVisitor& v) {
    constexpr RefOptions kOwn{.underOwner = true};
    v.Ref("reachText", reachText, {.path = "locked/reachText", .underOwner = true});
    v.Ref("rewardText", rewardText, {.path = "open/rewardText", .underOwner = true});
    v.Ref("rewardTextFail", rewardTextFail, {.path = "failed/rewardTextFail", .underOwner = true});
    v.List("levelID", levelID, {"locked/levelID", "open/levelID", "failed/levelID", "done/levelID"}, kOwn);
}
