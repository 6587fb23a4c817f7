// ShopSystem.h -- the level scene's shop panel: a row of tabs, each with its own content, and the bundle
// tab (index 3), whose bundles are the set offered while the player sees ads until the saved "PlayerNoAds"
// exists, then the standard set. Also buys the bundle behind the level screen's banner offer. The cluster
// cannot be turned while the panel is open.
#pragma once

#include <string>
#include <vector>

#include "economy/ShopBtn.h"
#include "platform/engine/Component.h"

class Button;
class GameObject;
class RectTransform;

class ShopSystem : public Component {
public:
    static constexpr int kBundleTab = 3;
    // The bundle content's bottom-left offset once the standard set shows.
    static constexpr float kStandardContentBottom = -1723.0f;

    std::vector<std::string> noAdsBundleIds;
    std::vector<Button*> noAdsBundleBtns;
    std::vector<std::string> standartBundleIds;
    std::vector<Button*> standartBundleBtns;
    RectTransform* iapContent = nullptr;
    GameObject* shopPanel = nullptr;
    std::vector<ShopBtn> shopBtns;
    int lastSelectedBtn = 0;

    void ToggleShop(bool t);
    void SelectShopBtn(int id);
    // Opens the panel on the bundle tab.
    void OpenIapPanel();
    // Wires the bundle buttons (each purchase leaves CheckSpecialBtns as its success action).
    void SetBundlePrice();
    // Shows the standard set once ad removal is owned.
    void CheckSpecialBtns();
    void IAP_BannerOffer();

    void Start() override;

private:
    void WireBundles(const std::vector<Button*>& buttons, const std::vector<std::string>& ids,
                     const char* listName);
};
