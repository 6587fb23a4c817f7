// NoAdsPopup.cpp -- the level screen's one-time no-ads pop-up and the purchase its buy control starts.
#include <fmt/format.h>

#include "data/RemoteSettings.h"
#include "data/SavedKeys.h"
#include "economy/AdManager.h"
#include "economy/IAPManager.h"
#include "platform/engine/Log.h"
#include "screens/ListEntry.h"
#include "screens/ScreenRefs.h"
#include "screens/UIManager.h"

void UIManager::PurchaseControl() {
    popUpRemoteLvl = RemoteSettings::NoAdsPopupLevel.Get();
    CheckNoAdsPopup();
    if (!RemoteSettings::noAdsEnabled.Get() || SavedKeys::PlayerNoAds.Has()) Log::Info("NoAds disabled.");
}

void UIManager::CheckNoAdsPopup() {
    const bool due = SavedKeys::LEVEL.Get(1) >= popUpRemoteLvl && !SavedKeys::noAdsPopup.Has() &&
                     !SavedKeys::PlayerNoAds.Has() && !adsEnable;
    if (!due) return;
    screen::Show(noAdsPanel, true);
    SavedKeys::noAdsPopup.Set(1);
}

void UIManager::PurchaseOnClick() {
    // The step the advertising manager has reached; without it (a level built on its own), the saved one it
    // would start from.
    const int step =
        AdManager::instance ? AdManager::instance->interCountOffer : SavedKeys::InterCountOffer.Get(0);
    const std::string* product = ListEntry(NoAdsHookle, step, "UIManager.NoAdsHookle");
    if (!product) return;
    if (IAPManager* iap = IAPManager::Instance) iap->OnPurchaseClicked(*product);
}
