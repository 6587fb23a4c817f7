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

// Every control is at least kControlSide square (44 points on a 375-point-wide phone).
constexpr float kControlSide = 128;
// The coin panel's card, in rows from its top: the title row (the balance at its left in a level, the close
// control in its corner), two rows of coin packs, the bundles, the mini and large row, then (in a level) the
// control to the shop panel. It stays clear of the banner strip at the screen's bottom edge.
constexpr float kCardWidth = 1000;
constexpr float kTitleRow = 85;
constexpr glm::vec2 kCoinPack{290, 200};
constexpr float kColumnPitch = 310, kFirstPackTop = 170, kGap = 20;
constexpr glm::vec2 kBundle{290, 300};
constexpr glm::vec2 kRowBundle{440, 260};
constexpr glm::vec2 kMoreOffers{520, 130};
constexpr float kBundleTop = kFirstPackTop + 2 * kCoinPack.y + 2 * kGap;
constexpr float kRowTop = kBundleTop + kBundle.y + kGap;
constexpr float kMoreOffersTop = kRowTop + kRowBundle.y + 30;
constexpr float kBottomMargin = 40;

// The centre of a `height`-tall row whose top is `top` below the card's top, as a top-anchored offset.
glm::vec2 Below(float top, float height, float x = 0) {
    return {x, -(top + 0.5f * height)};
}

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
    const float height = shopPanel_ ? kMoreOffersTop + kMoreOffers.y + kBottomMargin : kMoreOffersTop;
    shop.coinPanel = UIFactory::Panel("coinPanel", shop.transform(), "shop_card", {kCardWidth, height});
    Transform& card = *shop.coinPanel->transform().Find("card");
    UIFactory::Label("title", card, "Coin shop", 64, Anchor::kTop, {0, -kTitleRow}, {420, 90}, kInk);
    Bind(UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight,
                             {-kTitleRow, -kTitleRow}, {kControlSide, kControlSide}),
         shop, &InGameShop::CloseCoinPanel);
    // In a level the panel shows the balance (the level screen writes it); the map shows its own above.
    if (balanceLabel_) {
        constexpr glm::vec2 kBalance{250, 80};
        Image* balance = UIFactory::ImageAt("balance", card, "coin_panel", Anchor::kTopLeft,
                                            {40 + 0.5f * kBalance.x, -kTitleRow}, kBalance);
        *balanceLabel_ = UIFactory::Label("inShopMoneyTxt", balance->transform(), "", 44, Anchor::kCentre,
                                          {35, 0}, {170, 70});
    }

    const Pack coins[] = {{"hookle_1kgold", "1000", ""},   {"hookle_5kgold", "5000", ""},
                          {"hookle_10kgold", "10000", ""}, {"hookle_25kgold", "25000", ""},
                          {"hookle_50kgold", "50000", ""}, {"hookle_100kgold", "100000", ""}};
    for (int i = 0; i < 6; ++i) {
        const float top = kFirstPackTop + static_cast<float>(i / 3) * (kCoinPack.y + kGap);
        shop.coinBtns.push_back(UIFactory::ProductButton(
            fmt::format("coin{}", i), card, "coin_pack", coins[i].title, "coins", PriceOf(coins[i].id),
            Anchor::kTop, Below(top, kCoinPack.y, (i % 3 - 1) * kColumnPitch), kCoinPack));
        shop.coinIDs.push_back(coins[i].id);
    }

    // The bundles: with ads, each sells its no-ads product; once permanent no-ads is owned, the matching
    // bundle without it, under its own picture and its own words and price.
    const Pack withAds[] = {{"hookle_noads_1h_liveandcoins", "Hearts", "No ads, 1 h hearts, 2500 coins"},
                            {"hookle_superbundle", "Super", "No ads, 15000 coins, 9 boosters"},
                            {"hookle_vipbundle", "VIP", "No ads, 35000 coins, 17 boosters"}};
    const Pack withoutAds[] = {{"hookle_1h_liveandcoins", "Hearts", "1 h hearts\n5000 coins"},
                               {"hookle_superbundle_2", "Super", "15000 coins\n9 boosters"},
                               {"hookle_vipbundle_2", "VIP", "35000 coins\n17 boosters"}};
    const char* sprites[] = {"bundle_noads_hearts", "bundle_super", "bundle_vip"};
    shop.bundleSprites = {"bundle_hearts", "bundle_super_2", "bundle_vip_2"};
    for (int i = 0; i < 3; ++i) {
        Button* b = UIFactory::ButtonAt(fmt::format("bundle{}", i), card, sprites[i], "", Anchor::kTop,
                                        Below(kBundleTop, kBundle.y, (i - 1) * kColumnPitch), kBundle);
        auto face = [b](const char* name, const Pack& pack, bool shown) {
            GameObject* labels = UIFactory::Fill(name, b->transform())->gameObject();
            UIFactory::ProductLabels(labels->transform(), kBundle, pack.title, pack.detail, PriceOf(pack.id));
            labels->SetActive(shown);
            return labels;
        };
        shop.bundleLabels.push_back(face("withAds", withAds[i], true));
        shop.bundleLabels_woAD.push_back(face("withoutAds", withoutAds[i], false));
        shop.bundleBtns.push_back(b);
        shop.bundleIDs.push_back(withAds[i].id);
        shop.bundleId_woAD.push_back(withoutAds[i].id);
    }

    const Pack rows[] = {
        {"hookle_minibundle", "Mini bundle", "15 min hearts, 1 booster each, 1750 coins"},
        {"hookle_largebundle", "Large bundle", "45 min hearts, 3 boosters each, 4000 coins"}};
    for (int i = 0; i < 2; ++i) {
        shop.bundleMLBtns.push_back(
            UIFactory::ProductButton(fmt::format("bundleML{}", i), card, "bundle_row", rows[i].title,
                                     rows[i].detail, PriceOf(rows[i].id), Anchor::kTop,
                                     Below(kRowTop, kRowBundle.y, i == 0 ? -235.0f : 235.0f), kRowBundle));
        shop.bundleMLIDs.push_back(rows[i].id);
    }

    if (shopPanel_) {
        ShopSystem* panel = shopPanel_;
        Button* more = UIFactory::ButtonAt("moreOffersBtn", card, "button_green", "More offers", Anchor::kTop,
                                           Below(kMoreOffersTop, kMoreOffers.y), kMoreOffers);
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
        UIFactory::Label("title", t, o.title, 72, Anchor::kTop, {0, -120}, {560, 100}, kInk);
        UIFactory::ImageAt("picture", t, std::string(o.name) + "_offer", Anchor::kCentre, {0, 200},
                           {260, 260})
            ->SetRaycastTarget(false);
        UIFactory::Label("contents", t, o.lines, 48, Anchor::kCentre, {0, -80}, {760, 220}, kInk);
        Bind(UIFactory::ButtonAt("buyBtn", t, "button_green", "Buy " + PriceOf(o.productId), Anchor::kBottom,
                                 {0, 150}, {520, 140}),
             shop, o.buy);
        Bind(UIFactory::ButtonAt("closeBtn", t, "button_close", "", Anchor::kTopRight,
                                 {-kTitleRow, -kTitleRow}, {kControlSide, kControlSide}),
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
        UIFactory::ImageAt("card", screen->transform(), "loading_card", Anchor::kCentre, {0, 0}, {640, 620});
    Transform& t = card->transform();
    UIFactory::Label("title", t, "Purchase in progress", 48, Anchor::kTop, {0, -80}, {560, 70}, kInk);
    Image* arrow =
        UIFactory::ImageAt("IAPLoadingArrow", t, "loading_arrow", Anchor::kCentre, {0, 20}, {200, 200});
    arrow->SetRaycastTarget(false);
    shop.IAPLoadingArrow = arrow->gameObject();
    // The player can always leave the waiting screen; the purchase goes on and is granted when it comes.
    Bind(UIFactory::ButtonAt("closeBtn", t, "button_plain", "Close", Anchor::kBottom,
                             {0, 50 + 0.5f * kControlSide}, {300, kControlSide}),
         shop, &InGameShop::CloseIAPLoadingScreen);
    shop.IAPLoadingScreen->SetActive(false);
}
