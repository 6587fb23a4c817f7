// CoinShopBuilder.h -- what every scene that sells holds: the purchases ("IAPManager") and the coin shop
// ("InGameShop") on canvases of their own: the coin panel with its coin packs, bundles and the mini and
// large row, the super and VIP offer frame, and the purchase waiting screen with its arrow and close
// control, drawn over everything. Every object is named after the field that references it.
#pragma once

#include <memory>

class InGameShop;
class ShopSystem;
class Text;

struct Booster;

class CoinShopBuilder {
public:
    // Over the heart panel (its refill opens the coin shop), under the shop panel and the settings.
    static constexpr int kSortingOrder = 15;
    // The waiting screen covers every panel a purchase can start from.
    static constexpr int kWaitingSortingOrder = 40;

    // `shopPanel`: the level's shop panel, which the coin panel's "More offers" control opens (none in
    // the map). `balanceLabel` receives the coin panel's balance label (the level screen's shop label).
    // `boosters`: the shared booster record whose stocks the purchases raise.
    explicit CoinShopBuilder(ShopSystem* shopPanel = nullptr, Text** balanceLabel = nullptr,
                             std::shared_ptr<Booster> boosters = nullptr)
        : shopPanel_(shopPanel), balanceLabel_(balanceLabel), boosters_(std::move(boosters)) {}

    InGameShop* Build() const;

private:
    void BuildCoinPanel(InGameShop& shop) const;
    void BuildOffers(InGameShop& shop) const;
    void BuildWaitingScreen(InGameShop& shop) const;

    ShopSystem* shopPanel_;
    Text** balanceLabel_;
    std::shared_ptr<Booster> boosters_;
};
