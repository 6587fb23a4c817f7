// CoinShopBuilder.cpp -- layout of the coin shop, its offers and the waiting screen in reference pixels
// (portrait 1080 x 1920), the product lists the editor would hold, and the bindings of their controls.
#include "scenes/CoinShopBuilder.h"

#include "boosters/Booster.h"

#include <fmt/format.h>

#include "economy/IAPCatalogue.h"
#include "economy/IAPManager.h"
#include "economy/InGameShop.h"
#include "economy/ShopSystem.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "scenes/UIFactory.h"

namespace {

const Color kInk(0.17f, 0.18f, 0.27f);

// Binds a control to a coin shop operation, weakly, as the editor's bindings would.
void Bind(Button* button, InGameShop& shop, void (InGameShop::*operation)()) {
    InGameShop* target = &shop;
    button->onClick.AddListener(target, [target, operation] { (target->*operation)(); });
}

// The list price as the shop shows it ("$1.99", "$99").
std::string PriceOf(std::string_view productId) {
    const IAPProduct* product = IAPCatalogue::Find(productId);
    return product ? "$" + IAPManager::PriceText(product->price) : "";
}

struct Pack {
    const char* id;
    const char* title;
    const char* detail;
};

}  // namespace

InGameShop* CoinShopBuilder::Build() const {
    IAPManager* iap = GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    // The shared booster record (an empty one where the scene has none: purchases then add no boosters).
    iap->booster = boosters_ ? boosters_ : std::make_shared<Booster>();
    RectTransform* canvas = UIFactory::RootCanvas("InGameShop", kSortingOrder);
    InGameShop* shop = canvas->gameObject()->AddComponent<InGameShop>();
    BuildCoinPanel(*shop);
    BuildOffers(*shop);
    BuildWaitingScreen(*shop);
    return shop;
}

void CoinShopBuilder::BuildCoinPanel(InGameShop& shop) const {
    shop.coinPanel = UIFactory::Panel("coinPanel", shop.transform(), "shop_card", {1000, 1720});
    Transform& card = *shop.coinPanel->transform().Find("card");
    UIFactory::Label("title", card, "Coin shop", 64, Anchor::kTop, {0, -80}, {700, 90}, kInk);
    Bind(UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight, {-70, -70}, {90, 90}),
         shop, &InGameShop::CloseCoinPanel);
    // In a level the panel shows the balance (the level screen writes it); the map shows its own above.
    if (balanceLabel_) {
        Image* balance =
            UIFactory::ImageAt("balance", card, "coin_panel", Anchor::kTop, {0, -170}, {300, 80});
        *balanceLabel_ = UIFactory::Label("inShopMoneyTxt", balance->transform(), "", 44, Anchor::kCentre,
                                          {30, 0}, {220, 70});
    }

    const Pack coins[] = {{"hookle_1kgold", "1000", ""},   {"hookle_5kgold", "5000", ""},
                          {"hookle_10kgold", "10000", ""}, {"hookle_25kgold", "25000", ""},
                          {"hookle_50kgold", "50000", ""}, {"hookle_100kgold", "100000", ""}};
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 at{(i % 3 - 1) * 310.0f, 520.0f - (i / 3) * 230.0f};
        shop.coinBtns.push_back(UIFactory::ProductButton(fmt::format("coin{}", i), card, "coin_pack",
                                                         coins[i].title, "coins", PriceOf(coins[i].id),
                                                         Anchor::kCentre, at, {290, 210}));
        shop.coinIDs.push_back(coins[i].id);
    }

    // The bundles: with ads, each sells its no-ads product; once permanent no-ads is owned, the matching
    // bundle without it, under its own picture.
    const Pack withAds[] = {{"hookle_noads_1h_liveandcoins", "Hearts", "No ads, 1 h hearts, 2500 coins"},
                            {"hookle_superbundle", "Super", "No ads, 15000 coins, 9 boosters"},
                            {"hookle_vipbundle", "VIP", "No ads, 35000 coins, 17 boosters"}};
    const char* sprites[] = {"bundle_noads_hearts", "bundle_super", "bundle_vip"};
    shop.bundleId_woAD = {"hookle_1h_liveandcoins", "hookle_superbundle_2", "hookle_vipbundle_2"};
    shop.bundleSprites = {"bundle_hearts", "bundle_super_2", "bundle_vip_2"};
    for (int i = 0; i < 3; ++i) {
        shop.bundleBtns.push_back(UIFactory::ProductButton(
            fmt::format("bundle{}", i), card, sprites[i], withAds[i].title, withAds[i].detail,
            PriceOf(withAds[i].id), Anchor::kCentre, {(i - 1) * 310.0f, -10.0f}, {290, 320}));
        shop.bundleIDs.push_back(withAds[i].id);
    }

    const Pack rows[] = {
        {"hookle_minibundle", "Mini bundle", "15 min hearts, 1 booster each, 1750 coins"},
        {"hookle_largebundle", "Large bundle", "45 min hearts, 3 boosters each, 4000 coins"}};
    for (int i = 0; i < 2; ++i) {
        shop.bundleMLBtns.push_back(UIFactory::ProductButton(
            fmt::format("bundleML{}", i), card, "bundle_row", rows[i].title, rows[i].detail,
            PriceOf(rows[i].id), Anchor::kCentre, {(i == 0 ? -235.0f : 235.0f), -360.0f}, {440, 280}));
        shop.bundleMLIDs.push_back(rows[i].id);
    }

    if (shopPanel_) {
        ShopSystem* panel = shopPanel_;
        Button* more = UIFactory::ButtonAt("moreOffersBtn", card, "button_green", "More offers",
                                           Anchor::kBottom, {0, 130}, {520, 130});
        more->onClick.AddListener(panel, [panel] { panel->OpenIapPanel(); });
    }
}

