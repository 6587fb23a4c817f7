// ChallengePanelBuilder.h -- the challenge definitions an editor would hold (numbers, state keys, unlock
// levels) and the challenge panel of the level screen: its open button, the normal and hard tabs and lists,
// the button template with its four state views, the heart panel, and the challenge manager that fills them.
// Regular level scenes hold the panel; challenge scenes get the manager alone, for the countdown and results.
#pragma once

#include <string>
#include <vector>

#include "progression/ChallengeData.h"
#include "progression/ChallengeLevelData.h"

class ChallengeButton;
class ChallengeManager;
class Transform;

class ChallengePanelBuilder {
public:
    static constexpr int kChallenges = 11;
    // Over the level screen, under the heart keeper's panel (HeartPanelBuilder::kSortingOrder), which the
    // challenge heart panel leads to.
    static constexpr int kSortingOrder = 9;

    explicit ChallengePanelBuilder(const ChallengeLevelData& settings) : settings_(settings) {}

    // The eleven definitions, with the rewards, move counts and hard times of the settings record.
    std::vector<ChallengeData> Challenges() const;
    // The panel on its own canvas "ChallengePanel", over the level screen; returns its manager.
    ChallengeManager* BuildPanel() const;
    // The manager alone (no buttons), for a level or challenge scene; create it after the level screen so
    // that the screen's settings copy reaches the countdown first.
    ChallengeManager* BuildManager() const;

    // The button template: a button "challenge<k>" under `parent` with the views "locked", "open", "failed"
    // and "done" (children 0 to 3, hidden), their labels and their bindings.
    static ChallengeButton* MakeButton(Transform& parent);
    // "Challenge_<n>_Normal" / "Challenge_<n>_Hard": a difficulty's state key.
    static std::string StateKey(int n, bool hard);
    // The level number at which challenge `n`'s difficulty unlocks.
    static int ReachLevel(int n, bool hard);

private:
    const ChallengeLevelData& settings_;
};
