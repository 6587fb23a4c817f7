// NoAdsOffer.cpp -- the offers' start-up schedule, the daily grant and its expiry.
#include "economy/NoAdsOffer.h"

#include "data/SavedDate.h"
#include "data/SavedKeys.h"
#include "economy/IAPManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Show(Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

void NoAdsOffer::Awake() {
    if (!Instance) Instance = this;
}

void NoAdsOffer::Start() {
    // A daily grant also sets PlayerNoAds to 1, so PlayerNoAds_Daily is what tells it from a
    // permanent one, and only the daily kind is checked for expiry. The buttons stay hidden in
    // this scene even when CheckTime ends the grant.
    if (SavedKeys::PlayerNoAds.Get() == 1) {
        RemoveButtons();
        if (SavedKeys::PlayerNoAds_Daily.Get() == 1) CheckTime();
        return;
    }
    if (noAdsBuyBtn) noAdsBuyBtn->onClick.AddListener(this, [this] { BuyNoAds(); });
    // Comes after the permanent button is wired, so a counter of 5 or more stops the daily offer
    // alone.
    if (SavedKeys::noAdsDaily_Counter.Get() > kLastCountedShowing) return;
    if (SavedKeys::noadsDaily_showed.Get() == 1) {
        ShowDailyOffer();
        return;
    }
    if (!SavedKeys::noAdsDaily_Time.Has()) {
        const std::string now = SavedDate::NowText();
        SavedKeys::noAdsDaily_Time.Set(now);
        SavedKeys::noAdsDaily_FirstTime.Set(now);
        return;
    }
    // Runs from the first run until the first showing, and from that showing afterwards, because
    // the first showing stamps noAdsDaily_Time again.
    const double elapsed = SavedDate::SecondsSince(SavedKeys::noAdsDaily_Time);
    // The counter is first written at the first showing, so its presence means that the 48-hour
    // wait is over.
    if (SavedKeys::noAdsDaily_Counter.Has()) {
        ShowDailyOffer();
        Show(noadsDaily, true);
        SavedKeys::noadsDaily_showed.Set(1);
        // Within the first day after the first showing, launches are not counted.
        if (elapsed >= kDaySeconds)
            SavedKeys::noAdsDaily_Counter.Set(SavedKeys::noAdsDaily_Counter.Get() + 1);
        return;
    }
    // Nothing is written on this path: at 172799 seconds it returns, and a later start measures
    // from the same instant.
    if (elapsed < kFirstShowSeconds) return;
    ShowDailyOffer();
    Show(noadsDaily, true);
    SavedKeys::noAdsDaily_Time.Set(SavedDate::NowText());
    SavedKeys::noadsDaily_showed.Set(1);
    SavedKeys::noAdsDaily_Counter.Set(1);
}

void NoAdsOffer::ShowDailyOffer() {
    Show(noAdsBtn, false);
    Show(noadsDailyBtn, true);
    if (noadsDailyBuyBtn) noadsDailyBuyBtn->onClick.AddListener(this, [this] { BuyNoAdsDaily(); });
}

void NoAdsOffer::RemoveButtons() {
    Show(noadsPanel, false);
    Show(noadsDaily, false);
    Show(noAdsBtn, false);
    Show(noadsDailyBtn, false);
}

void NoAdsOffer::BuyNoAds() {
    if (IAPManager::Instance) IAPManager::Instance->OnPurchaseClicked("hookle_noadsnew");
}

void NoAdsOffer::BuyNoAdsDaily() {
    if (!IAPManager::Instance) return;
    // Set before the purchase starts, so the grant is already in place whenever the answer comes.
    IAPManager::Instance->SetCompleteAction(BindWeak(this, [this] { PurchaseComplete(); }));
    IAPManager::Instance->OnPurchaseClicked("hookle_noads24h");
}

void NoAdsOffer::PurchaseComplete() {
    Show(noadsPanel, false);
    Show(noadsDaily, false);
    Show(noadsDailyBtn, false);
    SavedKeys::PlayerNoAds.Set(1);
    // Without this second flag Start would take the grant for a permanent one and never call
    // CheckTime.
    SavedKeys::PlayerNoAds_Daily.Set(1);
    IAPManager::StopAds();
    SavedKeys::noAdsDaily_StartTime.Set(SavedDate::NowText());
}

void NoAdsOffer::CheckTime() {
    // A start time that is missing or unreadable cannot prove the day is not over: the pause ends rather
    // than turning into a permanent no-ads nobody paid for.
    const std::optional<double> elapsed = SavedDate::TrySecondsSince(SavedKeys::noAdsDaily_StartTime);
    // At 86399 seconds the grant stands; at 86400 it ends.
    if (elapsed && *elapsed < kDaySeconds) return;
    SavedKeys::PlayerNoAds.Set(0);
    // Were this flag left at 1, a PlayerNoAds set to 1 later would be measured against the old
    // start time and ended.
    SavedKeys::PlayerNoAds_Daily.Delete();
}
