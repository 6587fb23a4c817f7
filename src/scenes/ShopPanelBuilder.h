// ShopPanelBuilder.h -- the level scene's shop panel ("ShopSystem"): a dimmer with a card, a row of four tabs
// (coins, hearts, no ads, bundles) each with its content, the bundle tab's two sets of bundles in their
// holders, and a close control. The buttons of the first three tabs sell through the coin shop.
#pragma once

class ShopSystem;

class ShopPanelBuilder {
public:
    // Over the coin shop, whose "More offers" control opens it (closing it returns there), under the settings
    // and the waiting screen.
    static constexpr int kSortingOrder = 17;

    ShopSystem* Build() const;
};
