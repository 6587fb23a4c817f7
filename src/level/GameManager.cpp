// GameManager.cpp -- the level's coin balance, the level gain by mode, the start of the win sequence and the
// developer keys.
#include "level/GameManager.h"

#include "data/SavedKeys.h"
#include "economy/OrvelEvent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneRefs.h"
#include "progression/ChallengeManager.h"
#include "screens/UIManager.h"

namespace {
constexpr float kDeveloperCoins = 100000.0f;
}

// Coins for a win outside a challenge; a mode other than 0, 1 or 2 earns nothing.
int GameManager::BaseGain(int levelMode) {
    switch (levelMode) {
        case 0:
            return 46;
        case 1:
            return 112;
        case 2:
            return 135;
        default:
            return 0;
    }
}

int GameManager::WinGain() {
    const UIManager* screen = UIManager::instance;
    // A challenge reward replaces the mode's gain rather than adding to it; with no screen the
    // mode's gain applies.
    if (screen && screen->challange == 1)
        return ChallengeManager::RewardOf(SavedKeys::ChallengeButton.Get(), screen->challengeHard);
    return BaseGain(SavedKeys::LevelMode.Get());
}

void GameManager::Awake() {
    instance = this;
    // Loaded here so that the balance is ready when Start shows it.
    money = SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney);
    currentLvl = SavedKeys::LEVEL.Get();
}

void GameManager::Start() {
    if (UIManager::instance) UIManager::instance->UpdateMoney(money);
}

void GameManager::Update() {
    if (!Application::developerMode()) return;
    if (Input::GetKeyDown("K")) CheckEndGame();
    if (Input::GetKeyDown("M")) SetMoney(kDeveloperCoins);
}

void GameManager::CheckEndGame() {
    ++endGameCalls_;
    UIManager* screen = UIManager::instance;
    if (screen) screen->isPlay = false;
    // Only shown here: the coins are credited by SetGain when the player leaves the win panel.
    const int gain = WinGain();
    if (screen) {
        screen->UpdateGainText(static_cast<float>(gain));
        StartCoroutine(screen->TogglePanel(true, 0));
    }
    // TransactionEvent takes earnings as a negative price and flips the sign: a gain of 112 goes
    // in as -112 and is reported as +112.
    if (OrvelEvent::Instance) OrvelEvent::Instance->TransactionEvent(-gain, "LevelEnd");
}

void GameManager::SetGain(int multiplier) {
    // The gain is worked out again, not kept from CheckEndGame, so the saved mode and the
    // challenge state must still be those of the finished level. In mode 0 a multiplier of 2 adds
    // 2 x 46 = 92 coins.
    money += static_cast<float>(multiplier * WinGain());
    SavedKeys::Player_Money.Set(money);
    if (UIManager::instance) UIManager::instance->UpdateMoney(money);
}

// Adds to the balance rather than replacing it, and a negative amount lowers it with no floor at
// zero. The sum is saved before the screen is touched, so it is kept even when there is no screen.
void GameManager::SetMoney(float gain) {
    money += gain;
    SavedKeys::Player_Money.Set(money);
    if (UIManager::instance) {
        UIManager::instance->UpdateGainText(gain);
        UIManager::instance->UpdateMoney(money);
    }
}

void GameManager::VisitReferences(SceneRefVisitor& v) {
    v.Ref("confettiFX", confettiFX);
}
