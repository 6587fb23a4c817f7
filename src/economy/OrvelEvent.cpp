// OrvelEvent.cpp -- fans each game event out to the publisher's analytics service and the crash-report event
// log, reports coin movements as "Gold" transactions, and decides once per install whether the store-rating
// prompt is created.
#include "economy/OrvelEvent.h"

#include <array>
#include <cmath>
#include <limits>

#include "data/RemoteSettings.h"
#include "data/SavedKeys.h"
#include "level/GameManager.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Log.h"

namespace {
constexpr const char* kCurrency = "Gold";
constexpr const char* kSpendEvent = "SpendGold";
constexpr const char* kRateShownEvent = "RateUs_Show";
constexpr std::array<const char*, 5> kStarEvents{"RateUs_Android_Score_1", "RateUs_Android_Score_2",
                                                 "RateUs_Android_Score_3", "RateUs_Android_Score_4",
                                                 "RateUs_Android_Score_5"};
// Default levels when "LEVEL" was never saved: plain events say 1, the rating reports say 0.
constexpr int kEventLevelWhenAbsent = 1;
constexpr int kRatingLevelWhenAbsent = 0;

}  // namespace

void OrvelEvent::Awake() {
    Instance = this;
    SubscribeAdjustLevels();
}

void OrvelEvent::OnDestroy() {
    if (adjustOwner_ == this) UnsubscribeAdjustLevels();
}

// One subscription for the whole class, always bound to the newest instance: an earlier one (a previous
// scene's instance) is removed first, so the notice runs AdjustLevels once.
void OrvelEvent::SubscribeAdjustLevels() {
    UnsubscribeAdjustLevels();
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    adjustNotice_ = &services->Ads();
    adjustOwner_ = this;
    adjustHandler_ = adjustNotice_->CrashServiceInitialised().Add(this, [this] { AdjustLevels(); });
    // The notice comes once per run, usually while the boot scene stands: an instance that a later scene
    // brings reads the settings at once, or the prompt could never appear.
    if (adjustNotice_->IsCrashServiceInitialised()) AdjustLevels();
}

// The id is only meaningful on the notice it came from; a services object that has since gone (tests, a
// restarted run) takes its subscriptions with it.
void OrvelEvent::UnsubscribeAdjustLevels() {
    PlatformServices* services = PlatformServices::current;
    if (services && adjustNotice_ == &services->Ads())
        adjustNotice_->CrashServiceInitialised().Remove(adjustHandler_);
    adjustNotice_ = nullptr;
    adjustOwner_ = nullptr;
    adjustHandler_ = 0;
}

std::int64_t OrvelEvent::CoinBalance() {
    if (!GameManager::instance) return 0;
    const float money = GameManager::instance->money;
    // The balance mirrors a saved value: a NaN or an out-of-range number is reported safely, not cast
    // blindly.
    if (std::isnan(money)) return 0;
    constexpr float kMax = 9.2233715e18f;  // the largest float below 2^63
    if (money >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (money <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(money);  // truncates toward zero
}

int OrvelEvent::SavedLevel(int whenAbsent) {
    return SavedKeys::LEVEL.Get(whenAbsent);
}

void OrvelEvent::SendPlain(const std::string& name, int level) {
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    services->Analytics().Event(name, level);
    services->CrashReports().LogEvent(name);
}

void OrvelEvent::Event(const std::string& e) {
    SendPlain(e, SavedLevel(kEventLevelWhenAbsent));
}

void OrvelEvent::EventLevel(const std::string& e, int level) {
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    services->Analytics().Event(e, level);
    services->CrashReports().LogEvent(e, {{"LEVEL", std::int64_t{level}}});
}

void OrvelEvent::EventParam(const std::string& eventName, const std::string& paramName, float value,
                            int level) {
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    const double number = value;
    services->Analytics().Event(eventName, level, {{paramName, number}});
    services->CrashReports().LogEvent(eventName, {{"LEVEL", std::int64_t{level}}, {paramName, number}});
}

void OrvelEvent::EventParam(const std::string& paramName, float value, int level) {
    EventParam(paramName, paramName, value, level);
}

void OrvelEvent::TransactionEvent(int price, const std::string& source) {
    PlatformServices* services = PlatformServices::current;
    if (!services) return;
    // Computed in 64 bits so that negating the lowest int cannot overflow.
    const std::int64_t amount = -static_cast<std::int64_t>(price);
    const std::int64_t balance = CoinBalance();
    services->Analytics().Transaction(kCurrency, SavedLevel(kEventLevelWhenAbsent), amount, balance, source);
    services->CrashReports().LogEvent(kSpendEvent,
                                      {{"ItemName", source}, {"ItemPrice", amount}, {"MoneyLeft", balance}});
}

void OrvelEvent::LogError(const std::exception& e) {
    if (PlatformServices::current) PlatformServices::current->CrashReports().LogException(e);
}

void OrvelEvent::AdjustLevels() {
    rateActive = RemoteSettings::RateUs_Active.Get();
    rateUsLevel = RemoteSettings::RateUs_Level.Get();
}

void OrvelEvent::RateUs(int lvl) {
    if (!rateActive || SavedKeys::RateOk.Get(0) != 0 || lvl < rateUsLevel) return;
    SavedKeys::RateOk.Set(1);
    if (androidRate)
        androidRate();
    else
        Log::Warning("OrvelEvent: no rating prompt template set; the prompt was not created");
    SendPlain(kRateShownEvent, SavedLevel(kRatingLevelWhenAbsent));
}

void OrvelEvent::AndroidRateUs(int score) {
    if (score < 0 || score >= static_cast<int>(kStarEvents.size())) return;
    SendPlain(kStarEvents[static_cast<size_t>(score)], SavedLevel(kRatingLevelWhenAbsent));
}
