// LevelScreenBuilder.h -- the level screen's canvas: the top bar, the clock effects, the win and fail panels
// with their offers, the notices and the first-level hints, every object named as the UIManager field that
// references it declares, and the controls the scene binds (skip, restart, the offers' own buttons).
#pragma once

#include <cstddef>

#include "level/LevelFile.h"

class GameObject;
class Transform;
class UIManager;

// What the rest of the level scene needs from the screen; the other components find their objects by the
// names they declare (the move counter's "movesText", the tutorial's hands).
struct LevelScreen {
    UIManager* ui = nullptr;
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
    void BuildTopBar(UIManager& ui) const;
    void BuildHardProgress(UIManager& ui) const;
    void BuildEffects(UIManager& ui) const;
    void BuildWinPanel(UIManager& ui) const;
    void BuildFailPanel(UIManager& ui) const;
    void BuildRetryChoices(GameObject& card) const;
    void BuildNotices(UIManager& ui) const;
    void BuildNoAdsOffer(UIManager& ui) const;
    void BuildBoosterRow(UIManager& ui) const;
    void BuildBooster(Transform& row, size_t index, const char* icon) const;
    void BuildBoosterTutorial(UIManager& ui) const;
    void BuildHints(LevelScreen& screen) const;

    const LevelFile& level_;
    int levelNumber_;
};
