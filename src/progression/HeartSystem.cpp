// HeartSystem.cpp -- the heart count and its refill countdown, the resume computation over the saved dates,
// unlimited periods, spending, the rewarded heart and the coin refill.
#include "progression/HeartSystem.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "data/RemoteSettings.h"
#include "data/SavedDate.h"
#include "data/SavedKeys.h"
#include "economy/AdManager.h"
#include "economy/InGameShop.h"
#include "economy/OrvelEvent.h"
#include "level/GameManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "progression/LevelMap.h"
#include "screens/UIManager.h"

namespace {

// A countdown part with at least two digits and its sign in front ("05", "120", "-01").
std::string TwoDigits(double value) {
    value += 0.0;  // no "-0"
    if (value < 0) return "-" + fmt::format("{:02.0f}", -value);
    return fmt::format("{:02.0f}", value);
}

// The price label: the first child of the refill button holds it.
Text* PriceLabel(Button* button) {
    if (!button) return nullptr;
    Transform& self = button->transform();
    if (self.childCount() == 0) return nullptr;
    return self.GetChild(0)->gameObject()->GetComponentInChildren<Text>(true);
}

}  // namespace

// ---- Lifecycle -----------------------------------------------------------------------------------------

void HeartSystem::Awake() {
    if (!instance) instance = this;
    LoadSettings();
}

void HeartSystem::LoadSettings() {
    liveSettings = LiveSettings{};
    const std::string& name = RemoteSettings::Live_Settings.name();
    LiveSettings remote = liveSettings;
    // The record's ranges keep the interval positive (the time away is divided by it), the maximum at
    // least one heart and the refill price not negative.
    if (!JsonRecord::ParseOver(remote, RemoteSettings::Live_Settings.Get(), name)) return;
    liveSettings = remote;
}

void HeartSystem::Start() {
    unlimitedHeart = SavedKeys::UnlimitedHeart.Get(0) == 1;
    if (!SavedKeys::Health_Count.Has()) {
        healthCount = liveSettings.maxLive;
        HealthUpdate();
        SaveCount();
    }
    CalculateTimeDiff();
    if (Text* price = PriceLabel(coinAddLive))
        price->SetText(fmt::format("{}", liveSettings.refillGold));
    else if (coinAddLive)
        Log::Warning("HeartSystem: the refill button has no price label under its first child");
}

void HeartSystem::Update() {
    if (unlimitedHeart) {
        unlimitedTimer -= Time::deltaTime();
        DisplayTime(unlimitedTimer);
        if (unlimitedTimer <= 0.0f) EndUnlimited();
        return;
    }
    if (healthCount >= liveSettings.maxLive) return;
    if (timer > 0.0f) {
        timer -= Time::deltaTime();
        DisplayTime(timer);
    }
    if (timer <= 0.0f) {
        healthCount += 1;
        timer = liveSettings.timer;
        SaveSnapshot();
        HealthUpdate();
    }
}

void HeartSystem::OnDestroy() {
    SavedKeys::Heart_Date.Set(SavedDate::NowText());
    SavedKeys::Heart_Timer.Set(timer);
}

void HeartSystem::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        if (SavedKeys::Heart_Timer.Has()) CalculateTimeDiff();
        return;
    }
    // Each pair is a snapshot: a remaining time and the moment it was taken.
    if (unlimitedHeart) {
        SavedKeys::UnlimitedHeart_Time.Set(SavedDate::NowText());
        SavedKeys::UnlimitedHeart_Timer.Set(unlimitedTimer);
    } else {
        SavedKeys::Heart_Date.Set(SavedDate::NowText());
        SavedKeys::Heart_Timer.Set(timer);
    }
}

// ---- The count and the countdown -----------------------------------------------------------------------

void HeartSystem::CalculateTimeDiff() {
    const int maxLive = liveSettings.maxLive;
    const double interval = liveSettings.timer;
    healthCount = SavedKeys::Health_Count.Get(maxLive);
    timer = SavedKeys::Heart_Timer.Get(0.0f);
    const double remaining = timer;
    if (healthCount < maxLive) {
        const double elapsed = SavedDate::SecondsSince(SavedKeys::Heart_Date);
        if (elapsed >= remaining) {
            // Whole intervals away count; the saved remaining time only decides whether any refill counts.
            const double part = std::fmod(elapsed, interval);
            const double gained = std::floor(elapsed / interval);
            if (healthCount + gained > maxLive) {
                healthCount = maxLive;
                timer = liveSettings.timer;
            } else {
                healthCount += static_cast<int>(gained);
                timer = static_cast<float>(interval - part);
            }
            // The absence is spent: the count and the countdown it produced are saved with the instant they
            // hold for, so that a later resume (a focus gained without one lost, a relaunch after a kill)
            // counts only the time after it.
            SaveSnapshot();
        } else {
            timer = static_cast<float>(remaining - elapsed);
        }
    }
    if (unlimitedHeart) {
        const double elapsed = SavedDate::SecondsSince(SavedKeys::UnlimitedHeart_Time);
        unlimitedTimer = static_cast<float>(SavedKeys::UnlimitedHeart_Timer.Get(0.0f) - elapsed);
        if (unlimitedTimer <= 0.0f) EndUnlimited();
    }
    HealthUpdate();
}

