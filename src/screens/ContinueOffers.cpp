// ContinueOffers.cpp -- what the level screen gives during or after a level: extra time or moves on the fail
// panel (for coins, on a price ladder, or for a rewarded ad), the special-pack countdowns, the x2 reward of
// the win panel and the clock freeze.
#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "economy/AdManager.h"
#include "economy/InGameShop.h"
#include "economy/OrvelEvent.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "level/MoveControl.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"
#include "progression/ChallengeManager.h"
#include "screens/ScreenRefs.h"
#include "screens/UIManager.h"

using screen::ChallengeEvent;
using screen::Publisher;
using screen::Show;
using screen::Write;

namespace {

// Each paid continue costs 1000 more than the last; the counters stop at 4, so the fifth and every later
// purchase cost the same.
constexpr int kPriceStep = 1000;
constexpr int kTimeBasePrice = 900;
constexpr int kMoveBasePrice = 500;
constexpr int kMaxCounter = 4;
constexpr float kContinueSeconds = 20.0f;
constexpr int kContinueMoves = 20;

// The balance the player sees: the saved one, or the starting coins of a player who has never had a change
// saved (reading 0 there would refuse a purchase the screen shows as affordable).
float SavedBalance() {
    return SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney);
}

// Takes `price` from the saved balance when it covers it; false (nothing changed) when it does not.
bool Pay(int price) {
    const float balance = SavedBalance();
    if (balance < static_cast<float>(price)) return false;
    const float left = balance - static_cast<float>(price);
    if (GameManager::instance) GameManager::instance->money = left;
    SavedKeys::Player_Money.Set(left);
    return true;
}

void CapCounter(int& counter) {
    if (counter == kMaxCounter + 1) counter = kMaxCounter;
}

// Too few coins: the coin shop opens over the fail panel (and pauses play while it is open).
void OpenCoinShop() {
    if (InGameShop::Instance) InGameShop::Instance->OpenCoinPanel();
}

}  // namespace

void UIManager::KeepPlaying() {
    if (Pay(counter * kPriceStep + kTimeBasePrice)) {
        counter += 1;
        ContinueWithTime();
        UpdateMoney(SavedBalance());
    } else {
        OpenCoinShop();
    }
    CapCounter(counter);
}

void UIManager::KeepPlayingMove() {
    if (Pay(counter2 * kPriceStep + kMoveBasePrice)) {
        counter2 += 1;
        ContinueWithMoves();
        UpdateMoney(SavedBalance());
    } else {
        OpenCoinShop();
    }
    CapCounter(counter2);
}

void UIManager::ContinueWithTime() {
    timer += kContinueSeconds;
    Show(failPanel, false);
    isPlay = true;
}

void UIManager::ContinueWithMoves() {
    if (MoveControl::Instance) MoveControl::Instance->moveCount += kContinueMoves;
    Show(failPanel, false);
    isPlay = true;
    if (MoveControl::Instance) Write(MoveControl::Instance->moveCountText, std::to_string(kContinueMoves));
}

void UIManager::TimeButton() {
    RequestContinueAd("ExtraTime", &LevelManager::RewardTime);
}

void UIManager::MoveCountButton() {
    RequestContinueAd("ExtraMoveCount", &LevelManager::RewardMoveCount);
}

void UIManager::RequestContinueAd(const char* placement, void (LevelManager::*reward)()) {
    std::string name = placement;
    int level = currentLevel;
    AdRewardSource source = AdRewardSource::NormalLevel;
    if (challange == 1) {
        name += challengeHard ? "ChallengeHard" : "Challenge";
        level = SavedKeys::ChallengeButton.Get();
        source = AdRewardSource::SpecialLevel;
    }
    if (AdManager* ads = AdManager::instance) {
        // The reward belongs to this level's manager: it does nothing once the level has gone.
        LevelManager* levels = LevelManager::Instance;
        std::function<void()> payOut;
        if (levels) payOut = BindWeak(levels, [levels, reward] { (levels->*reward)(); });
        ads->Event(std::move(payOut), name, level, AdRewardCategory::Booster, source);
    }
    if (OrvelEvent::Instance) OrvelEvent::Instance->EventLevel(name, level);
}

void UIManager::NoThanksMoveCount() {
    if (challange != 1) {
        LevelFailedReport("Level");
        ResetLevel();
        return;
    }
    const int n = SavedKeys::ChallengeButton.Get();
    ChallengeManager::RecordResult(n, challengeHard, ChallengeManager::kFailed);
    if (AnalyticsService* publisher = Publisher())
        publisher->Event(ChallengeEvent(challengeHard, n, "fail"), n);
    SavedKeys::ChallengeHard.Set(0);
    SavedKeys::Challenge.Set(0);
    SceneManager::LoadScene(SavedKeys::LevelIndex.Get());
}

Routine UIManager::SetSpecialPack() {
    return SpecialPackCountdown(sliderSpecial, special);
}

Routine UIManager::SetSpecialPack2() {
    return SpecialPackCountdown(sliderSpecial2, special2);
}

Routine UIManager::SpecialPackCountdown(Image* barImage, GameObject* offerObject) {
    // May be hosted on another component (the move counter): hold the scene objects weakly.
    Ref<Image> bar(barImage);
    Ref<GameObject> offer(offerObject);
    float v = 100.0f;
    if (bar) bar->SetFillAmount(1.0f);
    while (v > 0.0f) {
        // Stepped by the fixed step, so the bar empties in 10 s of game time whatever the frame rate.
        v -= 10.0f * Time::fixedDeltaTime();
        if (bar) bar->SetFillAmount(v / 100.0f);
        co_await NextFixedStep();
    }
    if (offer) offer->SetActive(false);
}

void UIManager::RewardX2() {
    if (OrvelEvent::Instance) OrvelEvent::Instance->Event("X2Value_Clicked");
    if (AdManager* ads = AdManager::instance)
        ads->Event(BindWeak(this, [this] { NextLevel2(); }), "X2Value", currentLevel, AdRewardCategory::Level,
                   AdRewardSource::NormalLevel);
}

void UIManager::TimeFreeze() {
    isFreeze = true;
    if (freeze) Tweens::Fade(*freeze, 1.0f, 0.3f);
    if (freezeBG) Tweens::Fade(*freezeBG, 1.0f, 0.3f);
    if (timerTween) timerTween->Pause();
}
