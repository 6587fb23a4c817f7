// ChallengeManager.cpp -- unlocking, the challenge buttons, the hard countdown, results and the settings
// copy.
#include "progression/ChallengeManager.h"

#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "level/LevelManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "progression/ChallengeButton.h"
#include "screens/ListEntry.h"
#include "screens/UIManager.h"

namespace {

// Indices into a challenge's reward, reachLevel and moveCount lists: the normal value first, the
// hard one second.
constexpr int kNormal = 0, kHard = 1;
// One view for each ChallengeManager::State value, 0 to 3; a new state needs both a view in the
// template and a higher count here.
constexpr int kViews = 4;

void Write(Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

// The state is used directly as the child index. The template hands over its views hidden, so
// turning one on is enough and nothing has to be turned off.
void ShowView(ChallengeButton& button, int state) {
    Transform& root = button.transform();
    // The state comes from the store and may be any number. The negative test has to come before
    // the cast, which would turn -1 into a huge index.
    if (state < 0 || state >= kViews || static_cast<size_t>(state) >= root.childCount()) {
        Log::Error(fmt::format("Challenge button {} has no view for state {}; view left hidden",
                               button.buttonNumber, state));
        return;
    }
    root.GetChild(static_cast<size_t>(state))->gameObject()->SetActive(true);
}

}  // namespace

// ---- Lifecycle -----------------------------------------------------------------------------------------

void ChallengeManager::Awake() {
    instance = this;
    // Read once per scene: Update tests this copy, so a later change of the saved key does not
    // start or stop the countdown here.
    challange = SavedKeys::Challenge.Get();
}

// Unlocking comes first because AddButton reads the saved states; built earlier, a button would
// still show the locked view for a threshold the player has just reached.
void ChallengeManager::Start() {
    UnlockReached();
    BuildButtons();
    StartCountdown();
}

// Only a locked state is raised, so running this at every start never turns a failed or completed
// challenge back into an unlocked one. With reachLevel {14, 20} and the player at level 15, normal
// is unlocked and hard stays locked.
void ChallengeManager::UnlockReached() {
    const int level = SavedKeys::LEVEL.Get();
    for (const ChallengeData& c : challengeLevels) {
        const int* hardReach = ListEntry(c.reachLevel, kHard, "a challenge's reachLevel");
        const int* normalReach = ListEntry(c.reachLevel, kNormal, "a challenge's reachLevel");
        if (hardReach && StateOf(c, true) == kLocked && level >= *hardReach) SaveState(c, true, kUnlocked);
        if (normalReach && StateOf(c, false) == kLocked && level >= *normalReach)
            SaveState(c, false, kUnlocked);
    }
}

void ChallengeManager::BuildButtons() {
    // A scene without the panel (a challenge scene) keeps only the definitions.
    if (!button || !normalView || !hardView) return;
    for (size_t j = 0; j < challengeLevels.size(); ++j) {
        AddButton(j, true);
        AddButton(j, false);
    }
}

void ChallengeManager::AddButton(size_t index, bool hard) {
    const ChallengeData& c = challengeLevels[index];
    ChallengeButton* made = button(hard ? *hardView : *normalView);
    if (!made) return;
    // Numbers are 1-based, as RecordResult and RewardOf expect them. Set before ShowView, whose
    // error line names the button by it.
    made->buttonNumber = static_cast<int>(index) + 1;
    const int state = StateOf(c, hard);
    ShowView(*made, state);
    for (Text* label : made->levelID) Write(label, std::to_string(c.levelID));
    const int d = hard ? kHard : kNormal;
    const int* reward = ListEntry(c.reward, d, "a challenge's reward");
    const int* reach = ListEntry(c.reachLevel, d, "a challenge's reachLevel");
    // Each label belongs to one state's view, so only the text of the view just shown is written;
    // a completed challenge needs neither reward nor level. A list too short for the difficulty
    // leaves its label as the template made it.
    if (state == kUnlocked && reward) Write(made->rewardText, std::to_string(*reward));
    if (state == kFailed && reward) Write(made->rewardTextFail, std::to_string(*reward));
    // The unlocking level reads as a level, as the locked boosters' do: "Lv. 14", not a bare number.
    if (state == kLocked && reach) Write(made->reachText, "Lv. " + std::to_string(*reach));
    buttons.push_back(made);
}

void ChallengeManager::StartCountdown() {
    if (!SavedKeys::ChallengeButton.Has()) return;
    const int n = SavedKeys::ChallengeButton.Get();
    // The saved number is 1-based: 3 reads element 2. The time is copied, so a CopySettings made
    // after this changes challengeTime but not the countdown already running.
    if (const ChallengeData* c = ListEntry(challengeLevels, n - 1, "the challenge list"))
        currentTimer = c->challengeTime;
}

// ---- The hard challenge's countdown --------------------------------------------------------------------

void ChallengeManager::Update() {
    UIManager* ui = UIManager::instance;
    // The countdown needs a challenge scene and a level screen in hard mode; otherwise
    // currentTimer stands still.
    if (challange != 1 || !ui || !ui->challengeHard) return;
    LevelManager* level = LevelManager::Instance;
    // Time spent on an ad is not taken from the player.
    if (level && level->onAd) return;
    currentTimer -= Time::deltaTime();
    // The timer is not clamped at 0 and no end flag is kept here, so the call below repeats each
    // frame for as long as the checks above still pass.
    if (currentTimer > 0.0f)
        ui->DisplayTime(currentTimer);
    else if (level)
        level->InvokeMethodTimer();  // stops the countdown while pieces remain; the level plays on
}

// ---- Tabs and the developer unlock ---------------------------------------------------------------------

void ChallengeManager::SelectList(int value) {
    // The tabs are the level screen's; a panel without one keeps the same selection itself.
    if (UIManager::instance)
        UIManager::instance->ChangeTextColor(value);
    else
        UIManager::SelectTab(value, isHard, normalText, hardText);
    // Despite its name, isHard is true while the normal list is selected. It is read after the
    // selection above has been made, so the views and tabs follow the new value.
    const bool normalShown = UIManager::instance ? UIManager::instance->isHard : isHard;
    if (normalView) normalView->gameObject()->SetActive(normalShown);
    if (hardView) hardView->gameObject()->SetActive(!normalShown);
    if (normalTab) normalTab->SetSprite(normalShown ? kTabSelected : kTabUnselected);
    if (hardTab) hardTab->SetSprite(normalShown ? kTabUnselected : kTabSelected);
}

// The level screen's flag wins over the panel's own, matching where SelectList stores the choice.
// With neither present the answer is false, the normal difficulty.
bool ChallengeManager::HardListSelected() {
    if (UIManager::instance) return !UIManager::instance->isHard;
    return instance && !instance->isHard;
}

// Unlike UnlockReached, this overwrites every state, so failed and completed results are lost as
// well.
void ChallengeManager::UnlockChallenge() {
    for (const ChallengeData& c : challengeLevels) {
        SaveState(c, true, kUnlocked);
        SaveState(c, false, kUnlocked);
    }
    SavedKeys::HardLock.Set(3);
    if (UIManager::instance && UIManager::instance->hardSliderPanel)
        UIManager::instance->hardSliderPanel->SetActive(false);
    for (ChallengeButton* made : buttons)
        if (made && made->transform().childCount() > kUnlocked)
            made->transform().GetChild(kUnlocked)->gameObject()->SetActive(true);
}

// ---- States and results --------------------------------------------------------------------------------

int ChallengeManager::StateOf(const ChallengeData& c, bool hard) {
    return SavedKeys::ChallengeState(hard ? c.buttonHardID : c.buttonNormalID).Get();
}

void ChallengeManager::SaveState(const ChallengeData& c, bool hard, int state) {
    SavedKeys::ChallengeState(hard ? c.buttonHardID : c.buttonNormalID).Set(state);
}

void ChallengeManager::RecordResult(int n, bool hard, int state) {
    if (!instance) return;
    // Challenge 1 is element 0, so an n of 0 becomes index -1 and is refused by the lookup.
    if (const ChallengeData* c = ListEntry(instance->challengeLevels, n - 1, "the challenge list"))
        SaveState(*c, hard, state);
}

int ChallengeManager::RewardOf(int n, bool hard) {
    if (!instance) return 0;
    const ChallengeData* c = ListEntry(instance->challengeLevels, n - 1, "the challenge list");
    // The reward is looked up only when the challenge was found, so a wrong n logs one line and
    // not two.
    const int* reward = c ? ListEntry(c->reward, hard ? kHard : kNormal, "a challenge's reward") : nullptr;
    return reward ? *reward : 0;
}

// Challenge 3 (i = 2) takes its normal values from entry 2 and its hard ones from entry 13. The
// list must not exceed kHardOffset challenges: a twelfth would read entry 11, the hard entry of
// challenge 1, as its normal one.
void ChallengeManager::CopySettings(const ChallengeLevelData& settings,
                                    std::vector<ChallengeData>& challenges, bool withMoveCounts) {
    const auto& entries = settings.challengeDatas;
    for (size_t i = 0; i < challenges.size(); ++i) {
        const size_t hardEntry = i + ChallengeLevelData::kHardOffset;
        ChallengeData& c = challenges[i];
        // Everything is checked before the first write, so a challenge is either updated whole or
        // left alone. The normal entry lies below the hard one and needs no test of its own. With
        // 12 entries challenge 1 is updated, while challenge 2 would need entry 12 and keeps its
        // values.
        if (hardEntry >= entries.size() || c.reward.size() < 2 ||
            (withMoveCounts && c.moveCount.size() < 2)) {
            Log::Error(
                fmt::format("Challenge {} has no settings entries {} and {} (the record holds {}) or short "
                            "lists; its values kept",
                            i + 1, i, hardEntry, entries.size()));
            continue;
        }
        c.reward[kNormal] = entries[i].Reward;
        c.reward[kHard] = entries[hardEntry].Reward;
        // A challenge has a single time, used by the hard countdown, so the normal entry's Time is
        // ignored.
        c.challengeTime = entries[hardEntry].Time;
        if (!withMoveCounts) continue;
        c.moveCount[kNormal] = entries[i].MoveCount;
        c.moveCount[kHard] = entries[hardEntry].MoveCount;
    }
}

// The panel's objects. The manager alone (challenge scenes, for the countdown and the results) has no button
// template and no panel. The heart panel is named apart from the heart keeper's own "heartPanel".
void ChallengeManager::VisitReferences(SceneRefVisitor& v) {
    // The template decides whether the panel is expected, so it must be set before the references
    // are visited; otherwise missing panel objects would pass as optional.
    const bool alone = !button;
    v.Ref("normalView", normalView, {.optional = alone});
    v.Ref("hardView", hardView, {.optional = alone});
    v.Ref("heartPanel", heartPanel, {.path = "challengeHeartPanel", .optional = alone});
    v.Ref("normalText", normalText, {.optional = alone});
    v.Ref("hardText", hardText, {.optional = alone});
    v.Ref("normalTab", normalTab, {.optional = alone});
    v.Ref("hardTab", hardTab, {.optional = alone});
}
