// BoosterManager.h -- the level's boosters: each button's lock, icon, price and free stock at start, the
// one tutorial a level may open (the first unlocked booster whose tutorial is not done), a use paid from the
// free stock or with coins, the purchase events, and the cooldown stepped once per fixed step. The freeze
// holds the level clock, the magnet swaps a free piece for a magnet, the ghost lets every tapped piece
// leave during its cooldown. One per level scene, published in `Instance`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boosters/Booster.h"
#include "boosters/BoosterIcons.h"
#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class BoosterUI;

class BoosterManager : public Component {
public:
    // Booster positions in the record and the row.
    static constexpr int kFreeze = 0, kMagnet = 1, kGhost = 2;
    // A cooldown indicator above this fill still counts as running.
    static constexpr float kFillAtRest = 0.005f;

    static inline Published<BoosterManager> Instance;

    // The click of booster button `index`: ends the open tutorial when it is that booster's, then uses it.
    void MainFunctionForBooster(int index);
    // One use of the freeze, magnet and ghost booster.
    void FreezeTime(int index);
    void SpawnMagnet(int index);
    void SpawnGhost(int index);
    // Whether the level's coins cover booster `index`'s price.
    bool ControlMoney(int index) const;
    // Takes booster `index`'s price from the level's coins.
    void ReduceMoney(int index);
    // The purchase events of a use that left the free stock at 0 or below; the coin transaction only for a
    // use paid with coins.
    void EventBoosterPurchase(int index);
    // The cooldown of booster `index`, stepped once per fixed step; CoolDownControl starts it here.
    Routine ReduceCooldownTime(int index);
    void CoolDownControl(int index);
    // The freeze length: the freeze booster's cooldown (0, with one error line, when the record lacks it).
    float GetFreezeTime() const;
    bool HasTutorial() const { return hasTuto; }
    // Every button's free stock from the saved counts (after purchased boosters were added).
    void UpdateBoosterCount();
    // Booster `index` is in its cooldown (the ghost: active); false for an index the level does not have.
    bool IsWorking(int index) const;
    bool GhostRunning() const { return IsWorking(kGhost); }

    // ---- Scene references ----
    std::shared_ptr<Booster> booster;          // the shared settings record
    std::vector<BoosterIcons> boosterSprite;   // one icon set per level mode
    std::vector<std::string> tutorialSprites;  // one tutorial picture per booster

    // ---- State ----
    std::vector<BoosterUI*> boosterUIs;  // the level screen's booster buttons, taken at start
    std::vector<float> tempCoolDown;     // cooldown seconds left per booster
    std::vector<bool> isWorking;         // per booster: in its cooldown
    int currentLevel = 1;
    bool hasTuto = false;
    int tutoID = -1;
    bool isActiveMagnet = false;  // read by the camera; nothing in the game sets it

    void Awake() override;
    void Start() override;

private:
    // Start-up of booster `i` with the icon set of the level's mode (null when the mode has none).
    void SetUpBooster(int i, const BoosterIcons* icons);
    void OpenTutorial(int i);
    void EndTutorial();
    // Steps 1 to 3 of a use: refused while working, paid from the stock or with coins, clock started.
    // False when the use stops there.
    bool BeginUse(int index);
    // The events, the working flag and the cooldown after the effect.
    void FinishUse(int index);
    const Booster::BoosterData* Data(int index) const;
    BoosterUI* UI(int index) const;
    int SavedCount(int index) const;

    bool lastUsePaid_ = false;  // the use begun last was paid with coins, not from the free stock
};
