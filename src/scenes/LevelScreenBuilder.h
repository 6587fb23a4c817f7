// LevelScreenBuilder.h -- the level screen's canvas: the top bar, the clock effects, the win and fail panels
// with their offers, the notices and the first-level hints, every object named after the UIManager field that
// references it, and the controls the scene binds (skip, restart, the offers' own buttons).
#pragma once

#include "level/LevelFile.h"

class BoosterUI;
class GameObject;
class Text;
class Transform;
class UIManager;

// What the rest of the level scene needs from the screen.
struct LevelScreen {
    UIManager* ui = nullptr;
    Text* movesLabel = nullptr;  // the move counter's label
    GameObject* handDragAndDrop = nullptr;
    GameObject* handTap = nullptr;
    GameObject* rotateHint = nullptr;  // null on levels that cannot turn
};

class LevelScreenBuilder {
public:
    static constexpr int kBoosters = 3;  // the booster row: freeze, magnet, ghost

    // `levelNumber` is the level's place in the sequence (1 for the first level scene).
    LevelScreenBuilder(const LevelFile& level, int levelNumber) : level_(level), levelNumber_(levelNumber) {}
    LevelScreen Build() const;

private:
    void BuildBackground(UIManager& ui) const;
    void BuildTopBar(UIManager& ui, LevelScreen& screen) const;
    void BuildEffects(UIManager& ui) const;
    void BuildWinPanel(UIManager& ui) const;
    void BuildFailPanel(UIManager& ui) const;
    void BuildTimeOffer(UIManager& ui, GameObject& variant) const;
    void BuildMoveOffer(UIManager& ui, GameObject& variant) const;
    void BuildRetryChoices(UIManager& ui, GameObject& card) const;
    void BuildNotices(UIManager& ui) const;
    void BuildNoAdsOffer(UIManager& ui) const;
    void BuildBoosterRow(UIManager& ui) const;
    BoosterUI* BuildBooster(Transform& row, int index, const char* icon) const;
    void BuildBoosterTutorial(UIManager& ui) const;
    void BuildHints(LevelScreen& screen) const;

    const LevelFile& level_;
    int levelNumber_;
};