void HeartSystem::HealthUpdate() {
    WriteHealth(fmt::format("{}", healthCount));
    if (unlimitedIcon) unlimitedIcon->SetActive(unlimitedHeart);
    const bool full = healthCount == liveSettings.maxLive;
    if (fullText) fullText->SetActive(full && !unlimitedHeart);
    if (!full) {
        SetButtons(true);
        return;
    }
    SetButtons(false);
    // The map's heart button stays live when full: the panel it opens says the hearts are full.
    if (!unlimitedHeart) WriteTimer("MAX");
    timer = liveSettings.timer;
}

void HeartSystem::DisplayTime(float timeToDisplay) {
    const double t = std::isfinite(timeToDisplay) ? timeToDisplay : 0.0;
    WriteTimer(TwoDigits(std::floor(t / 60.0)) + ":" + TwoDigits(std::floor(std::fmod(t, 60.0))));
}

void HeartSystem::SetHeartCount() {
    if (unlimitedHeart || healthCount <= 0) return;
    healthCount -= 1;
    HealthUpdate();
    // A spend from the full count starts the countdown now: the time spent full must not count as refill.
    SaveSnapshot();
}

void HeartSystem::TogglePanel() {
    if (heartPanel) heartPanel->SetActive(true);
}

// ---- Getting hearts ------------------------------------------------------------------------------------

void HeartSystem::RewardHeart() {
    const int level = SavedKeys::LEVEL.Get(0);
    if (AdManager* ads = AdManager::instance)
        ads->Event(BindWeak(this, [this] { RewardHeartReturn(); }), "AddHeart", level,
                   AdRewardCategory::Other, AdRewardSource::Other);
    if (OrvelEvent::Instance) OrvelEvent::Instance->EventLevel("AddHeart", level);
}

void HeartSystem::RewardHeartReturn() {
    healthCount += 1;
    SaveCount();
    HealthUpdate();
}

void HeartSystem::HeartBuyCoin() {
    // An unsaved balance is the starting coins the screens show.
    const float money = SavedKeys::Player_Money.Get(SavedKeys::kStartingMoney);
    if (money < static_cast<float>(liveSettings.refillGold)) {
        if (InGameShop::Instance) InGameShop::Instance->OpenCoinPanel();
        return;
    }
    healthCount = liveSettings.maxLive;
    SaveCount();
    HealthUpdate();
    const float left = money - static_cast<float>(liveSettings.refillGold);
    SavedKeys::Player_Money.Set(left);
    // The level's balance mirrors the saved coins: a stale mirror would write the refill's price back.
    if (GameManager::instance) GameManager::instance->money = left;
    if (UIManager::instance) UIManager::instance->UpdateMoney(left);
    if (LevelMap::Instance) LevelMap::Instance->SetCoinText(0);
}

// ---- Unlimited periods ---------------------------------------------------------------------------------

void HeartSystem::ActivateUnlimitedHeart(float seconds) {
    unlimitedHeart = true;
    healthCount = liveSettings.maxLive;
    SaveCount();
    SavedKeys::UnlimitedHeart.Set(1);
    SavedKeys::UnlimitedHeart_Time.Set(SavedDate::NowText());
    unlimitedTimer += seconds;
    SavedKeys::UnlimitedHeart_Timer.Set(unlimitedTimer);
    HealthUpdate();
    if (LevelMap::Instance) LevelMap::Instance->ActivateInfiniteHeart();
}

void HeartSystem::EndUnlimited() {
    unlimitedHeart = false;
    SavedKeys::UnlimitedHeart_Timer.Delete();
    SavedKeys::UnlimitedHeart_Time.Delete();
    SavedKeys::UnlimitedHeart.Delete();
    unlimitedTimer = 0.0f;
    HealthUpdate();
}

// ---- Labels and buttons --------------------------------------------------------------------------------

void HeartSystem::SaveCount() const {
    SavedKeys::Health_Count.Set(healthCount);
}

void HeartSystem::SaveSnapshot() const {
    SaveCount();
    // Dates are saved in whole seconds: the remaining time is the one at the saved (truncated) instant.
    const Clock::TimePoint now = Clock::UtcNow();
    const std::string date = Clock::FormatIso(now);
    const std::optional<Clock::TimePoint> saved = Clock::ParseIso(date);
    const double lag = saved ? std::chrono::duration<double>(now - *saved).count() : 0.0;
    SavedKeys::Heart_Date.Set(date);
    SavedKeys::Heart_Timer.Set(static_cast<float>(timer + lag));
}

void HeartSystem::WriteTimer(const std::string& text) {
    if (timerTxt) timerTxt->SetText(text);
    if (timerTxt2) timerTxt2->SetText(text);
}

void HeartSystem::WriteHealth(const std::string& text) {
    if (healthText) healthText->SetText(text);
    if (healthText2) healthText2->SetText(text);
}

void HeartSystem::SetButtons(bool interactable) {
    if (rwAddLive) rwAddLive->SetInteractable(interactable);
    if (coinAddLive) coinAddLive->SetInteractable(interactable);
}

// The copies the level map lends (timerTxt2, healthText2) are set at run time, not declared here.
void HeartSystem::VisitReferences(SceneRefVisitor& v) {
    v.Ref("timerTxt", timerTxt);
    v.Ref("healthText", healthText);
    v.Ref("heartPanel", heartPanel);
    v.Ref("rwAddLive", rwAddLive);
    v.Ref("coinAddLive", coinAddLive);
    v.Ref("unlimitedIcon", unlimitedIcon);
    v.Ref("fullText", fullText);
}
