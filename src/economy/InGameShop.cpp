// InGameShop.cpp -- the coin shop's buttons, its panels and the purchase waiting screen.
#include "economy/InGameShop.h"

#include <fmt/format.h>

#include "data/SavedKeys.h"
#include "economy/IAPManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TweenEngine.h"
#include "platform/engine/Tweens.h"
#include "screens/ListEntry.h"
#include "screens/UIManager.h"

namespace {

// Lets callers pass scene objects that were never assigned; a null one is skipped.
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void InGameShop::Awake() {
    if (!Instance) Instance = this;
}

bool InGameShop::OwnsPermanentNoAds() {
    // "PlayerNoAds" alone does not prove a permanent purchase: with the daily key present, the 1
    // counts as temporary.
    return SavedKeys::PlayerNoAds.Get(0) == 1 && !SavedKeys::PlayerNoAds_Daily.Has();
}

void InGameShop::Start() {
    for (size_t i = 0; i < coinBtns.size(); ++i) {
        const std::string* id = ListEntry(coinIDs, static_cast<int>(i), "coinIDs");
        // Buttons and ids are paired by index. A button without an id, or an empty button slot, is
        // skipped and gets no listener.
        if (!id || !coinBtns[i]) continue;
        coinBtns[i]->onClick.AddListener(this, [this, id = *id] { PurchaseItem(id); });
    }
    for (size_t i = 0; i < bundleMLBtns.size(); ++i) {
        const std::string* id = ListEntry(bundleMLIDs, static_cast<int>(i), "bundleMLIDs");
        if (!id || !bundleMLBtns[i]) continue;
        bundleMLBtns[i]->onClick.AddListener(this, [this, id = *id] { PurchaseItem(id); });
    }
    // Read once for the whole loop, so that all bundle buttons show the same set.
    const bool withoutAds = OwnsPermanentNoAds();
    for (size_t i = 0; i < bundleBtns.size(); ++i) SellBundle(i, withoutAds);
}

// Sets the picture, labels and listener of one button from the same index and the same flag. It
// adds a listener without removing earlier ones, so a button that already sells something must be
// cleared first, as ChangeBundles does.
void InGameShop::SellBundle(size_t index, bool withoutAds) {
    Button* button = bundleBtns[index];
    if (!button) return;
    const int i = static_cast<int>(index);
    const std::string* id =
        withoutAds ? ListEntry(bundleId_woAD, i, "bundleId_woAD") : ListEntry(bundleIDs, i, "bundleIDs");
    if (!id) return;
    // Only the no-ads set changes the picture; otherwise the button keeps the one it has.
    if (withoutAds)
        if (const std::string* sprite = ListEntry(bundleSprites, i, "bundleSprites"))
            if (Image* image = button->GetComponent<Image>()) image->SetSprite(*sprite);
    if (!bundleLabels.empty() || !bundleLabels_woAD.empty()) {
        if (GameObject* const* shown = ListEntry(bundleLabels, i, "bundleLabels")) Show(*shown, !withoutAds);
        if (GameObject* const* shown = ListEntry(bundleLabels_woAD, i, "bundleLabels_woAD"))
            Show(*shown, withoutAds);
    }
    button->onClick.AddListener(this, [this, id = *id] { PurchaseItem(id); });
}

void InGameShop::ChangeBundles() {
    for (size_t i = 0; i < bundleBtns.size(); ++i) {
        if (!bundleBtns[i]) continue;
        // Without this the old listener would stay beside the new one, and a single tap would ask
        // for both products.
        bundleBtns[i]->onClick.RemoveAllListeners();
        SellBundle(i, true);
    }
}

void InGameShop::PurchaseItem(const std::string& id) {
    Log::Debug("Purchase started: " + id);
    if (IAPManager::Instance) {
        IAPManager::Instance->OnPurchaseClicked(id);
    } else {
        Log::Warning(fmt::format("InGameShop: no purchases in this scene; {} not started", id));
    }
}

// ---- Panels --------------------------------------------------------------------------------------------

void InGameShop::OpenCoinPanel() {
    // The panel pauses play and gives back what it paused: a level already over (its win or fail panel up)
    // must not have its clock started again by closing the shop.
    const bool alreadyOpen = coinPanel && coinPanel->activeSelf();
    if (UIManager* ui = UIManager::instance) {
        // Only the first opening may record the state. Opened again while already up, the panel
        // would read the false it wrote itself, and closing it would leave play stopped.
        if (!alreadyOpen) resumePlay_ = ui->isPlay;
        ui->isPlay = false;
    }
    Show(coinPanel, true);
}

void InGameShop::CloseCoinPanel() {
    if (UIManager* ui = UIManager::instance; ui && resumePlay_) ui->isPlay = true;
    // Cleared so that a second close without an opening in between cannot switch play back on.
    resumePlay_ = false;
    Show(coinPanel, false);
}

// The frame shows the offer asked for: an inner offer left active by an earlier opening would otherwise
// stand in front of it.
void InGameShop::OpenSuper() {
    Show(offerPanel, true);
    Show(vip, false);
    Show(super, true);
}

void InGameShop::OpenVip() {
    Show(offerPanel, true);
    Show(super, false);
    Show(vip, true);
}

void InGameShop::CloseSuper() {
    Show(offerPanel, false);
}

void InGameShop::CloseVip() {
    Show(offerPanel, false);
}

void InGameShop::BuySuper() {
    PurchaseItem("hookle_superbundle");
}

void InGameShop::BuyVip() {
    PurchaseItem("hookle_vipbundle");
}

// ---- Waiting screen ------------------------------------------------------------------------------------

void InGameShop::OpenIAPLoadingScreen() {
    // Drops a countdown left from an earlier purchase, which would otherwise close the screen in
    // the middle of this one.
    waitingCloseIn_ = -1.0f;
    Show(IAPLoadingScreen, true);
    if (!IAPLoadingArrow) return;
    Transform& arrow = IAPLoadingArrow->transform();
    // Ends a turn still running from an earlier opening, so that two tweens never drive the same
    // arrow.
    TweenEngine::Current().Kill(&arrow);
    // 3500 degrees in 25 seconds is 140 degrees per second, repeated until CloseIAPLoadingScreen
    // kills the tween.
    Tweens::RotateBy(arrow, {0, 0, 1}, kArrowDegrees, kArrowSeconds, Space::World).SetLoops(-1);
}

void InGameShop::CloseIAPLoadingScreen() {
    waitingCloseIn_ = -1.0f;
    Show(IAPLoadingScreen, false);
    if (IAPLoadingArrow) TweenEngine::Current().Kill(&IAPLoadingArrow->transform());
}

void InGameShop::CloseIAPLoadingScreenAfter(float seconds) {
    // With the screen missing or already hidden there is nothing to close, so no countdown starts
    // that could run into a later purchase.
    if (!IAPLoadingScreen || !IAPLoadingScreen->activeSelf()) return;
    // A later call restarts the wait from its own `seconds`.
    waitingCloseIn_ = seconds;
}

void InGameShop::Update() {
    if (waitingCloseIn_ < 0.0f) return;
    // Real time: a paused or slowed game clock must not keep the player waiting.
    waitingCloseIn_ -= Time::unscaledDeltaTime();
    // Closing also sets the countdown back to -1, so this fires once and the following updates
    // return at the top.
    if (waitingCloseIn_ <= 0.0f) CloseIAPLoadingScreen();
}
