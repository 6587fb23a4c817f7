// ChallengeButton.h -- one challenge difficulty's button on the challenge panel: starts the challenge (first
// play, a replay after a watched ad or for a heart) by saving the one-shot flags and loading its scene.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Text;

class ChallengeButton : public Component {
public:
    static constexpr const char* kScenePrefix = "ChallengeLevel";

    // Starts the challenge (the unlocked view's button).
    void Play();
    // Asks for a rewarded ad; a watched one replays the challenge (the failed view's ad button).
    void RewardPlayAgain();
    // Starts the challenge again after a watched ad.
    void PlayAgain();
    // Spends a heart and starts the challenge; with no hearts left opens the challenge heart panel.
    void PlayAgainWithHeart();
    // Loads the scene "ChallengeLevel<levelID>".
    static void LoadChallengeScene(int levelID);
    static std::string SceneName(int levelID);

    int buttonNumber = 0;  // 1-based challenge number
    Text* reachText = nullptr;
    Text* rewardText = nullptr;
    Text* rewardTextFail = nullptr;
    std::vector<Text*> levelID;  // one label per state view

    void VisitReferences(SceneRefVisitor& v) override;

private:
    // "ChallengeHard" = 1 when the hard list is selected; otherwise the key keeps the level screen's 0.
    void SaveDifficulty();
    // "Challenge" = 1, "ChallengeButton" = this button, then the challenge scene.
    void SaveFlagsAndLoad();
};
