// ShopSystem.cpp -- the shop panel's tabs, its bundle sets and the banner offer purchase.
#include "economy/ShopSystem.h"

#include "data/SavedKeys.h"
#include "economy/IAPManager.h"
#include "economy/OrvelEvent.h"
#include "level/ObjectRotate.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "screens/ListEntry.h"
#include "screens/UIManager.h"

namespace {

// The holder a bundle button sits in: the set switch shows and hides holders, not buttons.
GameObject* Holder(Button* button) {
    // A button with no parent stands as its own holder; a null button gives null, which the
    // callers skip.
    if (!button) return nullptr;
    Transform* parent = button->transform().parent();
    return parent ? parent->gameObject() : button->gameObject();
}

}  // namespace

void ShopSystem::Start() {
    SetBundlePrice();
}

void ShopSystem::SetBundlePrice() {
    // The last step also runs at scene start, so an ad removal saved in an earlier run selects the
    // standard set without a new purchase.
    WireBundles(standartBundleBtns, standartBundleIds, "standartBundleIds");
    WireBundles(noAdsBundleBtns, noAdsBundleIds, "noAdsBundleIds");
    CheckSpecialBtns();
}

void ShopSystem::WireBundles(const std::vector<Button*>& buttons, const std::vector<std::string>& ids,
                             const char* listName) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Buttons and ids are paired by index; a button without an id gets no listener.
        const std::string* id = ListEntry(ids, static_cast<int>(i), listName);
        if (!id || !buttons[i]) continue;
        buttons[i]->onClick.AddListener(this, [this, id = *id] {
            IAPManager* iap = IAPManager::Instance;
            if (!iap) return;
            // purchaseSuccess is one slot shared with IAP_BannerOffer, so it is assigned on every
            // tap, just before the purchase, rather than once at wiring.
            iap->purchaseSuccess = BindWeak(this, [this] { CheckSpecialBtns(); });
            iap->OnPurchaseClicked(id);
        });
    }
}

// The switch goes one way: without the saved key the scene's own arrangement stays, and nothing
// here brings the no-ads set back.
void ShopSystem::CheckSpecialBtns() {
    if (!SavedKeys::PlayerNoAds.Has()) return;
    if (iapContent) iapContent->SetOffsetMin({0.0f, kStandardContentBottom});
    for (Button* b : noAdsBundleBtns)
        if (GameObject* holder = Holder(b)) holder->SetActive(false);
    for (Button* b : standartBundleBtns)
        if (GameObject* holder = Holder(b)) holder->SetActive(true);
}

void ShopSystem::ToggleShop(bool t) {
    if (shopPanel) shopPanel->SetActive(t);
    if (ObjectRotate::Instance) ObjectRotate::Instance->SetEnabled(!t);
    if (OrvelEvent::Instance) OrvelEvent::Instance->Event(t ? "shop_open" : "shop_close");
}

void ShopSystem::SelectShopBtn(int id) {
    // Going from tab 0 to tab 3 deactivates 0, stores 3 and activates 3. Choosing the current tab
    // again skips the deactivation but still activates it, which shows its content on the first
    // opening.
    if (id != lastSelectedBtn) {
        if (ShopBtn* last = ListEntry(shopBtns, lastSelectedBtn, "shopBtns")) last->Deactivate();
        lastSelectedBtn = id;
    }
    if (ShopBtn* tab = ListEntry(shopBtns, id, "shopBtns")) tab->Activate();
}

void ShopSystem::OpenIapPanel() {
    // The tab is chosen before the panel is shown, so the panel opens with the bundle content
    // already in place.
    SelectShopBtn(kBundleTab);
    ToggleShop(true);
}

void ShopSystem::IAP_BannerOffer() {
    IAPManager* iap = IAPManager::Instance;
    if (!iap) return;
    // Replaces any action a bundle button left. The screen is looked up when the purchase
    // succeeds, not when it starts.
    iap->purchaseSuccess = BindWeak(this, [] {
        if (UIManager::instance) UIManager::instance->ShowBannerOffer(false);
    });
    iap->OnPurchaseClicked("bannerbundle_hookle");
}
