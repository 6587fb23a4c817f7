// ShopPanelBuilder.h -- the level scene's shop panel ("ShopSystem"): a dimmer with a card, a row of four tabs
// (coins, hearts, no ads, bundles) each with its content, the bundle tab's two sets of bundles in their
// holders, and a close control. The buttons of the first three tabs sell through the coin shop.
#pragma once

class ShopSystem;

class ShopPanelBuilder {
public:
    // Under the coin shop, over the heart panel.
    static constexpr int kSortingOrder = 12;

    ShopSystem* Build() const;
};
