// InGameShop.h -- the coin shop: coin packs, the bundles (which sell their no-ads-free products with their
// own pictures once the player owns permanent no-ads), the mini and large bundles, the super and VIP offers,
// and the purchase waiting screen with its turning arrow. Its buttons only name a product and hand it to the
// purchases (IAPManager). One per scene that sells, published in `Instance` unless a live one is already.
//
// The waiting screen has a close control from the start, and closes by itself a while (real time) after an
// answer that leaves nothing else to close it (CloseIAPLoadingScreenAfter), so it never traps the player.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class Button;
class GameObject;

class InGameShop : public Component {
public:
    static inline Published<InGameShop> Instance;
    // One full turn of the waiting arrow's loop: this many degrees over this many seconds.
    static constexpr float kArrowDegrees = 3500.0f;
    static constexpr float kArrowSeconds = 25.0f;

    GameObject* coinPanel = nullptr;
    std::vector<Button*> coinBtns;
    std::vector<std::string> coinIDs;
    std::vector<Button*> bundleBtns;
    std::vector<std::string> bundleIDs;      // sold while the player has ads
    std::vector<std::string> bundleId_woAD;  // sold once the player owns permanent no-ads
    std::vector<std::string> bundleSprites;  // the bundle buttons' pictures for the no-ads case
    // Optional, matched index for index when given: each bundle button's words and price for either set,
    // shown with the product the button sells, so that it never shows one product and sells another.
    std::vector<GameObject*> bundleLabels;
    std::vector<GameObject*> bundleLabels_woAD;
    std::vector<Button*> bundleMLBtns;
    std::vector<std::string> bundleMLIDs;
    GameObject* IAPLoadingScreen = nullptr;
    GameObject* IAPLoadingArrow = nullptr;
    GameObject* offerPanel = nullptr;
    GameObject* super = nullptr;
    GameObject* vip = nullptr;

    // Logs the start and hands `id` to the purchases.
    void PurchaseItem(const std::string& id);
    // The coin panel; in a level, play pauses while it is open and resumes at its close if it was on.
    void OpenCoinPanel();
    void CloseCoinPanel();
    void OpenSuper();
    void OpenVip();
    // Hide the offer frame; the inner offer stays active.
    void CloseSuper();
    void CloseVip();
    void BuySuper();
    void BuyVip();
    void OpenIAPLoadingScreen();
    void CloseIAPLoadingScreen();
    // Closes the waiting screen after `seconds` of real time unless it is closed before.
    void CloseIAPLoadingScreenAfter(float seconds);
    // Real seconds left before the waiting screen closes by itself; negative when no close is due.
    float WaitingCloseIn() const { return waitingCloseIn_; }
    // Switches the bundle buttons to the no-ads set at once.
    void ChangeBundles();
    // Whether the player owns permanent no-ads: "PlayerNoAds" 1 and no daily no-ads.
    static bool OwnsPermanentNoAds();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SellBundle(size_t index, bool withoutAds);

    float waitingCloseIn_ = -1.0f;
    bool resumePlay_ = false;  // play was on when the coin panel opened
};