void CoinShopBuilder::BuildOffers(InGameShop& shop) const {
    shop.offerPanel = UIFactory::Fill("offerPanel", shop.transform())->gameObject();
    Image* shade = shop.offerPanel->AddComponent<Image>();
    shade->SetSprite("dimmer");
    shade->SetColor({0, 0, 0, 0.6f});
    shop.offerPanel->SetActive(false);
    struct Offer {
        const char* name;
        const char* title;
        const char* lines;
        const char* productId;
        void (InGameShop::*buy)();
        void (InGameShop::*close)();
    };
    const Offer offers[] = {
        {"super", "Super bundle", "15000 coins\n9 of each booster\nNo more ads", "hookle_superbundle",
         &InGameShop::BuySuper, &InGameShop::CloseSuper},
        {"vip", "VIP bundle", "35000 coins\n17 of each booster\nNo more ads", "hookle_vipbundle",
         &InGameShop::BuyVip, &InGameShop::CloseVip},
    };
    for (const Offer& o : offers) {
        Image* card = UIFactory::ImageAt(o.name, shop.offerPanel->transform(), "offer_card", Anchor::kCentre,
                                         {0, 0}, {900, 1100});
        Transform& t = card->transform();
        UIFactory::Label("title", t, o.title, 72, Anchor::kTop, {0, -120}, {760, 100}, kInk);
        UIFactory::ImageAt("picture", t, std::string(o.name) + "_offer", Anchor::kCentre, {0, 200},
                           {260, 260})
            ->SetRaycastTarget(false);
        UIFactory::Label("contents", t, o.lines, 48, Anchor::kCentre, {0, -80}, {760, 220}, kInk);
        Bind(UIFactory::ButtonAt("buyBtn", t, "button_green", "Buy " + PriceOf(o.productId), Anchor::kBottom,
                                 {0, 150}, {520, 140}),
             shop, o.buy);
        Bind(UIFactory::ButtonAt("closeBtn", t, "button_close", "", Anchor::kTopRight, {-70, -70}, {90, 90}),
             shop, o.close);
    }
    shop.super = GameObject::FindIncludingInactive("offerPanel/super");
    shop.vip = GameObject::FindIncludingInactive("offerPanel/vip");
    shop.super->SetActive(false);
    shop.vip->SetActive(false);
}

void CoinShopBuilder::BuildWaitingScreen(InGameShop& shop) const {
    RectTransform* canvas = UIFactory::RootCanvas("IAPLoadingCanvas", kWaitingSortingOrder);
    RectTransform* screen = UIFactory::Fill("IAPLoadingScreen", canvas->transform());
    Image* shade = screen->gameObject()->AddComponent<Image>();
    shade->SetSprite("dimmer");
    shade->SetColor({0, 0, 0, 0.7f});
    shop.IAPLoadingScreen = screen->gameObject();
    Image* card =
        UIFactory::ImageAt("card", screen->transform(), "loading_card", Anchor::kCentre, {0, 0}, {640, 560});
    Transform& t = card->transform();
    UIFactory::Label("title", t, "Purchase in progress", 48, Anchor::kTop, {0, -80}, {560, 70}, kInk);
    Image* arrow =
        UIFactory::ImageAt("IAPLoadingArrow", t, "loading_arrow", Anchor::kCentre, {0, 10}, {200, 200});
    arrow->SetRaycastTarget(false);
    shop.IAPLoadingArrow = arrow->gameObject();
    // The player can always leave the waiting screen; the purchase goes on and is granted when it comes.
    Bind(UIFactory::ButtonAt("closeBtn", t, "button_plain", "Close", Anchor::kBottom, {0, 80}, {300, 100}),
         shop, &InGameShop::CloseIAPLoadingScreen);
    shop.IAPLoadingScreen->SetActive(false);
}
