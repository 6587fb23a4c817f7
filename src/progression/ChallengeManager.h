// ChallengeManager.h -- the challenge levels of one scene: unlocks each difficulty when the player's level
// reaches its threshold, builds one button per challenge and difficulty (hard, then normal) showing its saved
// state, runs the hard challenge's countdown, and records a challenge's result under its state key.
// Published in `instance`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"
#include "progression/ChallengeData.h"
#include "progression/ChallengeLevelData.h"

class ChallengeButton;
class GameObject;
class Image;
class Text;
class Transform;

class ChallengeManager : public Component {
public:
    static inline Published<ChallengeManager> instance;

    // A challenge difficulty's saved state, the index of the button view that shows it.
    enum State { kLocked = 0, kUnlocked = 1, kFailed = 2, kCompleted = 3 };
    // The button template: makes one button with its four state views (children 0 to 3, hidden) under
    // `parent`. There is no object copying in the engine, so the scene supplies the template as a maker.
    using ButtonTemplate = std::function<ChallengeButton*(Transform& parent)>;

    // Every challenge's two states become 1, "HardLock" 3, the level screen's hard-view lock is hidden and
    // each created button shows its unlocked view (developer panel).
    void UnlockChallenge();
    // The panel's tabs: 1 selects the normal list, 0 the hard list. Through the level screen's
    // ChangeTextColor where one exists; elsewhere this panel keeps the selection itself. The selected
    // tab wears kTabSelected, the other kTabUnselected.
    void SelectList(int value);
    static constexpr const char* kTabSelected = "challenge_tab";
    static constexpr const char* kTabUnselected = "challenge_tab_off";
    // True while the hard list is selected: a start made now plays the hard difficulty.
    static bool HardListSelected();

    // The saved state of challenge `c` in difficulty `hard` (0 when absent).
    static int StateOf(const ChallengeData& c, bool hard);
    static void SaveState(const ChallengeData& c, bool hard, int state);
    // Saves `state` for 1-based challenge `n` of the published manager; an `n` outside the list logs one line
    // and saves nothing. Without a manager nothing happens.
    static void RecordResult(int n, bool hard, int state);
    // The reward the button of 1-based challenge `n` shows in difficulty `hard`: what completing it earns.
    // An `n` or a reward list the published manager lacks logs one line and earns 0; no manager, 0.
    static int RewardOf(int n, bool hard);
    // Copies rewards, the hard countdown and (when `withMoveCounts`) move counts from `settings` into
    // `challenges`: challenge i reads entries i and i + 11. A challenge whose entries or lists are missing
    // logs one line and keeps its values.
    static void CopySettings(const ChallengeLevelData& settings, std::vector<ChallengeData>& challenges,
                             bool withMoveCounts);

    std::vector<ChallengeData> challengeLevels;  // one per challenge, in button order
    ButtonTemplate button;
    std::vector<ChallengeButton*> buttons;  // hard 1, normal 1, hard 2, normal 2, ...
    Transform* normalView = nullptr;
    Transform* hardView = nullptr;
    float currentTimer = 0.0f;  // seconds left of the hard challenge
    int challange = 0;          // 1 while a challenge scene is played
    GameObject* heartPanel = nullptr;
    // The challenge settings record of this scene; the level screen lays the remote text over it.
    ChallengeLevelData challengeLevelData;
    // The tab selection where no level screen keeps it (the map): true while the normal list is selected.
    bool isHard = true;
    Text* normalText = nullptr;
    Text* hardText = nullptr;
    Image* normalTab = nullptr;
    Image* hardTab = nullptr;

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    void UnlockReached();
    void BuildButtons();
    void AddButton(size_t index, bool hard);
    void StartCountdown();
};
