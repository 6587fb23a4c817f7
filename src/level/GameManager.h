// GameManager.h -- the level's coin balance and the end of a won level: it credits the level's coin gain
// (by level mode, or a challenge's reward) when the player leaves the win panel and starts the win panel
// when the last piece leaves.
// Developer keys: K wins the level, M adds 100000 coins (developer builds or the developer setting only).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class GameObject;

class GameManager : public Component {
public:
    enum class State { pause = 0, play = 1 };

    // The level's game manager, published in Awake.
    static inline Published<GameManager> instance;

    // The coin gain of a won level in `levelMode` (0 normal 46, 1 hard 112, 2 very hard 135, other 0).
    static int BaseGain(int levelMode);

    // Ends the level as won: stops the clock, shows the gain, opens the win panel, reports the winnings.
    void CheckEndGame();
    // What winning this level earns: the reward its button shows in a challenge, else the base gain of the
    // saved level mode.
    static int WinGain();
    // Credits `multiplier` times WinGain().
    void SetGain(int multiplier);
    // Adds `gain` (negative takes coins; the caller checks the balance), saves and shows it.
    void SetMoney(float gain);
    float GetMoney() const { return money; }
    void SetState(State tg) { gameState = tg; }
    bool CanPlay() const { return gameState == State::play; }

    GameObject* confettiFX = nullptr;  // shown by the win sequence
    State gameState = State::pause;
    float money = 0.0f;  // mirrors the saved "Player_Money"
    int currentLvl = 1;  // the saved "LEVEL" as read at creation

    void Awake() override;
    void VisitReferences(SceneRefVisitor& v) override;
    void Start() override;
    void Update() override;

    // How many times the win sequence was started in this scene (the last piece and the level-skip control
    // both start it; every decrement at or below zero starts it again).
    int endGameCalls() const { return endGameCalls_; }

private:
    int endGameCalls_ = 0;
};
